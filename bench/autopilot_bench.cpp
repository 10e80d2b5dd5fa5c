// The auto-pilot run from a real first opening, with no-op hooks.

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "autopilot/autopilot.h"
#include "rules/lifecycle.h"
#include "rules/mines.h"
#include "rules/play.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

// Keeps no log of the captions, so that nothing grows with the iterations;
// counts the flagging captions, one per pass over the board.
class QuietPlatform : public testing::FakePlatform {
 public:
  void SetCaption(const std::string& text) override {
    if (text == kAutoPilotCaptions[0]) ++passes;
  }
  int64_t passes = 0;
};

struct Snapshot {
  Board board;
  int16_t OpenedCount;
  int16_t MinesLeft;
};

constexpr int kBoards = 16;

// Boards right after their first opening, each from its own seed, skipping
// those the first opening already won.
std::vector<Snapshot> FirstOpenings(Game& game, QuietPlatform& platform, int16_t width,
                                    int16_t height, int16_t mines) {
  std::vector<Snapshot> boards;
  for (int seed = 1; static_cast<int>(boards.size()) < kBoards; ++seed) {
    platform.now = {9, seed % 60, (seed * 13) % 60};
    game.rng = Rng(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull);
    SetBoardSize(game.board, width, height, mines);
    NewGame(game);
    const auto first = static_cast<int16_t>((seed * 7919) % game.board.CellCount);
    RelocateMine(game, first);
    OpenCell(game, first);
    if (game.GameState == GameState::Playing)
      boards.push_back({game.board, game.OpenedCount, game.MinesLeft});
  }
  platform.log.clear();
  return boards;
}

void BM_AutoPilotFromFirstOpening(benchmark::State& state) {
  QuietPlatform platform;
  Game game(platform, Edition::A);
  InstallAutopilotHooks(game);
  const auto boards =
      FirstOpenings(game, platform, static_cast<int16_t>(state.range(0)),
                    static_cast<int16_t>(state.range(1)), static_cast<int16_t>(state.range(2)));
  size_t next = 0;
  int64_t opened = 0;
  platform.passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Snapshot& s = boards[next++ % boards.size()];
    game.board = s.board;
    game.OpenedCount = s.OpenedCount;
    game.MinesLeft = s.MinesLeft;
    game.GameState = GameState::Playing;
    game.ElapsedTime = 0;
    state.ResumeTiming();
    RunAutoPilot(game);
    opened += game.OpenedCount - s.OpenedCount;
  }
  state.counters["opened/run"] =
      benchmark::Counter(static_cast<double>(opened), benchmark::Counter::kAvgIterations);
  state.counters["passes/run"] =
      benchmark::Counter(static_cast<double>(platform.passes), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_AutoPilotFromFirstOpening)
    ->ArgNames({"w", "h", "mines"})
    ->Args({30, 16, 66})
    ->Args({50, 50, 400})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace varnelle
