// The real program's window on the largest board at the largest scale: each
// move goes in as a mouse event or a menu command and is timed until the
// window system has the changed pixels (the event loop has painted and
// flushed them; under X or Wayland also a round trip to the server or the
// compositor, so a present that costs a trip per cell shows). Run it on Qt's
// offscreen platform or, with QT_QPA_PLATFORM=xcb or wayland, under an X
// server or a compositor (bench/run_window_bench.sh starts Xvfb and a
// headless sway). Each benchmark reports, as counters, its ratio to its baseline
// measured in the same run: memcpy of as many bytes as the move writes,
// between two buffers the size of the picture, or one full repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/frame.h"
#include "rules/board.h"
#include "rules/game.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "shell/game_window.h"
#include "desktop/local_clock.h"

#if __has_include(<xcb/xcb.h>) && __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define VARNELLE_HAVE_XCB 1
#endif
// Qt 6.4 hands out its Wayland connection only through the platform's
// native interface.
#if __has_include(<qpa/qplatformnativeinterface.h>) && __has_include(<wayland-client-core.h>)
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#define VARNELLE_HAVE_WAYLAND 1
#endif

namespace varnelle {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 50;
constexpr int kScale = 3;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

#ifdef VARNELLE_HAVE_WAYLAND
wl_display* WaylandDisplay() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
                : nullptr;
}
#endif

// Until the window system has what was drawn: the posted paints are done
// and flushed, and under X the server, on Wayland the compositor, has
// handled every request (the buffer's commit among them).
void Flush() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
#ifdef VARNELLE_HAVE_XCB
  static const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
  auto* x11 = onX ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (xcb_connection_t* c = x11 ? x11->connection() : nullptr) {
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
#endif
#ifdef VARNELLE_HAVE_WAYLAND
  static wl_display* const wayland = WaylandDisplay();
  if (wayland) wl_display_roundtrip(wayland);
#endif
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A shown window of one edition on a 50 x 50 custom board at scale 3,
// from a settings file in a private program folder.
struct Window {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> w;

  Window(Edition edition, int mines) {
    QFile ini(dir.filePath("Ostrel.INI"));
    if (ini.open(QIODevice::WriteOnly)) {
      ini.write(QStringLiteral("[Ostrel]\r\nWidth=%1\r\nHeight=%1\r\nMines=%2\r\nDifficulty=4\r\n"
                               "NX=%3\r\nXpos=0\r\nYpos=0\r\n")
                    .arg(kSide)
                    .arg(mines)
                    .arg(kScale)
                    .toUtf8());
      ini.close();
    }
    w = std::make_unique<GameWindow>(edition, "", dir.path().toStdString());
    w->Start();
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    Flush();
  }
  Game& game() { return w->game(); }
  bool Ready() const {
    const Game& g = w->game();
    return g.board.BoardWidth == kSide && g.board.BoardHeight == kSide && g.ViewScale == kScale &&
           w->boardView()->isVisible();
  }

  void Mouse(QEvent::Type type, QPointF at) {
    BoardView* view = w->boardView();
    QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
  // A left click on a cell: the press and the release, each its own event
  // followed by its paint.
  void Click(int16_t cell) {
    const PixelRect box = CellBox(game().board, cell, game().ViewScale);
    // The middle of the box lies in the triangle whichever way it points.
    const QPointF at(box.x + box.w / 2.0, box.y + box.h / 2.0);
    Mouse(QEvent::MouseButtonPress, at);
    Flush();
    Mouse(QEvent::MouseButtonRelease, at);
    Flush();
  }
  void Command(MenuItem item) {
    w->RunMenuCommand(item);
    Flush();
  }
  // Draws the whole picture anew: edition A's manual repaint, edition B's
  // fresh-board picture (the board is closed when it is used).
  void FullRepaint() {
    if (game().edition == Edition::A) {
      Command(MenuItem::Menu_Help_ManRef);
    } else {
      game().hooks.PaintNewBoard();
      Flush();
    }
  }
  int64_t PictureBytes() { return int64_t{PictureWidth(game())} * PictureHeight(game()) * 4; }
};

int64_t Area(const PixelRect& r) { return int64_t{r.w} * r.h; }

// Bytes a full repaint writes: the black fill, the frame pieces, one copy
// per cell, the face and (edition A) six digits.
int64_t RepaintBytes(const Game& game) {
  const Board& b = game.board;
  auto scaled = [&](const PixelRect& p) { return Area(ScaledRect(game, p.x, p.y, p.w, p.h)); };
  int64_t pixels = int64_t{PictureWidth(game)} * PictureHeight(game);
  const FrameLayout l = LayoutOf(b);
  for (const auto& p :
       {l.panelTopLeft, l.panelTopEdge, l.panelTopRight, l.panelLeftEdge, l.panelMiddle,
        l.panelRightEdge, l.boardTopLeft, l.boardTopEdge, l.boardTopRight, l.boardBottomEdge,
        l.boardBottomLeft, l.boardBottomRight}) {
    pixels += scaled(p.dest);
  }
  for (int16_t row = 0; row < b.BoardHeight; ++row) {
    pixels += scaled(LeftFiller(b, row).dest) + scaled(RightFiller(b, row).dest);
  }
  pixels += Area(CellBox(b, 0, game.ViewScale)) * b.CellCount;
  pixels += scaled(FacePosition(b));
  if (game.edition == Edition::A) pixels += 6 * Area(ScaledRect(game, 0, 0, 10, 20));
  return pixels * 4;
}

// Bytes a move that draws every cell once writes: two copies per cell (the
// old look away, the new one in) and the faces it shows.
int64_t EveryCellBytes(const Game& game, int faces) {
  const Board& b = game.board;
  const PixelRect face = FacePosition(b);
  return (2 * Area(CellBox(b, 0, game.ViewScale)) * b.CellCount +
          faces * Area(ScaledRect(game, face.x, face.y, face.w, face.h))) *
         4;
}

// memcpy of bytes, surface-sized buffer after surface-sized buffer, as warm
// in cache as the drawing.
struct Memcpy {
  std::vector<uint8_t> from, to;
  int64_t bytes;
  Memcpy(int64_t bytes, int64_t surfaceBytes)
      : from(static_cast<size_t>(surfaceBytes), 1),
        to(static_cast<size_t>(surfaceBytes), 0),
        bytes(bytes) {}
  void operator()() {
    const auto chunk = static_cast<int64_t>(to.size());
    for (int64_t left = bytes; left > 0; left -= chunk) {
      std::memcpy(to.data(), from.data(), static_cast<size_t>(std::min(left, chunk)));
      benchmark::ClobberMemory();
    }
  }
};

// Runs every iteration as an untimed preparation, the timed move, and the
// baseline, timed on its own right after it, so both see the same machine.
// Returns the mean of the move (the auto-pilot's runs differ widely in
// length) over the median of the baseline.
double Iterate(benchmark::State& state, const std::function<void()>& prepare,
               const std::function<void()>& timed, const std::function<void()>& baseline) {
  std::vector<double> moves, baselines;
  for (auto _ : state) {
    prepare();
    auto start = Clock::now();
    timed();
    const double t = Seconds(Clock::now() - start);
    state.SetIterationTime(t);
    moves.push_back(t);
    start = Clock::now();
    baseline();
    baselines.push_back(Seconds(Clock::now() - start));
  }
  if (moves.empty()) return 0;
  double total = 0;
  for (double t : moves) total += t;
  return total / static_cast<double>(moves.size()) / Median(baselines);
}

const char* Name(Edition e) { return e == Edition::A ? "A" : "B"; }

void WholeBoardCascade(benchmark::State& state, Edition edition) {
  Window w(edition, 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  // A cell with no mine around it opens the whole board, unless the mine lies
  // by the edge, where it can fence off a safe cell: such boards are dealt
  // again.
  int16_t empty = 0;
  Memcpy memcpy(EveryCellBytes(w.game(), 2), w.PictureBytes());
  const double ratio = Iterate(
      state,
      [&] {
        const Board& b = w.game().board;
        for (;;) {
          w.Command(MenuItem::Menu_Game_New);
          int mine = 0;
          while (mine < b.CellCount - 1 && b.CellValue[mine] < MineBias) ++mine;
          const int column = mine % kSide, row = mine / kSide;
          if (column >= 2 && column < kSide - 2 && row >= 2 && row < kSide - 2) break;
        }
        for (empty = 0; empty < b.CellCount - 1 && b.CellValue[empty] != 0;) ++empty;
      },
      [&] { w.Click(empty); }, memcpy);
  if (w.game().GameState != GameState::Won) return state.SkipWithError("the cascade did not win");
  state.counters["vs_memcpy"] = ratio;
  state.SetBytesProcessed(state.iterations() * memcpy.bytes);
}

void FirstClickOnFullBoard(benchmark::State& state, Edition edition) {
  Window w(edition, kSide * kSide - 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  Memcpy memcpy(EveryCellBytes(w.game(), 2), w.PictureBytes());
  const double ratio = Iterate(
      state, [&] { w.Command(MenuItem::Menu_Game_New); }, [&] { w.Click(0); }, memcpy);
  if (w.game().GameState != GameState::Won) return state.SkipWithError("the first click did not win");
  state.counters["vs_memcpy"] = ratio;
  state.SetBytesProcessed(state.iterations() * memcpy.bytes);
}

void FullRepaint(benchmark::State& state, Edition edition) {
  Window w(edition, 100);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  Memcpy memcpy(RepaintBytes(w.game()), w.PictureBytes());
  const double ratio = Iterate(
      state, [] {}, [&] { w.FullRepaint(); }, memcpy);
  state.counters["vs_memcpy"] = ratio;
  state.SetBytesProcessed(state.iterations() * memcpy.bytes);
}

// A new game on a full board: mine placement by rejection sampling with a
// clock read per draw, plus drawing the new board. Reported: what it costs
// beyond one full repaint, in full repaints.
void NewGameOnFullBoard(benchmark::State& state, Edition edition) {
  Window w(edition, kSide * kSide - 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  const double ratio = Iterate(
      state, [] {}, [&] { w.Command(MenuItem::Menu_Game_New); }, [&] { w.FullRepaint(); });
  state.counters["beyond_repaint"] = ratio - 1;
}

// The auto-pilot from a first opening in the middle, in full repaints.
void AutoPilot(benchmark::State& state, Edition edition, int mines) {
  Window w(edition, mines);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  const auto middle = static_cast<int16_t>(kSide / 2 + kSide / 2 * kSide);
  const double ratio = Iterate(
      state,
      [&] {
        w.Command(MenuItem::Menu_Game_New);
        w.Click(middle);
      },
      [&] { w.Command(MenuItem::Menu_Help_AutoPilot); }, [&] { w.FullRepaint(); });
  state.counters["repaints"] = ratio;
}

// The clock read before every random draw, against Qt's time of day.
void LocalClockNow(benchmark::State& state) {
  LocalClock clock;
  for (auto _ : state) benchmark::DoNotOptimize(clock.Now());
}

void QtCurrentTime(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(QTime::currentTime());
}

void Register() {
  benchmark::RegisterBenchmark("Clock/LocalClock", LocalClockNow);
  benchmark::RegisterBenchmark("Clock/QTimeCurrentTime", QtCurrentTime);
  auto ms = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
  };
  for (Edition e : {Edition::A, Edition::B}) {
    const std::string ed = Name(e);
    ms(benchmark::RegisterBenchmark(("WholeBoardCascade/" + ed).c_str(), WholeBoardCascade, e));
    ms(benchmark::RegisterBenchmark(("FirstClick2499Mines/" + ed).c_str(), FirstClickOnFullBoard,
                                    e));
    ms(benchmark::RegisterBenchmark(("FullRepaint/" + ed).c_str(), FullRepaint, e));
    ms(benchmark::RegisterBenchmark(("NewGame2499Mines/" + ed).c_str(), NewGameOnFullBoard, e));
    for (int mines : {100, 250, 400}) {
      ms(benchmark::RegisterBenchmark(("AutoPilot/" + ed + "/" + std::to_string(mines)).c_str(),
                                      AutoPilot, e, mines));
    }
  }
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  varnelle::Register();
  benchmark::AddCustomContext("qt_platform", QGuiApplication::platformName().toStdString());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
