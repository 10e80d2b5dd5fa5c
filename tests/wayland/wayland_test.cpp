// The programs natively on Wayland, under a real compositor (a headless
// sway that under_sway.sh starts): what the window shows, read back with
// grim, equals the game's own picture pixel for pixel; a game is played to
// a win and to a loss with the compositor's pointer and with keys typed by
// wtype; the real programs carry their desktop entry's name as app id and
// leave the stored window place alone; and what the clock does while the
// window is hidden in the scratchpad.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "shell/game_window.h"
#include "tests/support/board_picture.h"

namespace varnelle {
namespace {

// Runs a tool to its end, the event loop running meanwhile (the window
// answers the compositor while the tool talks to it); its standard output.
QByteArray RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  for (int waited = 0; p.state() != QProcess::NotRunning && waited < 10000; waited += 5) {
    QApplication::processEvents();
    p.waitForFinished(5);
  }
  if (p.state() != QProcess::NotRunning) {
    ADD_FAILURE() << program.toStdString() << " did not finish";
    p.kill();
    p.waitForFinished();
  }
  const QByteArray errors = p.readAllStandardError();
  if (p.exitCode() != 0 || !errors.isEmpty()) {
    std::printf("%s: exit %d: %s\n", qPrintable(program), p.exitCode(), errors.constData());
  }
  return p.readAllStandardOutput();
}

void Sway(const QString& command) { RunTool("swaymsg", {command}); }

// The compositor's node of the window of a process: the first view whose
// pid is the process's.
QJsonObject FindView(const QJsonObject& node, qint64 pid) {
  if (node.value("pid").toInteger() == pid && node.contains("app_id")) return node;
  for (const char* children : {"nodes", "floating_nodes"}) {
    for (const QJsonValue& child : node.value(children).toArray()) {
      QJsonObject found = FindView(child.toObject(), pid);
      if (!found.isEmpty()) return found;
    }
  }
  return {};
}

QJsonObject View(qint64 pid) {
  return FindView(QJsonDocument::fromJson(RunTool("swaymsg", {"-t", "get_tree"})).object(), pid);
}

QRect RectOf(const QJsonObject& r) {
  return {r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(),
          r.value("height").toInt()};
}

// Where the window's own pixels lie on the output.
QRect ContentOf(const QJsonObject& view) {
  const QRect outer = RectOf(view.value("rect").toObject());
  const QRect inner = RectOf(view.value("window_rect").toObject());
  return inner.translated(outer.topLeft());
}

void Settle(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    QApplication::processEvents();
    QTest::qWait(30);
  }
}

// Waits for the test's condition, letting the event loop run; up to five
// seconds.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    Settle(1);
  }
  return done();
}

// A closed expert board whose one mine lies in the first cell: opening it
// loses at once.
const std::vector<std::string_view>& MineFirstExpertBoard() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r(16, std::string(30, '.'));
    r[0][0] = '*';
    return r;
  }();
  static const std::vector<std::string_view> views(rows.begin(), rows.end());
  return views;
}

struct Look {
  Edition edition;
  int scale;
};

std::string LookName(const ::testing::TestParamInfo<Look>& info) {
  return std::string(info.param.edition == Edition::A ? "A" : "B") + "_x" +
         std::to_string(info.param.scale);
}

// One edition's window on the expert board at a scale, on screen.
struct OnWayland : ::testing::TestWithParam<Look> {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;
  QRect content;  // the window's pixels on the output

  void SetUp() override {
    QFile ini(dir.filePath("Ostrel.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        QStringLiteral("[Ostrel]\r\nDifficulty=3\r\nNX=%1\r\n").arg(GetParam().scale).toUtf8());
    ini.close();
    window = std::make_unique<GameWindow>(GetParam().edition, "", dir.path().toStdString());
    window->Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const qint64 pid = QCoreApplication::applicationPid();
    ASSERT_TRUE(WaitFor([&] {
      content = ContentOf(View(pid));
      return content.size() == window->size();
    })) << "the compositor did not map the window at its size";
    Settle();
  }
  void TearDown() override {
    window.reset();
    Settle();
  }
  Game& game() { return window->game(); }

  // A closed board from the picture, on a custom board so a win asks for no
  // name.
  void Deal(const std::vector<std::string_view>& rows) {
    window->RunMenuCommand(MenuItem::Menu_Game_New);
    testing::SetBoardFromPicture(game(), rows);
    game().Difficulty = 4;
    Settle();
  }
  // The board view's pixels as the compositor shows them, with the
  // pointer, which the compositor draws into the output, out of the way.
  QImage Shown() {
    Sway("seat seat0 cursor set 0 0");
    Settle();
    const QPoint at = content.topLeft() + window->boardView()->mapTo(window.get(), QPoint(0, 0));
    const QSize size = window->boardView()->size();
    const QByteArray png = RunTool(
        "grim",
        {"-g",
         QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height()),
         "-"});
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
  }
  // Pixels where the screen and the game's picture differ outside apart
  // (those within it are counted into *within when given); -1 when the
  // sizes differ. The picture is the same the offscreen platform shows.
  int Differing(const QImage& shown, const QRect& apart = {}, int* within = nullptr) {
    const Surface& surface = window->renderer().surface;
    if (shown.width() != surface.Width() || shown.height() != surface.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        const bool differs = (shown.pixel(x, y) & 0xFFFFFFu) != surface.At(x, y);
        if (!apart.contains(x, y)) {
          differing += differs;
        } else if (within != nullptr) {
          *within += differs;
        }
      }
    }
    return differing;
  }
  // Differing on the screen as it settles: the compositor shows a commit at
  // a frame of its own, which a busy machine may put off, so the screen is
  // read again while it differs, for up to several seconds. A buffer
  // that missed a change never comes right by waiting.
  int DifferingOnScreen(const QRect& apart = {}, int* within = nullptr) {
    int differing = -1;
    for (int attempt = 0; attempt < 20 && differing != 0; ++attempt) {
      if (attempt > 0) QTest::qWait(100);
      int in = 0;
      differing = Differing(Shown(), apart, &in);
      if (within != nullptr) *within = in;
    }
    return differing;
  }
  // A left click on a cell through the compositor's pointer.
  void Click(int16_t cell) {
    const PixelRect box = CellBox(game().board, cell, game().ViewScale);
    const QPoint at =
        content.topLeft() +
        window->boardView()->mapTo(window.get(), QPoint(box.x + box.w / 2, box.y + box.h / 2));
    Sway(QStringLiteral("seat seat0 cursor set %1 %2").arg(at.x()).arg(at.y()));
    Sway("seat seat0 cursor press button1");
    Settle(2);
    Sway("seat seat0 cursor release button1");
    Settle();
  }
  // Keys typed on the compositor's virtual keyboard; wtype waits first, so
  // the window has the new keyboard before the keys come.
  void Type(const QStringList& keys) {
    QStringList arguments{"-s", "300"};
    for (const QString& k : keys)
      arguments << "-k" << k << "-s"
                << "50";
    window->boardView()->setFocus();
    RunTool("wtype", arguments);
    Settle();
  }
};

TEST_P(OnWayland, PictureAfterStartCascadeAndLossPlayedWithThePointer) {
  EXPECT_EQ(DifferingOnScreen(), 0) << "after start";
  // The pixels below come from the board's own surface, not Qt's.
  EXPECT_TRUE(window->boardView()->PaintsOnScreen());

  Deal(testing::OneMineExpertBoard());
  Click(0);
  EXPECT_TRUE(WaitFor([&] { return game().GameState == GameState::Won; }))
      << "the cascade did not win";
  EXPECT_EQ(DifferingOnScreen(), 0) << "after the cascade";

  Deal(MineFirstExpertBoard());
  Click(1);  // a number beside the mine
  Click(0);
  EXPECT_TRUE(WaitFor([&] { return game().GameState == GameState::Lost; }))
      << "the mine did not lose: state " << static_cast<int>(game().GameState) << ", opened "
      << game().OpenedCount << ", modal " << (QApplication::activeModalWidget() != nullptr);
  EXPECT_EQ(DifferingOnScreen(), 0) << "after the loss";

  // A full repaint is drawn straight into a buffer that held an older
  // picture; the next moves start from it.
  window->RunMenuCommand(MenuItem::Menu_Help_ManRef);
  Settle();
  EXPECT_EQ(DifferingOnScreen(), 0) << "after a full repaint";
  Deal(testing::OneMineExpertBoard());
  Click(0);
  EXPECT_TRUE(WaitFor([&] { return game().GameState == GameState::Won; }))
      << "the second cascade did not win";
  EXPECT_EQ(DifferingOnScreen(), 0) << "after a new game and a cascade";
}

TEST_P(OnWayland, KeyboardPlaysToAWinAndALoss) {
  // The first key shows the cursor on the first cell.
  Deal(MineFirstExpertBoard());
  Type({"Left"});
  ASSERT_TRUE(window->boardView()->cursorOutline().has_value()) << "no cursor after a key";
  // The new board's picture was shown from the buffer it was drawn in; the
  // cursor's bands go on top of it on screen, never into the picture.
  int underCursor = 0;
  EXPECT_EQ(DifferingOnScreen(window->boardView()->cursorOutline()->Area(), &underCursor), 0)
      << "with the cursor";
  EXPECT_GT(underCursor, 0) << "the cursor is not on screen, or it is in the picture";
  Type({"Right", "space"});  // a number beside the mine
  EXPECT_EQ(game().OpenedCount, 1);
  Type({"Left", "Return"});
  EXPECT_TRUE(WaitFor([&] { return game().GameState == GameState::Lost; }))
      << "the keys did not lose";

  Deal(testing::OneMineExpertBoard());
  Type({"space"});  // the cursor stands on the first cell
  EXPECT_TRUE(WaitFor([&] { return game().GameState == GameState::Won; }))
      << "the keys did not win";
}

// Hidden in the scratchpad the window is neither minimised nor unexposed
// as far as Qt 6.4 can tell (sway only takes the focus away), so the game
// does what it does for any window it cannot see is hidden: the clock runs.
// Should Qt report the window minimised, the clock stops as on X11.
TEST_P(OnWayland, ClockInTheScratchpadFollowsWhatQtReports) {
  if (GetParam().scale != 1) GTEST_SKIP() << "once per edition";
  Deal(MineFirstExpertBoard());
  Click(1);  // a number beside the mine: the game and its clock run
  ASSERT_TRUE(WaitFor([&] { return game().OpenedCount == 1; }));
  const QString self = QStringLiteral("[pid=%1]").arg(QCoreApplication::applicationPid());
  Sway(self + " move scratchpad");
  Settle();
  const int16_t before = game().ElapsedTime;
  QTest::qWait(2500);
  const bool minimised = window->isMinimized();
  const int16_t after = game().ElapsedTime;
  std::printf("in the scratchpad: minimised %d, exposed %d, active %d, clock %d -> %d\n", minimised,
              window->windowHandle()->isExposed(), window->isActiveWindow(), before, after);
  if (minimised) {
    EXPECT_EQ(after, before) << "a minimised window's clock stands";
  } else {
    EXPECT_GT(after, before) << "a window the game cannot know is hidden keeps its clock";
  }
  Sway(self + " scratchpad show");
  Settle();
}

INSTANTIATE_TEST_SUITE_P(Looks, OnWayland,
                         ::testing::Values(Look{Edition::A, 1}, Look{Edition::B, 1},
                                           Look{Edition::A, 2}, Look{Edition::B, 2}),
                         LookName);

// The real programs: the app id the dock groups by is the desktop entry's
// name, the title is the caption, and a save after a Wayland run writes the
// window place another session stored back as it was.
TEST(RealProgram, AppIdTitleAndStoredPlace) {
  const QString programs = qEnvironmentVariable("VARNELLE_PROGRAMS");
  ASSERT_FALSE(programs.isEmpty()) << "VARNELLE_PROGRAMS names the folder of the programs";
  for (const QString& name : {QStringLiteral("ostrel32f"), QStringLiteral("ostrel32")}) {
    SCOPED_TRACE(name.toStdString());
    QTemporaryDir dir;
    const QString program = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QDir(programs).filePath(name), program));
    QFile ini(dir.filePath("Ostrel.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Ostrel]\r\nXpos=1234.5\r\nYpos=7\r\n");
    ini.close();
    QProcess game;
    game.setWorkingDirectory(dir.path());
    game.start(program, {});
    ASSERT_TRUE(game.waitForStarted());
    QJsonObject view;
    EXPECT_TRUE(WaitFor([&] {
      view = View(game.processId());
      return view.value("name").toString() == "T: 0 R: 7";
    })) << "title "
        << view.value("name").toString().toStdString();
    EXPECT_EQ(view.value("app_id").toString(), name);
    game.terminate();  // a session's end: the program saves and quits
    EXPECT_TRUE(game.waitForFinished(10000));
    QFile saved(dir.filePath("Ostrel.INI"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains("Time1=")) << "no save: " << text.toStdString();
    EXPECT_TRUE(text.contains("Xpos=1234.5\r\nYpos=7\r\n")) << text.toStdString();
  }
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
