// The real program's window on the largest board at the largest scale: each
// move goes in as a mouse event or a menu command and is timed until the
// window system has the changed pixels (the event loop has painted and
// flushed them; under X or Wayland also a round trip to the server or the
// compositor, so a present that costs a trip per cell shows). Run it on Qt's
// offscreen platform or, with QT_QPA_PLATFORM=xcb or wayland, under an X
// server or a compositor (bench/run_window_bench.sh starts Xvfb and a
// headless sway). Each benchmark reports, as counters, its ratio to its
// baseline measured in the same run:
// - the big moves, their floor: the bytes the move changes written once and
//   copied once, at the memcpy bandwidth measured right after each move
//   (x_floor; floor_ms, changed_MB and memcpy_GBps beside it), and the
//   same pixels written once and copied once alone, in memory the cache
//   does not hold, where whole 64-byte lines move however few of their
//   pixels change (x_memory; memory_ms, the write's write_ms and the copy's
//   copy_ms);
// - the small moves, a bare Qt widget's update of one cell-sized rectangle,
//   clicked and flushed the same way (x_bare; bare_ms);
// - new games and the auto-pilot, one full repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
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
#include <utility>
#include <vector>

#include "desktop/local_clock.h"
#include "render/frame.h"
#include "rules/board.h"
#include "rules/game.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "shell/game_window.h"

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
// handled every request (the buffer's commit among them). What the server
// sent back meanwhile (its word that it has read the pixels) is handled
// too, as the event loop handles it before the next input event.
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
  QCoreApplication::processEvents();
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

  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button) {
    BoardView* view = w->boardView();
    QMouseEvent event(type, at, view->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
  // A click on a cell: the press and the release, each its own event
  // followed by its paint.
  void Click(int16_t cell, Qt::MouseButton button = Qt::LeftButton) {
    const PixelRect box = CellBox(game().board, cell, game().ViewScale);
    // The middle of the box lies in the triangle whichever way it points.
    const QPointF at(box.x + box.w / 2.0, box.y + box.h / 2.0);
    Mouse(QEvent::MouseButtonPress, at, button);
    Flush();
    Mouse(QEvent::MouseButtonRelease, at, button);
    Flush();
  }
  const QImage& Picture() { return w->boardView()->Picture(); }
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
};

// The pixels of a picture that differ between two states of it, as runs of
// a row: columns [lo, hi) of row y.
struct Run {
  int y, lo, hi;
};

std::vector<Run> ChangedRuns(const QImage& before, const QImage& after) {
  std::vector<Run> runs;
  const bool all = before.size() != after.size();
  const int width = after.width();
  for (int y = 0; y < after.height(); ++y) {
    if (all) {
      runs.push_back({y, 0, width});
      continue;
    }
    const auto* a = reinterpret_cast<const uint32_t*>(before.constScanLine(y));
    const auto* b = reinterpret_cast<const uint32_t*>(after.constScanLine(y));
    for (int x = 0; x < width;) {
      if (a[x] == b[x]) {
        ++x;
        continue;
      }
      const int lo = x;
      while (x < width && a[x] != b[x]) ++x;
      runs.push_back({y, lo, x});
    }
  }
  return runs;
}

int64_t Bytes(const std::vector<Run>& runs) {
  int64_t pixels = 0;
  for (const Run& r : runs) pixels += r.hi - r.lo;
  return pixels * 4;
}

// memcpy from one picture-sized buffer into another: bytes per second.
// Beside them, a picture and the window system's copy of it, in which
// Memory replays a move's changed pixels alone.
struct Bandwidth {
  std::vector<uint8_t> from, to;
  std::vector<uint32_t> picture, shown;
  int width;
  Bandwidth(int width, int height)
      : from(static_cast<size_t>(width) * height * 4, 1),
        to(from.size(), 0),
        picture(from.size() / 4, 0x00C0C0C0),
        shown(picture),
        width(width) {}
  double Measure() {
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
    return static_cast<double>(to.size()) / Seconds(Clock::now() - start);
  }
  struct Cost {
    double write, copy;
  };
  // Seconds to write the runs' pixels once, each from what it was (as a
  // cell's change is), and then copy them once to the window system's copy,
  // right after Measure has filled the cache with other memory, as the
  // window system's copy of the picture before the move does: what memory
  // makes the move cost at least, since it moves whole 64-byte lines
  // however few of their pixels change. Each pass asks memory for the lines
  // of the run some runs ahead, so that many are on their way at once: the
  // fastest this pattern goes.
  static constexpr size_t kRunsAhead = 32;
  size_t At(const Run& r) const { return static_cast<size_t>(r.y) * width + r.lo; }
  Cost Memory(const std::vector<Run>& runs) {
    const auto start = Clock::now();
    for (size_t k = 0; k < runs.size(); ++k) {
      if (k + kRunsAhead < runs.size()) __builtin_prefetch(&picture[At(runs[k + kRunsAhead])], 1);
      const Run& r = runs[k];
      uint32_t* run = &picture[At(r)];
      for (int x = 0; x < r.hi - r.lo; ++x) run[x] = (run[x] ^ 0x00FF00FFu) | 0x00400000u;
    }
    benchmark::ClobberMemory();
    const auto written = Clock::now();
    for (size_t k = 0; k < runs.size(); ++k) {
      if (k + kRunsAhead < runs.size()) {
        __builtin_prefetch(&picture[At(runs[k + kRunsAhead])], 0);
        __builtin_prefetch(&shown[At(runs[k + kRunsAhead])], 1);
      }
      const Run& r = runs[k];
      std::memcpy(&shown[At(r)], &picture[At(r)], static_cast<size_t>(r.hi - r.lo) * 4);
    }
    benchmark::ClobberMemory();
    return {Seconds(written - start), Seconds(Clock::now() - written)};
  }
};

double Mean(const std::vector<double>& v) {
  double total = 0;
  for (double t : v) total += t;
  return v.empty() ? 0 : total / static_cast<double>(v.size());
}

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
  state.counters["base_ms"] = Median(baselines) * 1e3;
  return Mean(moves) / Median(baselines);
}

// A big move against its floor: the bytes it changes (all of the picture
// when repaint, else those that differ from the picture the preparation
// leaves, the same fresh board every time) written once and copied once at
// the memcpy bandwidth measured right after the move, a write costing half
// a copy. Beside it, the same pixels written and copied alone in memory
// the cache does not hold (Bandwidth::Memory; x_memory, memory_ms).
void IterateAgainstFloor(benchmark::State& state, Window& w, const std::function<void()>& prepare,
                         const std::function<void()>& timed, bool repaint) {
  Bandwidth bandwidth(PictureWidth(w.game()), PictureHeight(w.game()));
  QImage before;
  std::vector<double> moves, floors, bandwidths, changed, writes, copies, memory;
  for (auto _ : state) {
    prepare();
    if (!repaint && before.isNull()) before = w.Picture().copy();
    const auto start = Clock::now();
    timed();
    const double t = Seconds(Clock::now() - start);
    state.SetIterationTime(t);
    moves.push_back(t);
    const std::vector<Run> runs = ChangedRuns(repaint ? QImage() : before, w.Picture());
    const int64_t bytes = Bytes(runs);
    bandwidths.push_back(bandwidth.Measure());
    const Bandwidth::Cost cost = bandwidth.Memory(runs);
    writes.push_back(cost.write);
    copies.push_back(cost.copy);
    memory.push_back(cost.write + cost.copy);
    changed.push_back(static_cast<double>(bytes));
    // memcpy reads every byte and writes it: writing once costs half of it.
    floors.push_back(1.5 * static_cast<double>(bytes) / bandwidths.back());
  }
  if (moves.empty()) return;
  state.counters["x_floor"] = Mean(moves) / Mean(floors);
  state.counters["floor_ms"] = Mean(floors) * 1e3;
  state.counters["x_memory"] = Mean(moves) / Median(memory);
  state.counters["memory_ms"] = Median(memory) * 1e3;
  state.counters["write_ms"] = Median(writes) * 1e3;
  state.counters["copy_ms"] = Median(copies) * 1e3;
  state.counters["changed_MB"] = Mean(changed) / 1e6;
  state.counters["memcpy_GBps"] = Median(bandwidths) / 1e9;
}

const char* Name(Edition e) { return e == Edition::A ? "A" : "B"; }

// Deals until the one mine lies away from the edge, where it could fence
// off a safe cell; gives a cell with no mine around it, which opens the
// whole board.
int16_t DealOpenBoard(Window& w) {
  const Board& b = w.game().board;
  for (;;) {
    w.Command(MenuItem::Menu_Game_New);
    int mine = 0;
    while (mine < b.CellCount - 1 && b.CellValue[mine] < MineBias) ++mine;
    const int column = mine % kSide, row = mine / kSide;
    if (column >= 2 && column < kSide - 2 && row >= 2 && row < kSide - 2) break;
  }
  int16_t empty = 0;
  while (empty < b.CellCount - 1 && b.CellValue[empty] != 0) ++empty;
  return empty;
}

void WholeBoardCascade(benchmark::State& state, Edition edition) {
  Window w(edition, 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  int16_t empty = 0;
  IterateAgainstFloor(
      state, w, [&] { empty = DealOpenBoard(w); }, [&] { w.Click(empty); }, false);
  if (w.game().GameState != GameState::Won) return state.SkipWithError("the cascade did not win");
}

void FirstClickOnFullBoard(benchmark::State& state, Edition edition) {
  Window w(edition, kSide * kSide - 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  IterateAgainstFloor(
      state, w, [&] { w.Command(MenuItem::Menu_Game_New); }, [&] { w.Click(0); }, false);
  if (w.game().GameState != GameState::Won)
    return state.SkipWithError("the first click did not win");
}

void FullRepaint(benchmark::State& state, Edition edition) {
  Window w(edition, 100);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  IterateAgainstFloor(
      state, w, [] {}, [&] { w.FullRepaint(); }, true);
}

// The small moves' yardstick: a plain widget in a window of its own that
// repaints one rectangle the size of a cell's box when it is pressed.
class BareWidget : public QWidget {
 public:
  BareWidget() {
    resize(300, 200);
    show();
    (void)QTest::qWaitForWindowExposed(this);
    Flush();
  }
  void Click() {
    const QPointF at(30, 15);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                        Qt::NoModifier);
      QApplication::sendEvent(this, &event);
      Flush();
    }
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { update(QRect(0, 0, 20 * kScale, 10 * kScale)); }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), dark_ ? Qt::black : Qt::white);
    dark_ = !dark_;
  }

 private:
  bool dark_ = false;
};

// A move that changes one cell, clicked on a board with 100 mines: a flag on
// a closed cell, a question mark on a flagged one, or the first opening of
// a numbered cell (it opens that cell alone).
enum class SmallMove { Flag, Question, OpenNumber };

void OneCellMove(benchmark::State& state, Edition edition, SmallMove move) {
  Window w(edition, 100);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  BareWidget bare;
  int16_t cell = 0;
  const double ratio = Iterate(
      state,
      [&] {
        w.Command(MenuItem::Menu_Game_New);
        const Board& b = w.game().board;
        cell = kSide / 2 + kSide / 2 * kSide;
        if (move == SmallMove::OpenNumber) {
          while (b.CellValue[cell] == 0 || b.CellValue[cell] >= MineBias) ++cell;
        }
        if (move == SmallMove::Question) w.Click(cell, Qt::RightButton);
      },
      [&] { w.Click(cell, move == SmallMove::OpenNumber ? Qt::LeftButton : Qt::RightButton); },
      [&] { bare.Click(); });
  state.counters["x_bare"] = ratio;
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
    for (auto [name, move] :
         {std::pair{"Flag", SmallMove::Flag}, std::pair{"QuestionMark", SmallMove::Question},
          std::pair{"OpenOneNumber", SmallMove::OpenNumber}}) {
      ms(benchmark::RegisterBenchmark((std::string(name) + "/" + ed).c_str(), OneCellMove, e,
                                      move));
    }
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
