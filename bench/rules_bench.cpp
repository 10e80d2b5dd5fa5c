// The rules on their own, with drawing hooks doing nothing: mine placement
// by rejection sampling on the fullest board, a first opening that cascades
// over the whole 50 x 50 board, and a random first opening on the expert
// preset.

#include <benchmark/benchmark.h>

#include "rules/lifecycle.h"
#include "rules/mines.h"
#include "rules/play.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

void ClearCells(Board& b) {
  for (int16_t i = 0; i < b.CellCount; ++i) {
    b.CellValue[i] = 0;
    b.CellMark[i] = CellMark::None;
    b.CellOpen[i] = CellOpen::Closed;
  }
}

// A freshly placed board of a running game, prepared outside the timing.
void FreshGame(benchmark::State& state, Game& game) {
  state.PauseTiming();
  ClearCells(game.board);
  PlaceMines(game);
  game.GameState = GameState::Playing;
  game.OpenedCount = 0;
  state.ResumeTiming();
}

void BM_PlaceMines50x50With2499(benchmark::State& state) {
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  SetBoardSize(game.board, 50, 50, 2499);
  for (auto _ : state) {
    ClearCells(game.board);
    PlaceMines(game);
    benchmark::DoNotOptimize(game.board.CellValue.data());
  }
}
BENCHMARK(BM_PlaceMines50x50With2499)->Unit(benchmark::kMicrosecond);

// First opening on 50 x 50 with one mine: relocation, then a cascade that
// opens every safe cell.
void BM_FirstOpeningCascade50x50(benchmark::State& state) {
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  SetBoardSize(game.board, 50, 50, 1);
  int64_t opened = 0;
  for (auto _ : state) {
    FreshGame(state, game);
    RelocateMine(game, 1275);
    OpenCell(game, 1275);
    opened += game.OpenedCount;
  }
  state.counters["cells_opened"] =
      benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstOpeningCascade50x50)->Unit(benchmark::kMicrosecond);

void BM_RandomFirstOpeningExpert(benchmark::State& state) {
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  SetBoardSize(game.board, 30, 16, 66);
  Rng pick(7);
  for (auto _ : state) {
    FreshGame(state, game);
    const auto cell = static_cast<int16_t>(pick.Next() * game.board.CellCount);
    RelocateMine(game, cell);
    OpenCell(game, cell);
    benchmark::DoNotOptimize(game.OpenedCount);
  }
}
BENCHMARK(BM_RandomFirstOpeningExpert)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
