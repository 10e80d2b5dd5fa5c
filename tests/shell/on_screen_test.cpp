// What the board view puts on a real X screen, read back from the server:
// the picture pixel for pixel, the keyboard cursor's band over it and never
// in it, both when the server shares the picture's memory and when it does
// not (then Qt paints). Run by on_screen.sh, which says which to expect.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/keyboard.h"
#include "shell/game_window.h"
#include "tests/support/board_picture.h"

namespace varnelle {
namespace {

struct OnScreen : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;

  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
    window->RunMenuCommand(MenuItem::Menu_Game_Expert);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
  }
  // What the screen shows where the view lies, as the X server holds it
  // (read from the root window, so a view's window in the wrong place shows).
  QImage Screen() const {
    BoardView* view = window->boardView();
    const QPoint at = window->mapToGlobal(view->mapTo(window.get(), QPoint(0, 0)));
    return view->screen()
        ->grabWindow(0, at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // What the main window itself holds where the view lies, alpha and all:
  // in a window of a 32-bit visual a compositor would blend by that alpha.
  QImage Own() const {
    const QPoint at = window->boardView()->mapTo(window.get(), QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), window->boardView()->width(),
                     window->boardView()->height())
        .toImage();
  }
  // Pixels where the screen and the picture differ, inside the rectangle;
  // a pixel that is not opaque differs.
  int Differing(const QImage& shown, const QRect& area, const QRect& except = {}) const {
    const Surface& surface = window->renderer().surface;
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (except.contains(x, y)) continue;
        if (shown.pixel(x, y) != (0xFF000000u | surface.At(x, y))) ++differing;
      }
    }
    return differing;
  }
  QRect Whole() const {
    const Surface& surface = window->renderer().surface;
    return {0, 0, surface.Width(), surface.Height()};
  }
};

TEST_P(OnScreen, PaintsWhereTheServerCanShareThePicture) {
  const bool expected = qEnvironmentVariableIntValue("VARNELLE_EXPECT_SHARED_PICTURE") == 1;
  EXPECT_EQ(window->boardView()->PaintsOnScreen(), expected);
}

TEST_P(OnScreen, ShowsThePictureAfterStartAndAfterAWholeBoardCascade) {
  QImage shown = Screen();
  ASSERT_EQ(shown.size(), QSize(Whole().width(), Whole().height()));
  EXPECT_EQ(Differing(shown, Whole()), 0) << "after start";
  EXPECT_EQ(Differing(Own(), Whole()), 0) << "after start, in the window";

  Game& g = window->game();
  testing::SetBoardFromPicture(g, testing::OneMineExpertBoard());
  g.Difficulty = 4;  // a custom board: the win asks for no name
  window->boardView()->onPress(Button::Left, {}, QPointF(20, 46));
  window->boardView()->onRelease();
  Settle();
  ASSERT_EQ(g.GameState, GameState::Won);
  EXPECT_EQ(Differing(Screen(), Whole()), 0) << "after the cascade";
  EXPECT_EQ(Differing(Own(), Whole()), 0) << "after the cascade, in the window";
}

TEST_P(OnScreen, DrawsTheCursorBandOverThePictureAndLeavesItOut) {
  BoardView* view = window->boardView();
  view->setFocus();
  view->onKey(KeyCommand::MoveRight);  // the cursor appears and moves one cell
  Settle();
  const auto& cursor = view->cursorOutline();
  ASSERT_TRUE(cursor.has_value());
  const QImage shown = Screen();
  const QRect area = cursor->Area().intersected(Whole());
  int orange = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) orange += shown.pixel(x, y) == kCursorColour;
  }
  EXPECT_GT(orange, 0) << "the band is on screen";
  EXPECT_EQ(Differing(shown, Whole(), area), 0) << "everywhere else the picture";
  const Surface& surface = window->renderer().surface;
  int inPicture = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      inPicture += (surface.At(x, y) | 0xFF000000u) == kCursorColour;
    }
  }
  EXPECT_EQ(inPicture, 0) << "the band is not drawn into the picture";

  view->onKey(KeyCommand::MoveRight);  // the band moves on; the old place is picture again
  Settle();
  const QImage after = Screen();
  const QRect now = view->cursorOutline()->Area();
  EXPECT_EQ(Differing(after, area, now), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, OnScreen, ::testing::Values(Edition::A, Edition::B),
                         [](const auto& info) {
                           return std::string(info.param == Edition::A ? "A" : "B");
                         });

}  // namespace
}  // namespace varnelle

// On the platform the runner chose (xcb), not the offscreen one.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
