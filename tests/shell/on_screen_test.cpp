// What the board view puts on a real X screen, read back from the server:
// the picture pixel for pixel, the keyboard cursor's band over it and never
// in it, and what a part of the window shows after another window covered
// it, both when the server shares the picture's memory and when it does not
// (then Qt paints). Run by on_screen.sh, which says which to expect.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "autopilot/autopilot.h"
#include "input/keyboard.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "render/surface.h"
#include "rules/options.h"
#include "shell/game_window.h"
#include "tests/support/board_picture.h"

namespace varnelle {
namespace {

// A shown window on the expert board.
struct ShownWindow {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;

  void Open(Edition edition) {
    window = std::make_unique<GameWindow>(edition, "", dir.path().toStdString());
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
  // Where the view's (0, 0) lies on the screen.
  QPoint ViewOrigin() const {
    return window->mapToGlobal(window->boardView()->mapTo(window.get(), QPoint(0, 0)));
  }
};

struct OnScreen : ShownWindow, ::testing::TestWithParam<Edition> {
  void SetUp() override { Open(GetParam()); }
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

// The server copies a move's pixels while the event loop goes on: its word
// that it has read them comes as an event, and drawing waits for nothing
// once it has come. Where Qt paints, nobody waits for the server.
TEST_P(OnScreen, TheServerReadsWhileTheEventLoopGoesOn) {
  BoardView* view = window->boardView();
  Game& g = window->game();
  testing::SetBoardFromPicture(g, testing::OneMineExpertBoard());
  g.Difficulty = 4;
  view->onPress(Button::Left, {}, QPointF(20, 46));
  view->onRelease();
  QApplication::sendPostedEvents();  // the paint: the server is asked to copy
  EXPECT_EQ(view->ServerReading(), view->PaintsOnScreen());
  QElapsedTimer waited;
  waited.start();
  while (view->ServerReading() && waited.elapsed() < 5000) QApplication::processEvents();
  EXPECT_FALSE(view->ServerReading()) << "the server's word came through the event loop";
  Settle();
  EXPECT_EQ(Differing(Screen(), Whole()), 0);
}

// A full paint's rows go to the server while the later ones are drawn: it
// is reading before the event loop has run. Rows drawn into again after
// they went are shown again; the screen ends as the picture.
TEST_P(OnScreen, AFullPaintsRowsGoToTheServerAsTheyAreDrawn) {
  BoardView* view = window->boardView();
  window->RunMenuCommand(GetParam() == Edition::A ? MenuItem::Menu_Help_ManRef
                                                  : MenuItem::Menu_Game_New);
  EXPECT_EQ(view->ServerReading(), view->PaintsOnScreen()) << "before the event loop ran";
  Settle();
  EXPECT_EQ(Differing(Screen(), Whole()), 0) << "after the full paint";

  // The top half is ready and goes; then the game draws into it again.
  Surface& surface = window->renderer().surface;
  const QRect top(0, 0, surface.Width(), surface.Height() / 2);
  view->Ready(surface.Memory(), surface.Width(), surface.Height(), top);
  FillBlack(surface, {top.width() / 4, top.height() / 4, top.width() / 2, top.height()});
  view->Present(surface.Memory(), surface.Width(), surface.Height(), 0, 0, surface.Width(),
                surface.Height());
  Settle();
  EXPECT_EQ(Differing(Screen(), Whole()), 0) << "after a drawing into rows already sent";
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

// Waits for the server to have handled every request the connection sent.
void RoundTrip(xcb_connection_t* c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Every caption the auto-pilot sets reaches the X server as the window's
// name while the command runs, one change per caption, with no turn of the
// event loop: what a window manager shows in the title bar.
TEST_P(OnScreen, EachPhaseCaptionReachesTheServerAsItIsSet) {
  xcb_connection_t* observer = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(observer), 0);
  const auto window_id = static_cast<xcb_window_t>(window->winId());
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(observer, window_id, XCB_CW_EVENT_MASK, &mask);
  const std::string_view name = "_NET_WM_NAME";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      observer, xcb_intern_atom(observer, 0, static_cast<uint16_t>(name.size()), name.data()),
      nullptr);
  ASSERT_NE(atom, nullptr);
  const xcb_atom_t netWmName = atom->atom;
  std::free(atom);
  RoundTrip(observer);

  struct TitleRecorder : QObject {
    std::vector<std::string> titles;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::WindowTitleChange) {
        titles.push_back(static_cast<QWidget*>(watched)->windowTitle().toStdString());
      }
      return false;
    }
  } recorder;
  window->installEventFilter(&recorder);
  window->RunMenuCommand(MenuItem::Menu_Help_AutoPilot);  // nothing to play: one pass
  window->removeEventFilter(&recorder);

  const std::vector<std::string> phases(kAutoPilotCaptions.begin(), kAutoPilotCaptions.end());
  EXPECT_EQ(recorder.titles, phases) << "each phase's caption set on the window in turn";
  int changes = 0;
  for (int i = 0; i < 100 && changes < static_cast<int>(phases.size()); ++i) {
    RoundTrip(observer);
    while (xcb_generic_event_t* event = xcb_poll_for_event(observer)) {
      const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
      changes += (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && p->window == window_id &&
                 p->atom == netWmName;
      std::free(event);
    }
    if (changes < static_cast<int>(phases.size())) QTest::qSleep(10);  // Qt's loop stays idle
  }
  EXPECT_EQ(changes, static_cast<int>(phases.size())) << "name changes the server made";
  xcb_disconnect(observer);
}

// Whether the server keeps what our window showed under another window
// (it does for a window whose depth differs from the screen's); otherwise
// it asks the window to draw an uncovered part anew.
bool ServerKeepsTheWindow() {
  return qEnvironmentVariableIntValue("VARNELLE_EXPECT_KEPT_WINDOW") == 1;
}

// Another window of the display laid over part of the board and taken away
// again.
void CoverAndUncover(const QRect& global) {
  QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
  cover.setPalette(palette);
  cover.setAutoFillBackground(true);
  cover.setGeometry(global);
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  ShownWindow::Settle();
  cover.hide();
  ShownWindow::Settle();
}

// Something that hides part of the window for a while; it returns the part
// of the view that edition A loses (without automatic refresh).
struct Hiding {
  const char* name;
  std::function<QRect(ShownWindow&)> run;
  bool newPicture = false;  // edition B draws a new picture
};

const Hiding kHidings[] = {
    // Over the middle of the status panel and the first rows: the face,
    // the mines counter and some cells.
    {"AnotherWindowOverAPart",
     [](ShownWindow& w) {
       const BoardView* view = w.window->boardView();
       const QRect part =
           QRect(view->width() / 2 - 20, 10, view->width() / 2 + 40, 90) & view->rect();
       CoverAndUncover(part.translated(w.ViewOrigin()));
       return ServerKeepsTheWindow() ? QRect() : part;
     }},
    {"HiddenAndShownAgain",
     [](ShownWindow& w) {
       w.window->hide();
       ShownWindow::Settle();
       w.window->show();
       ShownWindow::Settle();
       return w.Whole();
     }},
    // A menu gives back what it covered.
    {"OwnMenuOverAPart",
     [](ShownWindow& w) {
       QMenu* menu = w.window->menuRows().front()->actions().front()->menu();
       menu->popup(w.ViewOrigin() + QPoint(20, 40));
       ShownWindow::Settle();
       EXPECT_TRUE(menu->isVisible());
       menu->hide();
       ShownWindow::Settle();
       return QRect();
     }},
    // The window grows; what it grew by is drawn at the new scale.
    {"GrownByTheScale",
     [](ShownWindow& w) {
       w.window->RunMenuCommand(MenuItem::Menu_Times_Di);
       ShownWindow::Settle();
       return QRect();
     },
     true},
};

void PrintTo(const Hiding& hiding, std::ostream* os) { *os << hiding.name; }

enum class Refresh { EditionA, EditionAAutomatic, EditionB };

struct Hidden : ShownWindow, ::testing::TestWithParam<std::tuple<Hiding, Refresh>> {
  void SetUp() override {
    Open(std::get<1>(GetParam()) == Refresh::EditionB ? Edition::B : Edition::A);
  }
};

// Edition A keeps no picture: a part the window system hid shows the plain
// background until F5, unless automatic refresh repaints the whole window.
// Edition B's picture is retained. Either way the screen shows what the
// game's picture holds.
TEST_P(Hidden, TheWindowComesBackAsTheEditionDrawsIt) {
  const auto& [hiding, refresh] = GetParam();
  if (refresh == Refresh::EditionAAutomatic) {
    ToggleOption(window->game(), MenuItem::Menu_Game_AutoRef);
  }
  const Surface before = window->renderer().surface;
  const QRect lost = hiding.run(*this);
  const QImage shown = Screen();
  ASSERT_EQ(shown.size(), QSize(Whole().width(), Whole().height()));
  EXPECT_EQ(Differing(shown, Whole()), 0) << "the screen shows the game's picture";
  const Surface after = window->renderer().surface;
  if (refresh == Refresh::EditionB) {
    if (!hiding.newPicture) {
      EXPECT_TRUE(after == before) << "the retained picture";
    }
    return;
  }
  window->RunMenuCommand(MenuItem::Menu_Help_ManRef);
  Settle();
  EXPECT_EQ(Differing(Screen(), Whole()), 0) << "after F5";
  const Surface& full = window->renderer().surface;
  ASSERT_EQ(after.Width(), full.Width());
  int wrong = 0;
  for (int y = 0; y < full.Height(); ++y) {
    for (int x = 0; x < full.Width(); ++x) {
      const bool blank = refresh == Refresh::EditionA && lost.contains(x, y);
      wrong += after.At(x, y) != (blank ? kWindowBackground : full.At(x, y));
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels other than the whole picture with the lost part blank";
}

struct HiddenName {
  template <class Info>
  std::string operator()(const Info& info) const {
    static constexpr const char* kRefresh[] = {"A", "AWithAutomaticRefresh", "B"};
    return std::string(std::get<0>(info.param).name) +
           kRefresh[static_cast<int>(std::get<1>(info.param))];
  }
};

INSTANTIATE_TEST_SUITE_P(Hidings, Hidden,
                         ::testing::Combine(::testing::ValuesIn(kHidings),
                                            ::testing::Values(Refresh::EditionA,
                                                              Refresh::EditionAAutomatic,
                                                              Refresh::EditionB)),
                         HiddenName());

// With automatic refresh the uncovering is a full repaint, not the old
// picture: with more flags than mines the counter's last digits were left
// standing, and the repaint shows the panel's silver there instead. A
// server that kept the window's pixels asks for no repaint.
using OnScreenEditionA = OnScreen;

TEST_P(OnScreenEditionA, AutomaticRefreshRepaintsTheWholeWindowWhenAPartComesBack) {
  Game& g = window->game();
  ToggleOption(g, MenuItem::Menu_Game_AutoRef);
  ASSERT_TRUE(g.Checked(MenuItem::Menu_Game_AutoRef));
  g.MinesLeft = 0;
  DrawCounters(g, window->renderer());
  g.MinesLeft = -1;  // no digits drawn: the counter keeps showing 000
  DrawCounters(g, window->renderer());
  Settle();
  const Surface stale = window->renderer().surface;
  CoverAndUncover(QRect(ViewOrigin() + QPoint(5, 5), QSize(40, 30)));  // the time counter only
  const QImage shown = Screen();

  RepaintWindow(g, window->renderer());
  Settle();
  const Surface repainted = window->renderer().surface;
  EXPECT_FALSE(repainted == stale) << "the repaint leaves out the counter's digits";
  if (ServerKeepsTheWindow()) {
    int differing = 0;
    for (int y = 0; y < stale.Height(); ++y) {
      for (int x = 0; x < stale.Width(); ++x)
        differing += (shown.pixel(x, y) & 0xFFFFFFu) != stale.At(x, y);
    }
    EXPECT_EQ(differing, 0) << "the kept window shows the old picture";
  } else {
    EXPECT_EQ(Differing(shown, Whole()), 0) << "the uncovering showed the repainted window";
  }
}

// Edition A draws a move's cells before its press returns (the face drawn
// after them reads the picture): what changed in the rows drawn goes to the
// server while the rows below are drawn, so part of the move is on screen
// before the event loop has run, and the screen ends as the picture.
TEST_P(OnScreenEditionA, AMovesRowsGoToTheServerAsTheyAreDrawn) {
  BoardView* view = window->boardView();
  Game& g = window->game();
  testing::SetBoardFromPicture(g, testing::OneMineExpertBoard());
  g.Difficulty = 4;
  Settle();
  const QImage before = Screen();
  view->onPress(Button::Left, {}, QPointF(20, 46));
  const QImage during = Screen();  // a round trip, no event handled
  const QRect top(0, 0, Whole().width(), Whole().height() / 3);
  const int unchanged = Differing(before, top);
  ASSERT_GT(unchanged, 0) << "the move changes the top rows";
  if (view->PaintsOnScreen()) {
    EXPECT_LT(Differing(during, top), unchanged) << "none of them went before the event loop ran";
  }
  view->onRelease();
  Settle();
  ASSERT_EQ(g.GameState, GameState::Won);
  EXPECT_EQ(Differing(Screen(), Whole()), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, OnScreen, ::testing::Values(Edition::A, Edition::B),
                         [](const auto& info) {
                           return std::string(info.param == Edition::A ? "A" : "B");
                         });
INSTANTIATE_TEST_SUITE_P(A, OnScreenEditionA, ::testing::Values(Edition::A));

}  // namespace
}  // namespace varnelle

// On the platform the runner chose (xcb), not the offscreen one.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
