#include "wiring/wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/either_or.h"
#include "render/cells.h"
#include "render/frame.h"
#include "render/sheet_load.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "rules/sound_cue.h"
#include "rules/texts.h"
#include "settings/records.h"
#include "settings/settings.h"
#include "tests/settings/temp_dir.h"
#include "tests/support/board_picture.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using Names = std::vector<std::string_view>;

// Every hook's name, read from the one list in rules/game.h.
Names EveryHook() {
  Names names;
  GameHooks().ForEach([&names](std::string_view name, const auto&) { names.push_back(name); });
  return names;
}

// --- Unwired hooks ------------------------------------------------------------

class Wiring : public ::testing::TestWithParam<Edition> {
 protected:
  testing::FakePlatform platform;
  Game game{platform, GetParam()};
  Renderer renderer;
};

TEST_P(Wiring, AFreshGameHasEveryHookUnwired) { EXPECT_EQ(UnwiredHooks(game.hooks), EveryHook()); }

TEST_P(Wiring, ReplacingOneHookTakesOnlyItsName) {
  game.hooks.DrawCounters = [] {};
  Names expected = EveryHook();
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

// --- Each hook by its effect ----------------------------------------------------

// The fake, recording also where each picture went on screen.
class ScreenPlatform : public testing::FakePlatform {
 public:
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override {
    FakePlatform::PresentPixels(pixels, surfaceWidth, surfaceHeight, x, y, w, h);
    log.push_back("PresentPixels " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(w) + " " + std::to_string(h));
  }
};

// A game started through the real wiring in a folder of its own, in a state
// where every hook's work leaves a trace: a few cells opened and marked, a
// change not yet shown, a black surface, an empty corner table, a preset
// whose best time the next win beats, and a sprite file in place.
struct World {
  explicit World(Edition edition) : game(platform, edition) {
    platform.programDirectory = dir.path();
    PixelImage sheet{kSheetWidth, kSheetHeightWithLed,
                     std::vector<uint32_t>(size_t{kSheetWidth} * kSheetHeightWithLed, 0x123456)};
    platform.images[std::string(text::kSheetFile)] = sheet;
    InstallGameHooks(game, renderer);
    NewGame(game);
    testing::SetBoardFromPicture(game, {"o.......", "........", "........", "........", "........",
                                        "........", ".*......", "......*X"});
    PaintNewBoard(game, renderer);
    RepaintWindow(game, renderer);
    std::fill_n(renderer.surface.Data(), renderer.surface.Width() * renderer.surface.Height(), 0);
    renderer.pending = {PixelRect{0, 0, 20, 20}};
    game.CornerTable = {};
    game.Difficulty = 1;
    game.BestTime[1] = 500;
    platform.log.clear();
    platform.wavesPlayed.clear();
    platform.messageBoxes.clear();
  }

  testing::TempDir dir;
  ScreenPlatform platform;
  Game game;
  Renderer renderer;
};

// Everything a hook may change, on the fake and on the surface.
struct Outcome {
  std::vector<uint32_t> surface;
  std::vector<uint32_t> sheet;
  std::vector<std::optional<CellImage>> shown;
  std::vector<PixelRect> pending;
  std::vector<std::string> log;
  std::vector<std::string> waves;
  std::vector<std::string> messages;
  std::array<std::array<int16_t, 5>, 6> corners;
  std::array<int16_t, 4> bestTimes;
  std::string settingsFile;
  bool operator==(const Outcome&) const = default;
};

// Short enough to read in a failure: the lines logged, and the pictures by
// a checksum.
void PrintTo(const Outcome& o, std::ostream* os) {
  const auto sum = [](const std::vector<uint32_t>& v) {
    uint64_t h = 0;
    for (const uint32_t p : v) h = h * 1000003u + p;
    return h;
  };
  *os << "surface " << sum(o.surface) << ", sheet " << sum(o.sheet) << ", waves " << o.waves.size()
      << ", messages " << o.messages.size() << ", log:";
  for (const std::string& line : o.log) *os << "\n  " << line;
}

Outcome OutcomeOf(const World& w) {
  const auto pixels = [](const Surface& s) {
    return std::vector<uint32_t>(s.Data(), s.Data() + size_t(s.Width()) * s.Height());
  };
  return {pixels(w.renderer.surface),
          pixels(w.renderer.sheet),
          {w.renderer.shown.begin(), w.renderer.shown.end()},
          w.renderer.pending,
          w.platform.log,
          w.platform.wavesPlayed,
          w.platform.messageBoxes,
          w.game.CornerTable,
          w.game.BestTime,
          testing::ReadFile(w.dir.File("Ostrel.INI"))};
}

struct HookCase {
  std::string_view hook;
  Edition edition;
  std::function<void(World&)> callHook;  // the hook as the rules call it
  std::function<void(World&)> action;    // what the real wiring must do for it
  const char* seen;                      // what that action shows here
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.hook; }

const int16_t kOpened = 0;  // in the world's board
const int16_t kClosed = 9;

// clang-format off
const HookCase kHookCases[] = {
    {"ShowOpenedCell", Edition::A,
     [](World& w) { w.game.hooks.ShowOpenedCell(kClosed); },
     [](World& w) { ShowOpenedCell(w.game, w.renderer, kClosed); },
     "the cell's content drawn and shown at once"},
    {"ShowCellMark", Edition::A,
     [](World& w) { w.game.hooks.ShowCellMark(kClosed, CellMark::Question, kOverlayNone); },
     [](World& w) { ShowCellMark(w.game, w.renderer, kClosed, CellMark::Question, kOverlayNone); },
     "a question mark drawn on the cell"},
    {"ShowClosedCell", Edition::A,
     [](World& w) { w.game.hooks.ShowClosedCell(kOpened); },
     [](World& w) { ShowClosedCell(w.game, w.renderer, kOpened); },
     "the opened cell drawn closed again"},
    {"DrawFace", Edition::A,
     [](World& w) { w.game.hooks.DrawFace(kFaceWon); },
     [](World& w) { DrawFace(w.game, w.renderer, kFaceWon); },
     "the winner's face on the button"},
    {"DrawCounters", Edition::A,
     [](World& w) { w.game.hooks.DrawCounters(); },
     [](World& w) { DrawCounters(w.game, w.renderer); },
     "the LED digits of time and mines"},
    {"RepaintStatusPanel", Edition::A,
     [](World& w) { w.game.hooks.RepaintStatusPanel(); },
     [](World& w) { RepaintStatusPanel(w.game, w.renderer); },
     "the panel above the board, the board left black"},
    {"RepaintWindow", Edition::A,
     [](World& w) { w.game.hooks.RepaintWindow(); },
     [](World& w) { RepaintWindow(w.game, w.renderer); },
     "the whole window, frame, panel and cells"},
    {"PaintNewBoard", Edition::B,
     [](World& w) { w.game.hooks.PaintNewBoard(); },
     [](World& w) { PaintNewBoard(w.game, w.renderer); },
     "a fresh picture of the board, not yet shown"},
    {"RefreshSurface", Edition::B,
     [](World& w) { w.game.hooks.RefreshSurface(); },
     [](World& w) { RefreshSurface(w.game, w.renderer); },
     "the pending change shown on screen"},
    {"SheetLoad", Edition::A,
     [](World& w) { w.game.hooks.SheetLoad(); },
     [](World& w) { SheetLoad(w.game, w.renderer); },
     "the sprite file read and in use"},
    {"LoadSettings", Edition::A,
     [](World& w) { w.game.hooks.LoadSettings(); },
     [](World& w) { LoadSettings(w.game); },
     "the options set from the settings file"},
    {"FillCornerTable", Edition::A,
     [](World& w) { w.game.hooks.FillCornerTable(); },
     [](World& w) { FillCornerTable(w.game); },
     "the corner table filled"},
    {"PlaySoundCue", Edition::A,
     [](World& w) { w.game.hooks.PlaySoundCue(kCueMine, true); },
     [](World& w) { PlaySoundCue(w.platform, kCueMine, true); },
     "the mine's wave played"},
    {"CheckBestTime", Edition::A,
     [](World& w) { w.game.hooks.CheckBestTime(42); },
     [](World& w) { CheckBestTime(w.game, 42); },
     "the new best time kept and the best times shown"},
};
// clang-format on

TEST(HookEffects, TheTableHasARowForEveryHook) {
  std::set<std::string_view> rows;
  for (const HookCase& c : kHookCases) rows.insert(c.hook);
  const Names every = EveryHook();
  EXPECT_EQ(rows, std::set<std::string_view>(every.begin(), every.end()));
}

class HookEffect : public ::testing::TestWithParam<HookCase> {};

// The hook does exactly what the function it must be wired to does, in a
// state where that function shows something: a hook wired to nothing or to
// another function fails here.
TEST_P(HookEffect, IsTheRealWiringsAction) {
  const HookCase& c = GetParam();
  World hooked(c.edition), direct(c.edition), untouched(c.edition);
  c.callHook(hooked);
  c.action(direct);
  const Outcome expected = OutcomeOf(direct);
  ASSERT_NE(expected, OutcomeOf(untouched)) << "expected to see " << c.seen << ", saw nothing";
  EXPECT_EQ(OutcomeOf(hooked), expected) << c.hook << " should show " << c.seen;
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookEffect, ::testing::ValuesIn(kHookCases),
                         [](const auto& info) { return std::string(info.param.hook); });

}  // namespace
}  // namespace varnelle
