// Drawing speed on the largest board at the largest scale: the full repaint,
// the whole-board cascade of one opening, and memcpy of as many pixel bytes
// as each of them writes, the physical floor they are measured against.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "render/cells.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "rules/board.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "tests/support/fake_platform.h"
#include "wiring/wiring.h"

namespace varnelle {
namespace {

constexpr int16_t kSide = 50;
constexpr int kScale = 3;

int64_t Area(const PixelRect& r) { return static_cast<int64_t>(r.w) * r.h; }

// The fake platform, or one that reads presented pixels only later (as the
// real window does), so that a move's cells wait and are drawn together.
struct BenchPlatform : testing::FakePlatform {
  bool readsLater = false;
  bool ReadsPresentedPixelsLater() const override { return readsLater; }
};

// A 50 x 50 game at scale 3 with a single mine in the last cell, drawn once.
struct Setup {
  BenchPlatform platform;
  Game game{platform, Edition::A};
  Renderer renderer;

  Setup() {
    game.ViewScale = kScale;
    SetBoardSize(game.board, kSide, kSide, 1);
    const auto mine = static_cast<int16_t>(game.board.CellCount - 1);
    game.board.CellValue[mine] = MineBias;
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      const int16_t n = NeighbourOf(game.board, mine, d);
      if (n >= 0) ++game.board.CellValue[n];
    }
    game.MinesLeft = 1;
    InstallGameHooks(game, renderer);
    RepaintWindow(game, renderer);
  }

  // Back to the all-closed board: its state, its pixels and the renderer's
  // record of the looks.
  void Restart(const Renderer& closed) {
    for (int16_t i = 0; i < game.board.CellCount; ++i) {
      game.board.CellOpen[i] = CellOpen::Closed;
      game.board.CellMark[i] = CellMark::None;
    }
    game.GameState = GameState::Playing;
    game.OpenedCount = 0;
    renderer.surface = closed.surface;
    renderer.shown = closed.shown;
  }
};

// Pixels a repaint writes: the black fill, the frame pieces, one copy per
// cell, the face and six digits.
int64_t RepaintBytes(const Game& game) {
  const Board& b = game.board;
  int64_t pixels = static_cast<int64_t>(PictureWidth(game)) * PictureHeight(game);
  for (const auto& p : FramePieces(LayoutOf(b))) {
    pixels += Area(ScaledRect(game, p.dest.x, p.dest.y, p.dest.w, p.dest.h));
  }
  for (int16_t row = 0; row < b.BoardHeight; ++row) {
    for (const auto& p : {LeftFiller(b, row), RightFiller(b, row)}) {
      pixels += Area(ScaledRect(game, p.dest.x, p.dest.y, p.dest.w, p.dest.h));
    }
  }
  const PixelRect cell = CellBox(b, 0, game.ViewScale);
  pixels += Area(cell) * b.CellCount;
  const PixelRect face = FacePosition(b);
  pixels += Area(ScaledRect(game, face.x, face.y, face.w, face.h));
  pixels += 6 * Area(ScaledRect(game, 0, 0, 10, 20));
  return pixels * 4;
}

// Pixels the cascade writes: two copies for every opened cell and for the
// flag drawn on the mine at the win, and the surprised and won faces.
int64_t CascadeBytes(const Game& game) {
  const Board& b = game.board;
  const PixelRect cell = CellBox(b, 0, game.ViewScale);
  const PixelRect face = FacePosition(b);
  return (2 * Area(cell) * b.CellCount +
          2 * Area(ScaledRect(game, face.x, face.y, face.w, face.h))) *
         4;
}

void BM_RepaintWindow(benchmark::State& state) {
  Setup s;
  for (auto _ : state) {
    RepaintWindow(s.game, s.renderer);
    benchmark::DoNotOptimize(s.renderer.surface.Data());
  }
  state.SetBytesProcessed(state.iterations() * RepaintBytes(s.game));
}
BENCHMARK(BM_RepaintWindow)->Unit(benchmark::kMillisecond);

// Arguments: whether the cells wait and are drawn together in memory order
// (as in the real window), and whether the picture starts out of the cache
// (as when the player's click comes after other work; the machine's caches
// are emptied of it by writing a larger buffer).
void BM_WholeBoardCascade(benchmark::State& state) {
  Setup s;
  s.platform.readsLater = state.range(0) != 0;
  const bool cold = state.range(1) != 0;
  std::vector<uint8_t> evict(cold ? 96u << 20 : 0);
  const Renderer closed = s.renderer;
  for (auto _ : state) {
    state.PauseTiming();
    s.Restart(closed);
    if (cold) {
      std::memset(evict.data(), static_cast<int>(state.iterations() & 0xFF), evict.size());
      benchmark::ClobberMemory();
    }
    state.ResumeTiming();
    OpenCell(s.game, 0);
    benchmark::DoNotOptimize(s.renderer.surface.Data());
  }
  if (s.game.GameState != GameState::Won)
    state.SkipWithError("the cascade did not open the whole board");
  state.SetBytesProcessed(state.iterations() * CascadeBytes(s.game));
}
BENCHMARK(BM_WholeBoardCascade)
    ->ArgNames({"together", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void Memcpy(benchmark::State& state, int64_t bytes) {
  std::vector<uint8_t> from(static_cast<size_t>(bytes), 1);
  std::vector<uint8_t> to(static_cast<size_t>(bytes), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_MemcpyRepaintBytes(benchmark::State& state) {
  Setup s;
  Memcpy(state, RepaintBytes(s.game));
}
BENCHMARK(BM_MemcpyRepaintBytes)->Unit(benchmark::kMillisecond);

void BM_MemcpyCascadeBytes(benchmark::State& state) {
  Setup s;
  Memcpy(state, CascadeBytes(s.game));
}
BENCHMARK(BM_MemcpyCascadeBytes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelle
