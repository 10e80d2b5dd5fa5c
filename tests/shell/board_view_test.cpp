// What reaches the screen, and what the program loads, when the real
// window plays.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/autopilot.h"
#include "rules/options.h"
#include "shell/game_window.h"
#include "tests/support/board_picture.h"

namespace varnelle {
namespace {

// Counts the events of one type an object receives.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type_(type) {}
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) ++count;
    return false;
  }

 private:
  QEvent::Type type_;
};

struct ShownWindow : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;
  EventCounter paints{QEvent::Paint};

  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
    window->RunMenuCommand(MenuItem::Menu_Game_Expert);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();
    window->boardView()->installEventFilter(&paints);
  }
};

TEST_P(ShownWindow, BoardIsDrawnStraightIntoThePictureTheViewShows) {
  const Surface& surface = window->renderer().surface;
  const QImage& picture = window->boardView()->Picture();
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(picture.constBits()), surface.Data());
  EXPECT_EQ(picture.width(), surface.Width());
  EXPECT_EQ(picture.height(), surface.Height());
}

TEST_P(ShownWindow, WholeBoardCascadeReachesTheScreenInOnePaint) {
  Game& g = window->game();
  testing::SetBoardFromPicture(g, testing::OneMineExpertBoard());
  g.Difficulty = 4;  // a custom board: the win asks for no name
  window->boardView()->onPress(Button::Left, {}, QPointF(20, 46));  // the first cell
  EXPECT_EQ(paints.count, 0) << "nothing is painted before the event ends";
  QApplication::processEvents();
  EXPECT_EQ(g.GameState, GameState::Won);
  EXPECT_EQ(paints.count, 1);
  window->boardView()->onRelease();
  QApplication::processEvents();
  EXPECT_LE(paints.count, 2);

  // What the view paints is the drawn picture, pixel for pixel.
  const QImage shown = window->boardView()->grab().toImage();
  const Surface& surface = window->renderer().surface;
  ASSERT_EQ(shown.width(), surface.Width());
  ASSERT_EQ(shown.height(), surface.Height());
  int differing = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if ((shown.pixel(x, y) & 0xFFFFFFu) != surface.At(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

// Whatever the window system's buffer keeps in the top byte, every pixel
// of the board reaches it opaque and with the picture's colour: a buffer
// with alpha (Wayland's, a 32-bit X visual's) must not let the desktop show
// through the board.
TEST_P(ShownWindow, BoardReachesEveryBufferOpaque) {
  const Surface& surface = window->renderer().surface;
  struct Buffer {
    QImage::Format format;
    int scale;  // device pixels per pixel of the picture
  };
  for (const Buffer b : {Buffer{QImage::Format_ARGB32_Premultiplied, 1},
                         Buffer{QImage::Format_ARGB32_Premultiplied, 2},
                         Buffer{QImage::Format_ARGB32, 1}, Buffer{QImage::Format_RGB32, 1}}) {
    QImage buffer(surface.Width() * b.scale, surface.Height() * b.scale, b.format);
    buffer.setDevicePixelRatio(b.scale);
    buffer.fill(Qt::transparent);
    window->boardView()->render(&buffer);
    int differing = 0;
    for (int y = 0; y < buffer.height(); ++y) {
      for (int x = 0; x < buffer.width(); ++x) {
        const uint32_t expected = 0xFF000000u | surface.At(x / b.scale, y / b.scale);
        if (buffer.pixel(x, y) != expected) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "buffer format " << b.format << " at scale " << b.scale;
  }
}

// The auto-pilot sets three captions per pass over the board, and each
// reaches the window as it is set, inside the command.
TEST_P(ShownWindow, AutoPilotSendsTheWindowEachCaptionAsItIsSet) {
  EventCounter titles(QEvent::WindowTitleChange);
  window->installEventFilter(&titles);
  window->RunMenuCommand(MenuItem::Menu_Help_AutoPilot);  // one pass: nothing opened yet
  EXPECT_EQ(titles.count, 3) << "each phase's caption inside the command";
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kAutoPilotCaptions[2]));
  QApplication::processEvents();
  EXPECT_EQ(titles.count, 3) << "nothing more once the command has ended";
}

INSTANTIATE_TEST_SUITE_P(Editions, ShownWindow, ::testing::Values(Edition::A, Edition::B),
                         [](const auto& info) {
                           return std::string(info.param == Edition::A ? "A" : "B");
                         });

// Whether a library whose file name holds the text is mapped into this
// process.
bool Loaded(std::string_view name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(name) != std::string::npos) return true;
  }
  return false;
}

// A tenth of a second of quiet 16-bit mono sound.
void WriteWave(const QString& path) {
  const int samples = 2205;
  QByteArray data(samples * 2, '\0');
  auto le = [](QByteArray& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  QByteArray wave("RIFF");
  le(wave, 36 + data.size(), 4);
  wave.append("WAVEfmt ");
  le(wave, 16, 4);
  le(wave, 1, 2);  // PCM
  le(wave, 1, 2);  // mono
  le(wave, 22050, 4);
  le(wave, 44100, 4);
  le(wave, 2, 2);
  le(wave, 16, 2);
  wave.append("data");
  le(wave, data.size(), 4);
  wave.append(data);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(wave);
}

TEST(SoundLibrary, IsLoadedAtTheFirstCueAndNotAtStart) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  QTemporaryDir dir;
  WriteWave(dir.filePath("start.wav"));
  GameWindow window(Edition::A, "", dir.path().toStdString());
  window.Start();
  window.game().hooks.PlaySoundCue(0, false);  // sound off: a cue plays nothing
  for (const char* library : {"libSDL2", "libasound", "libpulse"}) {
    EXPECT_FALSE(Loaded(library)) << library;
  }
  window.game().hooks.PlaySoundCue(0, true);
  EXPECT_TRUE(Loaded("libSDL2_mixer"));
}

}  // namespace
}  // namespace varnelle
