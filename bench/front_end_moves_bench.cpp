// The two long moves of the browser edition's benchmark (bench/web_bench.py),
// on the core built natively: a click on a fresh 50 x 50 board at scale 3,
// through the same pointer calls the page makes, from the press to the
// release with the picture drawn. The new game before each click is not
// timed.
//   WholeBoardCascade  one mine: the click opens the whole board and wins
//   FirstClick2499     2499 mines: the first click moves the mine it hits,
//                      opens the one free cell and flags every mine
// The second argument is the way the cells are drawn: 1 as the desktop
// window and the page draw them (a move's cells wait and are drawn together
// in memory order before the picture is read), 0 each cell at once, as a
// platform that reads the pixels while the move runs has them drawn.

#include <benchmark/benchmark.h>

#include "input/pointer.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "rules/lifecycle.h"
#include "rules/options.h"
#include "tests/support/fake_platform.h"
#include "wiring/menu_command.h"
#include "wiring/wiring.h"

namespace varnelle {
namespace {

// The generator's state and the clock the page's benchmark sets before each
// new game, so that both deal the same board: one whose single mine lies
// away from the click.
constexpr uint64_t kSeed = (uint64_t{12345} << 32) | 67890;

class DrawingPlatform : public testing::FakePlatform {
 public:
  explicit DrawingPlatform(bool readsLater) : readsLater_(readsLater) {}
  bool ReadsPresentedPixelsLater() const override { return readsLater_; }

 private:
  bool readsLater_;
};

void Click(benchmark::State& state, int16_t mines) {
  const auto edition = static_cast<Edition>(state.range(0));
  DrawingPlatform platform(state.range(1) != 0);
  Game game(platform, edition);
  Renderer renderer;
  platform.now = {12, 34, 56};
  InstallGameHooks(game, renderer);
  NewGame(game);
  RunMenuItem(game, renderer, MenuItem::Menu_Times_Tri);
  platform.boardDialogAccepts = true;
  platform.boardDialogChoice = {mines, 50, 50};
  RunMenuItem(game, renderer, MenuItem::Menu_Game_Change);
  // The middle of the board, in the picture's pixels.
  const double x = PictureWidth(game) / 2.0 + 0.5;
  const double y = PictureHeight(game) * 0.6 + 0.5;
  for (auto _ : state) {
    state.PauseTiming();
    game.rng = Rng(kSeed);
    RunMenuItem(game, renderer, MenuItem::Menu_Game_New);
    state.ResumeTiming();
    PointerPress(game, Button::Left, Modifiers{}, x, y);
    PointerRelease(game);
    renderer.surface.Draw();  // what the window does before it reads the picture
    benchmark::DoNotOptimize(renderer.surface.Data());
  }
  if (game.GameState != GameState::Won) state.SkipWithError("the click did not win");
}

void BM_WholeBoardCascade(benchmark::State& state) { Click(state, 1); }
BENCHMARK(BM_WholeBoardCascade)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"edition", "together"})
    ->Unit(benchmark::kMillisecond);

void BM_FirstClick2499(benchmark::State& state) { Click(state, 2499); }
BENCHMARK(BM_FirstClick2499)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"edition", "together"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnelle
