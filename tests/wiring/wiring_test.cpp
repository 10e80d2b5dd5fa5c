#include "wiring/wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "rules/play.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using Names = std::vector<std::string_view>;

const Names kEveryHook = {
    "ShowOpenedCell",     "ShowCellMark",    "ShowClosedCell", "DrawFace",       "DrawCounters",
    "RepaintStatusPanel", "RepaintWindow",   "PaintNewBoard",  "RefreshSurface", "SheetLoad",
    "LoadSettings",       "FillCornerTable", "PlaySoundCue",   "CheckBestTime"};

class Wiring : public ::testing::TestWithParam<Edition> {
 protected:
  testing::FakePlatform platform;
  Game game{platform, GetParam()};
  Renderer renderer;
};

TEST_P(Wiring, AFreshGameHasEveryHookUnwired) { EXPECT_EQ(UnwiredHooks(game.hooks), kEveryHook); }

TEST_P(Wiring, ReplacingOneHookTakesOnlyItsName) {
  game.hooks.DrawCounters = [] {};
  Names expected = kEveryHook;
  std::erase(expected, std::string_view("DrawCounters"));
  EXPECT_EQ(UnwiredHooks(game.hooks), expected);
}

TEST_P(Wiring, InstallGameHooksLeavesNoHookUnwired) {
  InstallGameHooks(game, renderer);
  EXPECT_EQ(UnwiredHooks(game.hooks), Names{});
}

// The one hook the window used to wire itself: the cue reaches the platform.
TEST_P(Wiring, SoundCuesReachThePlatform) {
  InstallGameHooks(game, renderer);
  game.hooks.PlaySoundCue(kCueMine, true);
  game.hooks.PlaySoundCue(kCueOpen, false);
  EXPECT_EQ(platform.wavesPlayed, std::vector<std::string>{"bomb.wav"});
}

INSTANTIATE_TEST_SUITE_P(Editions, Wiring, ::testing::Values(Edition::A, Edition::B),
                         testing::EditionName());

}  // namespace
}  // namespace varnelle
