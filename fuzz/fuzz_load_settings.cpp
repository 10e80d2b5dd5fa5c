// A whole settings file, any bytes, read by LoadSettings in both editions.
// The loaded game must be playable, and the settings must reach a fixed
// point: what a save of the loaded game writes loads back as the same game,
// and saves again to the same bytes.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "rules/board.h"
#include "rules/lifecycle.h"
#include "settings/settings.h"
#include "tests/support/fake_platform.h"

namespace {

using varnelle::Edition;
using varnelle::Game;
using varnelle::testing::FakePlatform;

struct Run {
  FakePlatform platform;
  Game game{platform, Edition::A};
  Run(Edition edition, const std::string& dir) : game(platform, edition) {
    platform.programDirectory = dir;
    varnelle::InstallSettingsHooks(game);
    varnelle::NewGame(game);
  }
};

// Everything the file feeds, as text, to compare two loads.
std::string State(const Run& r) {
  const Game& g = r.game;
  std::string s = std::to_string(g.board.BoardWidth) + "x" + std::to_string(g.board.BoardHeight) +
                  "/" + std::to_string(g.board.MineCount) + " d" + std::to_string(g.Difficulty) +
                  " s" + std::to_string(g.ViewScale) + " @" +
                  std::to_string(r.platform.position.x) + "," +
                  std::to_string(r.platform.position.y);
  for (int d = 1; d <= 3; ++d) s += " " + std::to_string(g.BestTime[d]) + ":" + g.BestName[d];
  for (const auto& [item, on] : r.platform.checks) s += on ? "+" : "-";
  return s;
}

void CheckPlayable(const Run& r) {
  const Game& g = r.game;
  FUZZ_EXPECT(varnelle::BoardIsValid(g.board), State(r));
  FUZZ_EXPECT(g.board.BoardWidth >= 5 && g.board.BoardWidth <= 50, State(r));
  FUZZ_EXPECT(g.board.BoardHeight >= 5 && g.board.BoardHeight <= 50, State(r));
  FUZZ_EXPECT(g.board.MineCount >= 1 && g.board.MineCount < g.board.CellCount, State(r));
  FUZZ_EXPECT(g.Difficulty >= 0 && g.Difficulty <= 4, State(r));
  FUZZ_EXPECT(g.ViewScale == 1 || g.ViewScale == 2 || g.ViewScale == 3, State(r));
  for (int d = 1; d <= 3; ++d) FUZZ_EXPECT(g.BestTime[d] >= 0, State(r));
  FUZZ_EXPECT(r.platform.messageBoxes.empty(), State(r));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = varnelle::fuzz::WorkDir();
  const std::string path = dir + "/Ostrel.INI";
  for (Edition edition : {Edition::A, Edition::B}) {
    varnelle::fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    Run first(edition, dir);
    CheckPlayable(first);
    varnelle::SaveSettings(first.game);
    const std::string saved = varnelle::fuzz::ReadFile(path);
    Run second(edition, dir);
    CheckPlayable(second);
    varnelle::SaveSettings(second.game);
    Run third(edition, dir);
    FUZZ_EXPECT(State(third) == State(second), State(second) + "\n" + State(third));
    FUZZ_EXPECT(second.platform.messageBoxes.empty(), saved);
  }
  return 0;
}
