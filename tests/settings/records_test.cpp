/*
 * Plays finished times against a table of best times and checks what is stored, what is asked and
 * what is shown. The fixture joins a Game to a platform that answers the name window from preset
 * fields and logs calls, so a case sets the answer first, then calls CheckBestTime, then reads
 * back the table and the log. Slots 1 to 3 hold the ranked boards. The later tests use a fresh
 * table, pin the exact text of the box and go through the installed hook.
 */
#include "settings/records.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Notes the record as it stands when the name window opens.
class NamePlatform : public FakePlatform {
 public:
  // Must be set before the name window opens, since RunNameDialog follows it unchecked.
  const Game* game = nullptr;
  // No case plays a time of -1, so this value left in place means the window never opened.
  int16_t timeWhenAsked = -1;
  bool RunNameDialog(std::string& name) override {
    timeWhenAsked = game->BestTime[game->Difficulty];
    return FakePlatform::RunNameDialog(name);
  }
};

class BestTimeTest : public ::testing::Test {
 protected:
  BestTimeTest() {
    platform.game = &game;
    // A best of 50 lets 49, 50 and 51 fall on each side of the comparison.
    game.BestTime = {0, 50, 50, 50};
  }
  // Declared before game, because members are built in this order and game takes the platform in
  // its initializer.
  NamePlatform platform;
  Game game{platform, Edition::A};
};

struct RecordCase {
  const char* name;
  int16_t difficulty;
  int16_t time;
  bool accepts;       // OK or Enter; else the close box
  std::string typed;  // the text in the window at OK
  bool recorded;
  std::string storedName;  // BestName[difficulty] afterwards
};

// Test names in listings show the case, not its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class CheckBestTimeCase : public BestTimeTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(CheckBestTimeCase, RecordsOnlyTimesNoLongerThanTheBest) {
  const RecordCase& c = GetParam();
  game.Difficulty = c.difficulty;
  // Copied before the call, as a recorded case may overwrite the slot; the window must open with
  // this old name, trimmed.
  const std::string oldName = game.BestName[c.difficulty];
  platform.nameDialogAccepts = c.accepts;
  platform.nameDialogText = c.typed;

  CheckBestTime(game, c.time);

  EXPECT_EQ(game.BestTime[c.difficulty], c.recorded ? c.time : 50);
  EXPECT_EQ(game.BestName[c.difficulty], c.storedName);
  if (c.recorded) {
    EXPECT_EQ(platform.LogStartingWith("RunNameDialog"),
              std::vector<std::string>{"RunNameDialog " + Trimmed(oldName)});
    EXPECT_EQ(platform.timeWhenAsked, c.time);  // the time is stored before the name is asked
    EXPECT_EQ(platform.messageBoxes, std::vector<std::string>{BestTimesText(game)});
  } else {
    EXPECT_TRUE(platform.log.empty());
  }
}

const std::string kBlanks35(35, ' ');

// The long name has 8 * 5 + 2 = 42 characters and loses its last two; the limit counts characters,
// not UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckBestTimeCase,
    ::testing::Values(
        RecordCase{"FasterTimeRecords", 1, 49, true, "Ann", true, "Ann" + std::string(37, ' ')},
        RecordCase{"EqualTimeReplacesTheName", 2, 50, true, "Ann", true,
                   "Ann" + std::string(37, ' ')},
        RecordCase{"OneSecondSlowerShowsNothing", 3, 51, true, "Ann", false, "Zotto" + kBlanks35},
        RecordCase{"CloseBoxKeepsTheOldNameAndTheNewTime", 2, 40, false, "Ann", true,
                   "Moriv" + kBlanks35},
        RecordCase{"LongNameCutToFortyCharacters", 1, 1, true, Repeat("ハイスコア", 8) + "ハイ",
                   true, Repeat("ハイスコア", 8)},
        RecordCase{"EmptyNameStoresBlanks", 1, 1, true, "", true, std::string(40, ' ')},
        RecordCase{"TrailingBlanksAreNotKept", 1, 1, true, "Ann" + std::string(45, ' '), true,
                   "Ann" + std::string(37, ' ')}),
    testing::CaseName());

TEST_F(BestTimeTest, CustomOrNoBoardRecordsNothing) {
  // BestTime has the slots 0 to 3, so an unchecked 4 would index past its end.
  for (int16_t d : {int16_t{0}, int16_t{4}}) {
    game.Difficulty = d;
    CheckBestTime(game, 1);
    EXPECT_EQ(game.BestTime, (std::array<int16_t, 4>{0, 50, 50, 50})) << d;
    EXPECT_TRUE(platform.log.empty()) << d;
  }
}

TEST(BestTimes, FirstWinAfterAFreshStartRecordsEvenAtTheCap) {
  FakePlatform platform;
  Game game(platform, Edition::B);
  game.Difficulty = 3;
  platform.nameDialogAccepts = true;
  platform.nameDialogText = "Ann";
  // The fresh best must not be below kTimeCap, or a first win at the cap would be turned away.
  CheckBestTime(game, kTimeCap);
  EXPECT_EQ(game.BestTime[3], kTimeCap);
  EXPECT_EQ(Trimmed(game.BestName[3]), "Ann");
}

TEST(BestTimes, MessageBoxTextIsExact) {
  FakePlatform platform;
  Game game(platform, Edition::A);
  ShowBestTimes(game);
  game.Difficulty = 4;
  game.BestTime = {0, 5, 10000, -3};
  // Trailing blanks of a name are dropped in the text but leading ones stay, and the sign of -3
  // takes the place of one of the blanks before a number.
  game.BestName = {"", FittedName("あい"), FittedName(""), FittedName("  Zed")};
  ShowBestTimes(game);
  EXPECT_EQ(platform.messageBoxes,
            (std::vector<std::string>{
                "ハイスコア\r\r初級:    10000 秒   Pelbo\r中級:    10000 秒   Moriv\r"
                "上級:    10000 秒   Zotto\r",
                "ハイスコア\r\r初級:    5 秒   あい\r中級:    10000 秒   \r"
                "上級:   -3 秒     Zed\r"}));
}

TEST(BestTimes, HooksReachTheTable) {
  FakePlatform platform;
  Game game(platform, Edition::A);
  InstallSettingsHooks(game);
  game.Difficulty = 2;
  game.hooks.CheckBestTime(7);
  EXPECT_EQ(game.BestTime[2], 7);
  EXPECT_EQ(platform.messageBoxes.size(), 1u);
}

}  // namespace
}  // namespace varnelle
