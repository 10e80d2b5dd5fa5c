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
//   under X with shared memory also the server's own part alone: what the
//   X server takes to copy the changed pixels from shared memory into the
//   window with no game beside it, the fastest of four ways of sending them
//   (server_ms, and server_x_floor, its multiple of the floor), and the
//   least any program's click can take there: that copy and a bare
//   widget's click in the same run (least_x_floor; bare_ms, trip_ms);
// - the small moves, a bare Qt widget's update of one cell-sized rectangle,
//   clicked and flushed the same way (x_bare; bare_ms);
// - new games and the auto-pilot, one full repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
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
#include "input/hit_test.h"
#include "render/frame.h"
#include "rules/board.h"
#include "rules/game.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "shell/damage.h"
#include "shell/game_window.h"

#if __has_include(<xcb/xcb.h>) && __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define VARNELLE_HAVE_XCB 1
#if __has_include(<xcb/shm.h>)
#include <sys/shm.h>
#include <xcb/shm.h>
#define VARNELLE_HAVE_XCB_SHM 1
#endif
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

// The small moves' yardstick: a plain widget in a window of its own that
// repaints one rectangle the size of a cell's box when it is pressed.
class BareWidget : public QWidget {
 public:
  BareWidget() {
    resize(300, 200);
    // In a corner of the screen, away from the game's window: covering
    // part of the board would spare the server part of its copy.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.right() - 300, screen.bottom() - 200);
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

#ifdef VARNELLE_HAVE_XCB_SHM
// The X server's part of a move alone: the move made again from the same
// state (the preparation has just repainted the window), its changed pixels
// written into shared memory by a plain loop, then copied by the server into
// the board's window, timed until the server has done it (a round trip).
// What the caches hold is what the real move finds: the changed lines were
// just written, and the window's pixels just repainted. Four ways, from
// exact to coarse, so that neither a request's cost nor the pixels around
// the changed ones make it look dearer than it must be; each iteration
// takes the next, and server_ms is the fastest:
// - exactly the changed pixels, in one request (a put of the whole picture
//   through a clip of the changed runs; exact_ms);
// - each cell's changed pixels' rectangle, joined as the program joins its
//   damage, a request each, as the program sends them (joined_ms);
// - one rectangle for each board row's changes (rows_ms);
// - one rectangle around all of them (box_ms).
class ServerCopy {
 public:
  enum Way { kExact, kJoined, kRows, kBox, kWays };
  // Nothing when the window is not on an X server that shares memory.
  static std::unique_ptr<ServerCopy> For(GameWindow& w) {
    BoardView* view = w.boardView();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || !view->PaintsOnScreen()) return nullptr;
    const QImage& picture = view->Picture();
    const size_t bytes = static_cast<size_t>(picture.sizeInBytes());
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* memory = shmat(id, nullptr, 0);
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_generic_error_t* error =
        memory == reinterpret_cast<void*>(-1)
            ? nullptr
            : xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, /*read_only=*/1));
    shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1) || error) {
      std::free(error);
      if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
      return nullptr;
    }
    const auto window = static_cast<xcb_window_t>(view->winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const uint8_t depth = geometry ? geometry->depth : 24;
    std::free(geometry);
    const xcb_gcontext_t gc = xcb_generate_id(c), plainGc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    xcb_create_gc(c, plainGc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return std::unique_ptr<ServerCopy>(new ServerCopy(
        c, window, gc, plainGc, segment, static_cast<uint32_t*>(memory), picture, depth));
  }
  ~ServerCopy() {
    xcb_free_gc(c_, gc_);
    xcb_free_gc(c_, plainGc_);
    xcb_shm_detach(c_, segment_);
    Sync();
    shmdt(memory_);
  }
  ServerCopy(const ServerCopy&) = delete;
  ServerCopy& operator=(const ServerCopy&) = delete;

  // Writes the runs' pixels of the picture after the move, then gives the
  // seconds the server takes to show them the given way.
  double Time(Way way, const QImage& after, const std::vector<Run>& runs) {
    for (const Run& r : runs) {
      std::memcpy(memory_ + static_cast<size_t>(r.y) * width_ + r.lo,
                  after.constScanLine(r.y) + static_cast<size_t>(r.lo) * 4,
                  static_cast<size_t>(r.hi - r.lo) * 4);
    }
    const xcb_gcontext_t gc = way == kExact ? gc_ : plainGc_;
    const auto start = Clock::now();
    for (const QRect& r : rects_[way]) {
      if (!r.isEmpty()) Put(gc, r);
    }
    Sync();
    return Seconds(Clock::now() - start);
  }

  // Holds the picture before the move in the shared memory, clips to the
  // runs the move changes and gathers the cells' rectangles.
  void Load(const Game& g, const QImage& before, const std::vector<Run>& runs) {
    std::memcpy(memory_, before.constBits(), static_cast<size_t>(before.sizeInBytes()));
    std::vector<QRect> cells(static_cast<size_t>(g.board.CellCount));
    for (const Run& r : runs) {
      for (int x = r.lo; x < r.hi; ++x) {
        const int16_t cell = HitTest(g, x + 0.5, r.y + 0.5, g.ViewScale);
        if (cell >= 0) cells[static_cast<size_t>(cell)] |= QRect(x, r.y, 1, 1);
      }
    }
    Damage damage;
    rects_[kRows].assign(static_cast<size_t>(g.board.BoardHeight), QRect());
    rects_[kBox] = {QRect()};
    for (size_t i = 0; i < cells.size(); ++i) {
      damage.Add(cells[i]);
      rects_[kRows][i / static_cast<size_t>(g.board.BoardWidth)] |= cells[i];
      rects_[kBox][0] |= cells[i];
    }
    rects_[kJoined] = damage.Rects();
    rects_[kExact] = {QRect(0, 0, width_, height_)};
    std::vector<xcb_rectangle_t> clip;
    clip.reserve(runs.size());
    for (const Run& r : runs) {
      clip.push_back({static_cast<int16_t>(r.lo), static_cast<int16_t>(r.y),
                      static_cast<uint16_t>(r.hi - r.lo), 1});
    }
    // The runs come row by row, left to right, one row high: banded.
    xcb_set_clip_rectangles(c_, XCB_CLIP_ORDERING_YX_BANDED, gc_, 0, 0,
                            static_cast<uint32_t>(clip.size()), clip.data());
    Sync();
  }

 private:
  ServerCopy(xcb_connection_t* c, xcb_window_t window, xcb_gcontext_t gc, xcb_gcontext_t plainGc,
             xcb_shm_seg_t segment, uint32_t* memory, const QImage& picture, uint8_t depth)
      : c_(c),
        window_(window),
        gc_(gc),
        plainGc_(plainGc),
        segment_(segment),
        memory_(memory),
        width_(static_cast<uint16_t>(picture.width())),
        height_(static_cast<uint16_t>(picture.height())),
        depth_(depth) {}
  void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
  void Put(xcb_gcontext_t gc, const QRect& r) {
    const auto x = static_cast<int16_t>(r.x()), y = static_cast<int16_t>(r.y());
    xcb_shm_put_image(c_, window_, gc, width_, height_, x, y, static_cast<uint16_t>(r.width()),
                      static_cast<uint16_t>(r.height()), x, y, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      /*send_event=*/0, segment_, 0);
  }

  xcb_connection_t* c_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;       // clipped to the changed runs
  xcb_gcontext_t plainGc_;  // not clipped
  xcb_shm_seg_t segment_;
  uint32_t* memory_;
  uint16_t width_, height_;
  uint8_t depth_;
  std::vector<QRect> rects_[kWays];
};
#else
struct ServerCopy {
  enum Way { kExact, kJoined, kRows, kBox, kWays };
  static std::unique_ptr<ServerCopy> For(GameWindow&) { return nullptr; }
  void Load(const Game&, const QImage&, const std::vector<Run>&) {}
  double Time(Way, const QImage&, const std::vector<Run>&) { return 0; }
};
#endif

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
// won, when given, must hold right after each move.
void IterateAgainstFloor(benchmark::State& state, Window& w, const std::function<void()>& prepare,
                         const std::function<void()>& timed, bool repaint,
                         const char* won = nullptr) {
  Bandwidth bandwidth(PictureWidth(w.game()), PictureHeight(w.game()));
  std::unique_ptr<ServerCopy> server = repaint ? nullptr : ServerCopy::For(*w.w);
  std::unique_ptr<BareWidget> bare = server ? std::make_unique<BareWidget>() : nullptr;
  QImage before;
  std::vector<double> moves, floors, bandwidths, changed, writes, copies, memory, trips, bares;
  std::vector<double> ways[ServerCopy::kWays];
  for (auto _ : state) {
    prepare();
    if (!repaint && before.isNull()) before = w.Picture().copy();
    const auto start = Clock::now();
    timed();
    const double t = Seconds(Clock::now() - start);
    state.SetIterationTime(t);
    moves.push_back(t);
    if (won && w.game().GameState != GameState::Won) return state.SkipWithError(won);
    const std::vector<Run> runs = ChangedRuns(repaint ? QImage() : before, w.Picture());
    const int64_t bytes = Bytes(runs);
    bandwidths.push_back(bandwidth.Measure());
    const Bandwidth::Cost cost = bandwidth.Memory(runs);
    writes.push_back(cost.write);
    copies.push_back(cost.copy);
    memory.push_back(cost.write + cost.copy);
    if (server) {
      // The picture lives in memory the next game draws into: a copy.
      const QImage after = w.Picture().copy();
      server->Load(w.game(), before, runs);
      prepare();
      const auto way = static_cast<ServerCopy::Way>(trips.size() % ServerCopy::kWays);
      ways[way].push_back(server->Time(way, after, runs));
      auto start = Clock::now();
      Flush();
      trips.push_back(Seconds(Clock::now() - start));
      start = Clock::now();
      bare->Click();
      bares.push_back(Seconds(Clock::now() - start));
    }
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
  if (!ways[ServerCopy::kWays - 1].empty()) {
    const char* names[] = {"exact_ms", "joined_ms", "rows_ms", "box_ms"};
    double server = 1e9;
    for (int way = 0; way < ServerCopy::kWays; ++way) {
      state.counters[names[way]] = Median(ways[way]) * 1e3;
      server = std::min(server, Median(ways[way]));
    }
    state.counters["server_ms"] = server * 1e3;
    state.counters["server_x_floor"] = server / Mean(floors);
    // The press must reach the game before the server can copy a pixel,
    // and the release comes after the server is done: a click costs at
    // least the bare widget's click and the server's copy, less the one
    // round trip both count.
    const double least = Median(bares) + server - Median(trips);
    state.counters["bare_ms"] = Median(bares) * 1e3;
    state.counters["trip_ms"] = Median(trips) * 1e3;
    state.counters["least_x_floor"] = least / Mean(floors);
  }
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
      state, w, [&] { empty = DealOpenBoard(w); }, [&] { w.Click(empty); }, false,
      "the cascade did not win");
}

void FirstClickOnFullBoard(benchmark::State& state, Edition edition) {
  Window w(edition, kSide * kSide - 1);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  IterateAgainstFloor(
      state, w, [&] { w.Command(MenuItem::Menu_Game_New); }, [&] { w.Click(0); }, false,
      "the first click did not win");
}

void FullRepaint(benchmark::State& state, Edition edition) {
  Window w(edition, 100);
  if (!w.Ready()) return state.SkipWithError("the window is not 50 x 50 at scale 3");
  IterateAgainstFloor(
      state, w, [] {}, [&] { w.FullRepaint(); }, true);
}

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
