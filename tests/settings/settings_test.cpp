/*
 * Checks how the game's state travels to and from its settings file, using real files in a
 * temporary folder and a fake platform. The usual path is to write a file, start a game with the
 * settings hooks installed so that NewGame loads it, change or inspect the state, save, and read
 * the file back or start a second game from it. Around that path, further tests put obstacles
 * where the file belongs, count the file operations of a save and let two processes save together.
 * A game works on the platform it was given, so a second start in one test mostly gets a platform
 * of its own.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "rules/lifecycle.h"
#include "settings/profile.h"
#include "settings/records.h"
#include "settings/settings_texts.h"
#include "tests/settings/temp_dir.h"
#include "tests/settings/unprivileged.h"
#include "tests/support/case_names.h"
#include "tests/support/fake_platform.h"

namespace varnelle {

// Test names in listings show the edition, not its bytes.
void PrintTo(Edition e, std::ostream* os) { *os << (e == Edition::A ? "A" : "B"); }

namespace {

using testing::FakePlatform;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using M = MenuItem;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx, so "é" is
// two bytes but one character. The name must not exceed NameLength characters: a negative
// difference would turn into a huge string length.
std::string Padded(const std::string& name) {
  int characters = 0;
  for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return name + std::string(NameLength - characters, ' ');
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Items switched off are left out, so an item that was never set and one set to false compare as
// equal.
std::set<MenuItem> CheckedItems(const FakePlatform& p) {
  std::set<MenuItem> out;
  for (const auto& [item, on] : p.checks) {
    if (on) out.insert(item);
  }
  return out;
}

// A program start in a directory of its own: the first NewGame with the
// settings hooks wired, as the programs run it.
class SettingsTest : public ::testing::Test {
 protected:
  // The folder has to be known before Start, because the first NewGame already looks for the file
  // there.
  SettingsTest() { platform.programDirectory = dir.path(); }

  std::string Path() const { return dir.File("Ostrel.INI"); }

  std::unique_ptr<Game> Start(Edition edition, FakePlatform& p) {
    auto game = std::make_unique<Game>(p, edition);
    // Must come before NewGame, which reaches the settings code through these hooks.
    InstallSettingsHooks(*game);
    game->MinesHiddenAtLoss = true;  // to see whether loading resets it
    NewGame(*game);
    return game;
  }
  std::unique_ptr<Game> Start(Edition edition) { return Start(edition, platform); }

  TempDir dir;
  FakePlatform platform;
};

// --- loading ---

// What a start from a file gives; the defaults are those of a start without
// one (the fake's window, 102 x 122 outside, centres at 461, 323 on its
// 1024 x 768 screen).
struct Loaded {
  // A case names only the fields that differ from these. The sizes and the 7 mines are the
  // beginner board that difficulty 1 gives.
  int16_t width = 8;
  int16_t height = 8;
  int16_t mines = 7;
  int16_t difficulty = 1;
  std::set<MenuItem> checked = {M::Menu_Game_Begin, M::Menu_Times_Mono};
  float scale = 1;
  // Index 0 here is Time1, while the game's own arrays start their records at index 1.
  std::array<int16_t, 3> times = {10000, 10000, 10000};
  std::array<std::string, 3> names = {"Pelbo", "Moriv", "Zotto"};
  Position position = {461, 323};
  bool minesHidden = false;
};

// The name is a plain pointer, so it has to be a string literal or something else that outlives
// the test run.
struct LoadCase {
  const char* name;
  Edition edition;
  std::optional<std::string> keys;  // lines of the section; no file when empty
  Loaded expect;
};

// Test names in listings show the case, not its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadSettingsCase : public SettingsTest, public ::testing::WithParamInterface<LoadCase> {};

// Loads one file and compares the board, menu marks, records and window place with the case. No
// message box may appear: bad values are replaced silently.
TEST_P(LoadSettingsCase, AppliesTheFile) {
  const LoadCase& c = GetParam();
  // An empty string still gives a file with a bare section; only nullopt leaves the folder without
  // one.
  if (c.keys) WriteFile(Path(), "[Ostrel]\r\n" + *c.keys + "\r\n");
  auto game = Start(c.edition);
  const Loaded& e = c.expect;
  const Board& b = game->board;
  EXPECT_TRUE(BoardIsValid(b));
  // Upper bounds hold for the sizes: a width of 51 becomes 50. The lower bound of 8 shows only
  // with difficulty 4, where a height of 3 becomes 8; with the unknown difficulty 9 a 5 x 5 board
  // stays as it is.
  EXPECT_EQ(b.BoardWidth, e.width);
  EXPECT_EQ(b.BoardHeight, e.height);
  // At least one cell stays free: 30000 mines on 50 x 50 become 2499, and 25 mines on 5 x 5 become
  // 24. A missing or empty Mines key reads as 8 and not as the beginner's 7, which shows on a
  // custom board, where no preset replaces it.
  EXPECT_EQ(b.MineCount, e.mines);
  // An unknown value such as 9 ends as 0, and the sizes in the file then stand without a preset.
  EXPECT_EQ(game->Difficulty, e.difficulty);
  // The switches do not share one "on" value: 1 serves DispBomb, CTRL and AutoRefresh, while Sound
  // needs 3 and treats 1 as unknown.
  EXPECT_EQ(CheckedItems(platform), e.checked);
  EXPECT_EQ(game->ViewScale, e.scale);
  for (int d = 1; d <= 3; ++d) {
    // A missing, empty or negative time reads as 10000, but text such as "abc" reads as 0, and 0
    // and 20000 are both kept.
    EXPECT_EQ(game->BestTime[d], e.times[d - 1]) << d;
    // Names are compared at full stored width. "  Ann  " loses its outer blanks before it is
    // filled up again, and an empty value leaves the default name.
    EXPECT_EQ(game->BestName[d], Padded(e.names[d - 1])) << d;
  }
  // A coordinate is kept only when it lies above 0 and below the screen size, each axis on its
  // own: on 768 rows 767 stays, while 0 and 768 both centre the window.
  EXPECT_EQ(platform.position.x, e.position.x);
  EXPECT_EQ(platform.position.y, e.position.y);
  // Start sets this flag to true beforehand. Edition B leaves it alone in the cases here; edition
  // A clears it except in the case with unknown option values.
  EXPECT_EQ(game->MinesHiddenAtLoss, e.minesHidden);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

const Edition A = Edition::A;
const Edition B = Edition::B;

// The sizes of a preset win over those in the file: Difficulty=2 gives 16 x 16 with 27 mines
// although the file says 5, 6 and 3. MissingMinesReadsAsEight also covers keys in any letter case
// and lines ending in a bare LF. The edition B case at the end shows that each edition ignores the
// key that only the other one knows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsCase,
    ::testing::Values(
        LoadCase{"NoFileGivesBeginner", A, std::nullopt, {}},
        LoadCase{"NoFileGivesBeginnerEditionB", B, std::nullopt, {.minesHidden = true}},
        LoadCase{"EmptySectionGivesBeginner", A, "", {}},
        LoadCase{"PresetOverridesSizes",
                 A,
                 "Height=5\r\nWidth=6\r\nMines=3\r\nDifficulty=2",
                 {.width = 16,
                  .height = 16,
                  .mines = 27,
                  .difficulty = 2,
                  .checked = {M::Menu_Game_Imme, M::Menu_Times_Mono}}},
        LoadCase{"ExpertPreset",
                 B,
                 "Difficulty=3",
                 {.width = 30,
                  .height = 16,
                  .mines = 66,
                  .difficulty = 3,
                  .checked = {M::Menu_Game_Expert, M::Menu_Times_Mono},
                  .minesHidden = true}},
        LoadCase{"CustomBoardKeepsSizesAfterLowerBounds",
                 A,
                 "Height=3\r\nWidth=12\r\nMines=0\r\nDifficulty=4",
                 {.width = 12,
                  .height = 8,
                  .mines = 7,
                  .difficulty = 4,
                  .checked = {M::Menu_Game_Change, M::Menu_Times_Mono}}},
        LoadCase{"MissingMinesReadsAsEight",
                 A,
                 "height=10\nWIDTH=10\nDifficulty=4",
                 {.width = 10,
                  .height = 10,
                  .mines = 8,
                  .difficulty = 4,
                  .checked = {M::Menu_Game_Change, M::Menu_Times_Mono}}},
        LoadCase{"UnknownDifficultyChangesNothing",
                 A,
                 "Height=10\r\nWidth=20\r\nMines=30\r\nDifficulty=9",
                 {.width = 20, .height = 10, .mines = 30, .difficulty = 0}},
        LoadCase{"SizesBeyondTheBoardArePulledIn",
                 A,
                 "Height=999\r\nWidth=51\r\nMines=30000\r\nDifficulty=4",
                 {.width = 50,
                  .height = 50,
                  .mines = 2499,
                  .difficulty = 4,
                  .checked = {M::Menu_Game_Change, M::Menu_Times_Mono}}},
        LoadCase{"TooManyMinesLeaveOneCellFree",
                 A,
                 "Height=5\r\nWidth=5\r\nMines=25\r\nDifficulty=9",
                 {.width = 5, .height = 5, .mines = 24, .difficulty = 0}},
        LoadCase{
            "MalformedSizesTakeDefaults",
            A,
            "Height=-40000\r\nWidth=abc\r\nMines=\r\nDifficulty=4",
            {.mines = 8, .difficulty = 4, .checked = {M::Menu_Game_Change, M::Menu_Times_Mono}}},
        LoadCase{"EmptyValuesReadAsMissingOnes",
                 A,
                 "Difficulty=\r\nTime1=\r\nTime2=abc\r\nTime3=\"\"\r\nXpos=\r\nYpos=\r\nNX=\r\n"
                 "Sound=\r\nDispBomb=",
                 {.times = {10000, 0, 10000}}},
        LoadCase{"PositionInsideTheScreen", A, "Xpos=100\r\nYpos=200", {.position = {100, 200}}},
        LoadCase{
            "PositionAtZeroOrScreenEdgeCentres", A, "Xpos=0\r\nYpos=768", {.position = {461, 323}}},
        LoadCase{"EachAxisDecidedAlone", A, "Xpos=-5\r\nYpos=767", {.position = {461, 767}}},
        LoadCase{
            "PositionBeyondTheScreenCentres", A, "Xpos=1024\r\nYpos=1", {.position = {461, 1}}},
        LoadCase{"NegativeTimeIsNoRecord",
                 A,
                 "Time1=-1\r\nTime2=0\r\nTime3=20000",
                 {.times = {10000, 0, 20000}}},
        LoadCase{"NamesEmptyLongAndBlank",
                 A,
                 "Name1=\r\nName2=" + Repeat("x", 45) + "\r\nName3=  Ann  ",
                 {.names = {"Pelbo", Repeat("x", 40), "Ann"}}},
        LoadCase{"NameCutAtFortyCharacters",
                 A,
                 "Name1=" + Repeat("é", 20) + Repeat("a", 25),
                 {.names = {Repeat("é", 20) + Repeat("a", 20), "Moriv", "Zotto"}}},
        LoadCase{"FortyWideCharactersReadWhole",
                 A,
                 "Name2=" + Repeat("あ", 40) + "\r\nName3=" + Repeat("ｱ", 41),
                 {.names = {"Pelbo", Repeat("あ", 40), Repeat("ｱ", 40)}}},
        LoadCase{"OptionsOn",
                 A,
                 "DispBomb=1\r\nNX=2\r\nSound=3\r\nCTRL=1\r\nAutoRefresh=1",
                 {.checked = {M::Menu_Game_Begin, M::Menu_Times_Di, M::Menu_Game_BombVisi,
                              M::Menu_Game_Sound, M::Menu_Game_CTRLLOCK, M::Menu_Game_AutoRef},
                  .scale = 2}},
        LoadCase{"OptionsOff",
                 A,
                 "DispBomb=0\r\nNX=3\r\nSound=0\r\nCTRL=0\r\nAutoRefresh=0",
                 {.checked = {M::Menu_Game_Begin, M::Menu_Times_Tri}, .scale = 3}},
        LoadCase{"UnknownOptionValuesLeaveDefaults",
                 A,
                 "DispBomb=2\r\nNX=4\r\nSound=1\r\nCTRL=3\r\nAutoRefresh=2\r\nAllOpen=1",
                 {.minesHidden = true}},
        LoadCase{"EditionBReadsAllOpenNotAutoRefresh",
                 B,
                 "AllOpen=1\r\nAutoRefresh=1\r\nDispBomb=1",
                 {.checked = {M::Menu_Game_Begin, M::Menu_Times_Mono, M::Menu_Game_AllOpen,
                              M::Menu_Game_BombVisi},
                  .minesHidden = true}}),
    testing::CaseName());

// The file counts in pixels and the platform in units of 15 by 12 to the pixel, so loading
// multiplies and saving divides: 100 in the file puts the window at 1500.
TEST_F(SettingsTest, PositionIsKeptInPixelsAndMovedInWindowUnits) {
  platform.pixelFactorX = 15;
  platform.pixelFactorY = 12;
  platform.screen = {1024 * 15, 768 * 12};
  WriteFile(Path(), "[Ostrel]\r\nXpos=100\r\nYpos=1000\r\n");
  auto game = Start(Edition::A);
  // Ypos beyond the 768 pixel rows: centred, (9216 - 122) / 24 rounded down.
  EXPECT_EQ(platform.position.x, 1500);
  EXPECT_EQ(platform.position.y, 378 * 12);

  // 1507 / 15 is 100.47 and is saved with its fraction, which an integer read drops again; 600 /
  // 12 is exactly 50 and is saved without a decimal point.
  platform.position = {1507, 600};
  SaveSettings(*game);
  EXPECT_EQ(ReadProfileInt("Ostrel", "Xpos", 0, Path()), 100);
  EXPECT_EQ(ReadProfileString("Ostrel", "Xpos", "", Path()).substr(0, 4), "100.");
  EXPECT_EQ(ReadProfileString("Ostrel", "Ypos", "", Path()), "50");
}

// --- saving ---

const std::string kFreshStartA =
    "[Ostrel]\r\nDifficulty=1\r\nHeight=8\r\nWidth=8\r\nMines=7\r\nXpos=461\r\nYpos=323\r\n"
    "Time1=10000\r\nTime2=10000\r\nTime3=10000\r\n"
    "Name1=Pelbo" +
    std::string(35, ' ') + "\r\nName2=Moriv" + std::string(35, ' ') + "\r\nName3=Zotto" +
    std::string(35, ' ') + "\r\nDispBomb=0\r\nNX=1\r\nSound=0\r\nCTRL=0\r\nAutoRefresh=0\r\n";

// Differs from edition A in one key and its place: AllOpen stands between NX and Sound, where
// edition A ends with AutoRefresh. Both texts have 17 keys.
const std::string kFreshStartB =
    "[Ostrel]\r\nDifficulty=1\r\nHeight=8\r\nWidth=8\r\nMines=7\r\nXpos=461\r\nYpos=323\r\n"
    "Time1=10000\r\nTime2=10000\r\nTime3=10000\r\n"
    "Name1=Pelbo" +
    std::string(35, ' ') + "\r\nName2=Moriv" + std::string(35, ' ') + "\r\nName3=Zotto" +
    std::string(35, ' ') + "\r\nDispBomb=0\r\nNX=1\r\nAllOpen=0\r\nSound=0\r\nCTRL=0\r\n";

// Where the window system has no window positions (Wayland) the game
// neither places its window nor learns its place: the save gives back what
// the file held, text and all, even where an X session would have centred
// the window; a missing or empty key gets the centred place a first start
// writes.
TEST_F(SettingsTest, WithoutWindowPositionsTheStoredPlaceIsWrittenBackUnchanged) {
  struct Case {
    std::string file;
    std::string xpos, ypos;
  };
  for (const Case& c : {
           Case{"Xpos=100\r\nYpos=200\r\n", "100", "200"},
           Case{"Xpos=0\r\nYpos=5000\r\n", "0", "5000"},
           Case{"Xpos=1800.5\r\nYpos=-3\r\n", "1800.5", "-3"},
           Case{"Xpos=abc\r\n", "abc", "323"},
           Case{"Xpos=\r\nDifficulty=1\r\n", "461", "323"},
       }) {
    std::filesystem::remove(Path());
    WriteFile(Path(), "[Ostrel]\r\n" + c.file);
    FakePlatform p;
    p.programDirectory = dir.path();
    p.hasWindowPositions = false;
    // Neither this place nor the 0, 0 set after the start may turn up in the file, which would
    // mean that the save had asked the window.
    p.position = {7, 9};
    auto game = Start(Edition::A, p);
    p.position = {0, 0};  // what the window system reports: nothing
    SaveSettings(*game);
    EXPECT_EQ(ReadProfileString("Ostrel", "Xpos", "", Path()), c.xpos) << c.file;
    EXPECT_EQ(ReadProfileString("Ostrel", "Ypos", "", Path()), c.ypos) << c.file;
    // The file alone would not show a window moved in vain, so the log of platform calls is
    // searched as well.
    for (const std::string& call : p.log) {
      EXPECT_EQ(call.find("SetWindowPosition"), std::string::npos) << c.file << call;
    }
  }
  // A new file: the first save writes what a first start writes anywhere.
  std::filesystem::remove(Path());
  FakePlatform p;
  p.programDirectory = dir.path();
  p.hasWindowPositions = false;
  // The temporary game lives until the end of this statement, long enough for the save to finish.
  SaveSettings(*Start(Edition::A, p));
  EXPECT_EQ(ReadFile(Path()), kFreshStartA);
}

TEST_F(SettingsTest, SaveOfAFreshStartWritesEveryKeyInWriteOrder) {
  for (const auto& [edition, expected] :
       {std::pair{Edition::A, kFreshStartA}, std::pair{Edition::B, kFreshStartB}}) {
    // Each edition needs an absent file. Left in place, the first edition's file would keep its
    // AutoRefresh key and its key order through the second save.
    std::filesystem::remove(Path());
    FakePlatform p;
    p.programDirectory = dir.path();
    auto game = Start(edition, p);
    SaveSettings(*game);
    EXPECT_EQ(ReadFile(Path()), expected);
    EXPECT_TRUE(p.messageBoxes.empty());
  }
}

TEST_F(SettingsTest, SaveWritesTheValuesInForce) {
  // The preset of Difficulty=2 replaces the three sizes on loading, so the save has to write 16
  // and 27 over the 5 and 3 given here.
  WriteFile(Path(), "[Ostrel]\r\nHeight=5\r\nWidth=6\r\nMines=3\r\nDifficulty=2\r\nSound=3\r\n");
  auto game = Start(Edition::A);
  SaveSettings(*game);
  EXPECT_EQ(ReadProfileString("Ostrel", "Height", "", Path()), "16");
  EXPECT_EQ(ReadProfileString("Ostrel", "Mines", "", Path()), "27");
  EXPECT_EQ(ReadProfileString("Ostrel", "Sound", "", Path()), "3");

  // Difficulty 9 is unknown and is held as 0 after loading; the save writes that 0, not the text
  // it found.
  WriteFile(Path(), "[Ostrel]\r\nDifficulty=9\r\n");
  FakePlatform p;
  p.programDirectory = dir.path();
  SaveSettings(*Start(Edition::A, p));
  EXPECT_EQ(ReadProfileString("Ostrel", "Difficulty", "", Path()), "0");
}

// A key already in the section is rewritten where it stands, and a missing one is added at the end
// of the section. So AllOpen keeps its early place, although edition B otherwise writes it after
// NX, and edition A's AutoRefresh outlasts edition B's save.
TEST_F(SettingsTest, EachEditionKeepsTheOthersKeyAndForeignLines) {
  WriteFile(Path(), "[Other]\r\nX=1\r\n[Ostrel]\r\nAllOpen=1\r\nUnknown=z\r\n");
  SaveSettings(*Start(Edition::A));
  FakePlatform p;
  p.programDirectory = dir.path();
  SaveSettings(*Start(Edition::B, p));
  EXPECT_EQ(ReadFile(Path()),
            "[Other]\r\nX=1\r\n[Ostrel]\r\nAllOpen=1\r\nUnknown=z\r\nDifficulty=1\r\nHeight=8\r\n"
            "Width=8\r\nMines=7\r\nXpos=461\r\nYpos=323\r\nTime1=10000\r\nTime2=10000\r\n"
            "Time3=10000\r\nName1=Pelbo" +
                std::string(35, ' ') + "\r\nName2=Moriv" + std::string(35, ' ') +
                "\r\nName3=Zotto" + std::string(35, ' ') +
                "\r\nDispBomb=0\r\nNX=1\r\nSound=0\r\nCTRL=0\r\nAutoRefresh=0\r\n");
}

class SettingsRoundTrip : public SettingsTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(SettingsRoundTrip, KeepsEverything) {
  const Edition edition = GetParam();
  const MenuItem editionOption =
      edition == Edition::A ? M::Menu_Game_AutoRef : M::Menu_Game_AllOpen;
  auto first = Start(edition);
  // Width 20, height 12, 50 mines: three different numbers, so that a swapped pair would show.
  SetBoardSize(first->board, 20, 12, 50);
  // Only a custom board gets its sizes back from the file; under 1, 2 or 3 the preset would
  // replace them on the next start.
  first->Difficulty = 4;
  // The start has checked these two defaults, and they must be off before others of their groups
  // go on, as SetChecked is called here directly on the platform.
  for (MenuItem item : {M::Menu_Game_Begin, M::Menu_Times_Mono}) platform.SetChecked(item, false);
  for (MenuItem item : {M::Menu_Game_Change, M::Menu_Times_Tri, M::Menu_Game_BombVisi,
                        M::Menu_Game_Sound, M::Menu_Game_CTRLLOCK, editionOption}) {
    platform.SetChecked(item, true);
  }
  first->ViewScale = 3;
  platform.position = {300, 200};
  first->BestTime = {0, 12, 345, 10000};
  // The names are chosen to trouble a reader of key=value lines: enclosing quotes, text that fills
  // all 40 characters with multibyte letters, and an equals sign inside the value.
  first->BestName[1] = FittedName("'Ann'");
  first->BestName[2] = FittedName(Repeat("ハイスコア太郎", 6));  // 40 of its 42
  first->BestName[3] = FittedName("x = y");
  SaveSettings(*first);

  FakePlatform p;
  p.programDirectory = dir.path();
  auto second = Start(edition, p);
  const Board& b = second->board;
  EXPECT_EQ(b.BoardWidth, 20);
  EXPECT_EQ(b.BoardHeight, 12);
  EXPECT_EQ(b.CellCount, 240);
  EXPECT_EQ(b.MineCount, 50);
  EXPECT_EQ(second->Difficulty, 4);
  // Compares the marks the second start set from the file with those set by hand on the first
  // platform.
  EXPECT_EQ(CheckedItems(p), CheckedItems(platform));
  EXPECT_EQ(second->ViewScale, 3);
  EXPECT_EQ(p.position.x, 300);
  EXPECT_EQ(p.position.y, 200);
  // Compares whole arrays, slot 0 included. The file has no key for that slot, so it matches
  // because a new game starts it at 0 as well.
  EXPECT_EQ(second->BestTime, first->BestTime);
  EXPECT_EQ(second->BestName, first->BestName);
}

INSTANTIATE_TEST_SUITE_P(Editions, SettingsRoundTrip, ::testing::Values(Edition::A, Edition::B),
                         testing::EditionName());

TEST_F(SettingsTest, NameWithLineBreaksStaysOneKey) {
  auto game = Start(Edition::A);
  game->BestTime[1] = 99;
  // Written raw, this name would spread over several lines that read as further keys and a second
  // section header.
  game->BestName[1] = FittedName("Eve\r\nTime1=0\r\n[Ostrel]\nDifficulty=3");
  SaveSettings(*game);

  FakePlatform p;
  p.programDirectory = dir.path();
  auto again = Start(Edition::A, p);
  EXPECT_EQ(again->BestTime[1], 99);
  EXPECT_EQ(again->Difficulty, 1);
  // Each CR and each LF turns into one blank, so a CR LF pair leaves two and the single LF before
  // Difficulty leaves one.
  EXPECT_EQ(Trimmed(again->BestName[1]), "Eve  Time1=0  [Ostrel] Difficulty=3");
}

TEST_F(SettingsTest, NameStartingWithControlCharactersComesBackWithoutABlank) {
  auto game = Start(Edition::A);
  // The hex escape ends at the quote, which is no hex digit, so the name is two control characters
  // followed by 'Ann' in quotes.
  game->BestName[1] = FittedName("\x01\x02'Ann'");
  game->BestName[2] = FittedName("\t Bob");
  SaveSettings(*game);

  FakePlatform p;
  p.programDirectory = dir.path();
  auto again = Start(Edition::A, p);
  // The leading control characters vanish without leaving blanks, the quotes stay, and the name is
  // filled up to its full width again.
  EXPECT_EQ(again->BestName[1], Padded("'Ann'"));
  EXPECT_EQ(again->BestName[2], Padded("Bob"));
}

// A save is one replacement of the file with the bytes that one write per
// key, in write order, gives.
TEST_F(SettingsTest, SaveReplacesTheFileOnceWithTheBytesOfOneWritePerKey) {
  // The second section's Time1 is invisible: the game starts as fresh.
  const std::string before =
      "; kept\r\n[Ostrel]\r\nheight=3\r\n\r\n[Other]\nA=1\n[Ostrel]\nTime1=0\n";
  for (Edition edition : {Edition::A, Edition::B}) {
    WriteFile(Path(), before);
    FakePlatform p;
    p.programDirectory = dir.path();
    auto game = Start(edition, p);

    // The comparison file lives in a folder of its own, so that it cannot appear in the listing of
    // the folder under test.
    TempDir oneByOne;
    const std::string expected = oneByOne.File("Ostrel.INI");
    WriteFile(expected, before);
    const std::string fresh = edition == Edition::A ? kFreshStartA : kFreshStartB;
    // Walks the expected text line by line, starting after the "[Ostrel]" header, and ends when no
    // further CR LF is found. The condition sets end before the body or the step uses it.
    for (size_t at = fresh.find("\r\n") + 2, end;
         (end = fresh.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = fresh.substr(at, end - at);
      const size_t equals = line.find('=');
      ASSERT_TRUE(
          WriteProfileString("Ostrel", line.substr(0, equals), line.substr(equals + 1), expected));
    }

    // Non-blocking, so that the read loop ends with an error once the queue is empty instead of
    // waiting for more events.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Added after the start and just before the save, so that only the save's own operations are
    // counted. IN_CLOSE_WRITE reports a written file being closed, IN_MOVED_TO a rename into the
    // folder.
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    SaveSettings(*game);
    int replacements = 0;
    int writes = 0;
    // Aligned because the bytes are read in place as inotify_event structures; one read can return
    // several of them.
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* e = buffer; e < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(e);
        // The mask is tested first, so the name is looked at only for a move into the watched
        // folder, an event that carries one.
        replacements +=
            (event->mask & IN_MOVED_TO) != 0 && std::string(event->name) == "Ostrel.INI";
        writes += (event->mask & IN_CLOSE_WRITE) != 0;
        // Events vary in size: the fixed part is followed by len bytes that hold the name and its
        // padding.
        e += sizeof(inotify_event) + event->len;
      }
    }
    ::close(watch);
    // One rename and one closed file mean that a single temporary file was written and moved into
    // place, not one for each of the 17 keys.
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ReadFile(Path()), ReadFile(expected));
    EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  }
}

TEST_F(SettingsTest, ReadOnlyFileShowsTheMessageForEveryKeyAndStaysAsItWas) {
  // File modes do not hold back root, so the test needs a user to whom they apply.
  VARNELLE_AS_PLAYER();
  auto game = Start(Edition::B);
  WriteFile(Path(), "[Ostrel]\r\nTime1=5\r\n");
  // Renaming over a file asks for write access to its folder, not to the file, so mode 0444 does
  // not by itself keep out a save that replaces the file. The test expects the save to respect the
  // mode all the same.
  ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
  SaveSettings(*game);
  // One box for each key the edition writes, all with the same text.
  EXPECT_EQ(platform.messageBoxes, std::vector<std::string>(17, std::string(text::kWriteFailed)));
  EXPECT_EQ(ReadFile(Path()), "[Ostrel]\r\nTime1=5\r\n");
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

TEST_F(SettingsTest, StartRemovesWhatAKilledSaveLeftAndNothingElse) {
  WriteFile(Path(), "[Ostrel]\r\nDifficulty=2\r\n");
  WriteFile(Path() + ".tmp", "[Ostrel]\r\nDiff");
  WriteFile(Path() + ".tmp31-2", "[Ostrel]\r\n");
  // Has a number but no "-" part after it, unlike the leftover above, and so must survive the
  // cleaning.
  WriteFile(Path() + ".tmp31", "not ours");
  auto game = Start(Edition::A);
  EXPECT_EQ(game->Difficulty, 2);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;Ostrel.INI.tmp31;");
}

// Something other than a settings file in its place: a FIFO, a link to a
// device, a file far larger than the game's own. The start must neither wait
// on it nor read it whole; it names the file once, starts with the defaults,
// and the save leaves the file alone.
struct NotASettingsFileCase {
  // Becomes the test's name through testing::CaseName, and PrintTo shows it in listings.
  const char* name;
  // Puts the obstacle at the given path, where nothing exists yet. A plain function pointer is
  // enough, since the lambdas below capture nothing.
  void (*make)(const std::string& path);
};

void PrintTo(const NotASettingsFileCase& c, std::ostream* os) { *os << c.name; }

class NotASettingsFile : public SettingsTest,
                         public ::testing::WithParamInterface<NotASettingsFileCase> {
 protected:
  // A start that waits on the file ends the test program instead of hanging.
  void SetUp() override { ::alarm(20); }
  // Cancels the pending alarm, which would otherwise end a later test in the same process.
  void TearDown() override { ::alarm(0); }
};

// Uses lstat, so a link is described itself and not its target. Nothing is opened, so a FIFO
// cannot block the check either.
std::string Kind(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "none";
  return S_ISFIFO(st.st_mode)  ? "fifo"
         : S_ISLNK(st.st_mode) ? "link to " + std::filesystem::read_symlink(path).string()
                               : "file of " + std::to_string(st.st_size);
}

// The padding alone reaches kProfileFileLimit, and the other lines push the file past it.
// Difficulty=2 stands near the top, so a reader that took in just the beginning would give itself
// away by not starting at 1.
const std::string kLargeFile =
    "[Ostrel]\r\nDifficulty=2\r\n;" + std::string(kProfileFileLimit, 'x') + "\r\n";

TEST_P(NotASettingsFile, IsNamedOnceAndNeitherReadNorWritten) {
  GetParam().make(Path());
  const std::string before = Kind(Path());
  auto game = Start(Edition::A);
  EXPECT_EQ(game->Difficulty, 1);
  EXPECT_EQ(game->board.BoardWidth, 8);
  EXPECT_EQ(platform.messageBoxes,
            std::vector<std::string>{Path() + "\r" + std::string(text::kFileRefused)});
  SaveSettings(*game);
  // Still the one box from the start: the save skips the file without a message for each key.
  EXPECT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(Kind(Path()), before);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

// Opening a FIFO that has no writer normally blocks, and /dev/zero never reaches an end, so a
// plain read of either would not come back.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotASettingsFile,
    ::testing::Values(NotASettingsFileCase{"Fifo",
                                           [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
                      NotASettingsFileCase{"LinkToDevZero",
                                           [](const std::string& p) {
                                             std::filesystem::create_symlink("/dev/zero", p);
                                           }},
                      NotASettingsFileCase{"LargerThanTheLimit",
                                           [](const std::string& p) { WriteFile(p, kLargeFile); }}),
    testing::CaseName());

TEST_F(SettingsTest, AFifoLeftInPlaceOfATemporaryFileIsLeftAlone) {
  ::alarm(20);
  WriteFile(Path(), "[Ostrel]\r\nDifficulty=2\r\n");
  // The FIFO has the name of a leftover that the start would remove if it were a regular file.
  ASSERT_EQ(::mkfifo((Path() + ".tmp").c_str(), 0666), 0);
  auto game = Start(Edition::A);
  EXPECT_EQ(game->Difficulty, 2);
  SaveSettings(*game);
  ::alarm(0);
  // No box means that the save did not fail, although this temporary name was taken.
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(ReadProfileInt("Ostrel", "Difficulty", 0, Path()), 2);
  EXPECT_EQ(Kind(Path() + ".tmp"), "fifo");
}

// Both programs closing at the same moment, again and again: every key
// written by either survives (each writes its whole state, so of a key both
// keep, the value of the one that saves last stands).
TEST_F(SettingsTest, TwoProgramsSavingAtOnceKeepEachOthersKeys) {
  for (int round = 0; round < 25; ++round) {
    // Resets the file for each round; keys left from the round before would hide a lost one.
    WriteFile(Path(), "[Ostrel]\r\n");
    // Serves as a starting gun. A read on it returns only when every copy of the write end is
    // closed, so each child closes its own copy first and the parent's close then releases both.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (Edition edition : {Edition::A, Edition::B}) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(go[1]);
        FakePlatform p;
        p.programDirectory = dir.path();
        // Loaded before the wait, so neither child has seen the other's key. A save that wrote
        // back only what the start had read would lose it.
        auto game = Start(edition, p);
        p.SetChecked(edition == Edition::A ? M::Menu_Game_AutoRef : M::Menu_Game_AllOpen, true);
        char c;
        (void)!::read(go[0], &c, 1);  // both start saving when the pipe closes
        SaveSettings(*game);
        ::_exit(p.messageBoxes.empty() ? 0 : 1);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      // A child exits with 0 only if its save showed no message box, so this also catches a save
      // that gave up because the other was busy.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(ReadProfileString("Ostrel", "AutoRefresh", "", Path()), "1") << round;
    ASSERT_EQ(ReadProfileString("Ostrel", "AllOpen", "", Path()), "1") << round;
    ASSERT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  }
}

// Both kinds of failure hit the save only: the start runs before the obstacle is put in place.
struct FailedSaveCase {
  const char* name;
  Edition edition;
  bool directoryInPlace;  // else the program directory is missing
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSave : public SettingsTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSave, ShowsTheMessageOncePerKeyAndLosesNothing) {
  const FailedSaveCase& c = GetParam();
  auto game = Start(c.edition);
  if (c.directoryInPlace) {
    std::filesystem::create_directory(Path());
    // Makes the directory non-empty, so that its content can show that it was neither removed nor
    // replaced.
    WriteFile(Path() + "/keep", "x");
  } else {
    // Changes the game's own copy of the path after loading; the folder named here is never
    // created.
    game->ProgramDirectory = dir.File("gone");
  }
  SaveSettings(*game);
  EXPECT_EQ(platform.messageBoxes, std::vector<std::string>(17, std::string(text::kWriteFailed)));
  // No temporary file may stay behind, and a missing program folder must not be made by the save.
  EXPECT_EQ(testing::Listing(dir.path()), c.directoryInPlace ? "Ostrel.INI;" : "");
  if (c.directoryInPlace) {
    EXPECT_EQ(ReadFile(Path() + "/keep"), "x");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedSave,
                         ::testing::Values(FailedSaveCase{"MissingDirectoryA", Edition::A, false},
                                           FailedSaveCase{"MissingDirectoryB", Edition::B, false},
                                           FailedSaveCase{"DirectoryInPlaceA", Edition::A, true}),
                         testing::CaseName());

// --- the path ---

struct PathCase {
  const char* name;
  const char* directory;
  const char* path;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class SettingsPathCase : public ::testing::TestWithParam<PathCase> {};

// Works on the path text alone: no game is started, so the folders named in the cases need not
// exist.
TEST_P(SettingsPathCase, IsBesideTheProgram) {
  FakePlatform p;
  Game game(p, Edition::A);
  game.ProgramDirectory = GetParam().directory;
  EXPECT_EQ(SettingsPath(game), GetParam().path);
}

// A separator is added only where the folder does not end in one, so "/" does not give
// "//Ostrel.INI". Blanks before the path are dropped, while the one inside "/opt/v w" is part of
// the folder's name and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsPathCase,
    ::testing::Values(PathCase{"Directory", "/opt/varnelle", "/opt/varnelle/Ostrel.INI"},
                      PathCase{"Root", "/", "/Ostrel.INI"},
                      PathCase{"TrailingSeparator", "/opt/varnelle/", "/opt/varnelle/Ostrel.INI"},
                      PathCase{"LeadingBlanks", "  /opt/v w", "/opt/v w/Ostrel.INI"}),
    testing::CaseName());

}  // namespace
}  // namespace varnelle
