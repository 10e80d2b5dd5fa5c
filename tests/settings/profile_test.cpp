#include "settings/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/settings/temp_dir.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr const char* kSection = "Ostrel";

// --- reading ---

struct ReadCase {
  const char* name;
  std::string file;
  const char* key;
  std::string text;  // ReadProfileString with default "dflt"
  int16_t number;    // ReadProfileInt with default -77
};

// Test names in listings show the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesValueOrDefault) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, c.file);
  EXPECT_EQ(ReadProfileString(kSection, c.key, "dflt", path), c.text);
  EXPECT_EQ(ReadProfileInt(kSection, c.key, -77, path), c.number);
}

const std::string k77(77, 'a');
const std::string k78(78, 'a');
const std::string k79(79, 'a');
const std::string k80(80, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"MissingKey", "[Ostrel]\r\nOther=1\r\n", "Height", "dflt", -77},
        ReadCase{"MissingSection", "[Other]\r\nHeight=3\r\n", "Height", "dflt", -77},
        ReadCase{"KeyWithoutEquals", "[Ostrel]\r\nHeight\r\n", "Height", "dflt", -77},
        ReadCase{"EmptyValue", "[Ostrel]\r\nHeight=\r\n", "Height", "", 0},
        ReadCase{"BlanksAroundNamesAndValue", "[ Ostrel ]\r\n  Height  =  4 2  \r\n", "Height",
                 "4 2", 4},
        ReadCase{"NamesIgnoreCase", "[OSTREL]\r\nhEiGhT=3\r\n", "Height", "3", 3},
        ReadCase{"PlusSign", "[Ostrel]\r\nH=+7\r\n", "H", "+7", 7},
        ReadCase{"MinusSign", "[Ostrel]\r\nH=-5\r\n", "H", "-5", -5},
        ReadCase{"TrailingLetters", "[Ostrel]\r\nH=12abc\r\n", "H", "12abc", 12},
        ReadCase{"DecimalFraction", "[Ostrel]\r\nH=100.467\r\n", "H", "100.467", 100},
        ReadCase{"NoDigits", "[Ostrel]\r\nH=abc\r\n", "H", "abc", 0},
        ReadCase{"BlankAfterSign", "[Ostrel]\r\nH=- 5\r\n", "H", "- 5", 0},
        ReadCase{"DoubleSign", "[Ostrel]\r\nH=--5\r\n", "H", "--5", 0},
        ReadCase{"AboveSixteenBits", "[Ostrel]\r\nH=40000\r\n", "H", "40000", 32767},
        ReadCase{"BelowSixteenBits", "[Ostrel]\r\nH=-40000\r\n", "H", "-40000", -32768},
        ReadCase{"BeyondSixtyFourBits", "[Ostrel]\r\nH=123456789012345678901234\r\n", "H",
                 "123456789012345678901234", 32767},
        ReadCase{"QuotesRemoved", "[Ostrel]\r\nN=' Ann '\r\n", "N", " Ann ", 0},
        ReadCase{"UnmatchedQuoteKept", "[Ostrel]\r\nN=\"Ann'\r\n", "N", "\"Ann'", 0},
        ReadCase{"FirstKeyWins", "[Ostrel]\r\nH=1\r\nH=2\r\n", "H", "1", 1},
        ReadCase{"FirstSectionWins", "[Ostrel]\r\nA=1\r\n[Ostrel]\r\nH=2\r\n", "H", "dflt", -77},
        ReadCase{"CommentIsNoKey", "[Ostrel]\r\n;H=4\r\n", "H", "dflt", -77},
        ReadCase{"OtherSectionsKeyInvisible", "[Ostrel]\r\nA=1\r\n[Else]\r\nH=4\r\n", "H", "dflt",
                 -77},
        ReadCase{"LoneCarriageReturns", "[Ostrel]\rA=1\rH=6\r", "H", "6", 6},
        ReadCase{"LineFeeds", "[Ostrel]\nA=1\nH=6", "H", "6", 6},
        ReadCase{"ByteOrderMarkSkipped", "\xEF\xBB\xBF[Ostrel]\r\nH=3\r\n", "H", "3", 3},
        ReadCase{"EightyBytesKept", "[Ostrel]\r\nN=" + k80 + "\r\n", "N", k80, 0},
        ReadCase{"CutAtEightyBytes", "[Ostrel]\r\nN=" + k80 + "b\r\n", "N", k80, 0},
        ReadCase{"CharacterEndingAtEightyKept", "[Ostrel]\r\nN=" + k77 + "あ\r\n", "N", k77 + "あ",
                 0},
        ReadCase{"CharacterCrossingEightyDropped", "[Ostrel]\r\nN=" + k78 + "あ\r\n", "N", k78, 0},
        ReadCase{"CharacterStartingAtEightyDropped", "[Ostrel]\r\nN=" + k79 + "あい\r\n", "N", k79,
                 0}),
    testing::CaseName());

TEST(ProfileReadFile, MissingFileOrDirectoryGivesDefaults) {
  TempDir dir;
  for (const std::string& path : {dir.File("none.ini"), dir.File("none/none.ini"), dir.path()}) {
    EXPECT_EQ(ReadProfileString(kSection, "Height", "dflt", path), "dflt") << path;
    EXPECT_EQ(ReadProfileInt(kSection, "Height", 70000, path), 32767) << path;
  }
}

// --- writing ---

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // no file when empty
  const char* key;
  std::string value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeysLine) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  if (c.before) WriteFile(path, *c.before);
  ASSERT_TRUE(WriteProfileString(kSection, c.key, c.value, path));
  EXPECT_EQ(ReadFile(path), c.after);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");  // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"CreatesFile", std::nullopt, "Height", "16", "[Ostrel]\r\nHeight=16\r\n"},
        WriteCase{"ReplacesInPlace", "[Ostrel]\r\nHeight=8\r\nWidth=8\r\n", "Height", "16",
                  "[Ostrel]\r\nHeight=16\r\nWidth=8\r\n"},
        WriteCase{"KeepsSpellingOfNames", "[ostrel]\r\n  HEIGHT = 8 \r\n", "Height", "5",
                  "[ostrel]\r\nHEIGHT=5\r\n"},
        WriteCase{"GivesKeyWithoutEqualsAValue", "[Ostrel]\r\nHeight\r\n", "Height", "5",
                  "[Ostrel]\r\nHeight=5\r\n"},
        WriteCase{"ReplacesOnlyTheFirstOfTwins", "[Ostrel]\r\nH=1\r\nH=2\r\n", "H", "9",
                  "[Ostrel]\r\nH=9\r\nH=2\r\n"},
        WriteCase{"AppendsAfterSectionsLastNonBlankLine",
                  "[Ostrel]\r\nA=1\r\n;note\r\n\r\n \r\n[Other]\r\nB=2\r\n", "C", "3",
                  "[Ostrel]\r\nA=1\r\n;note\r\nC=3\r\n\r\n \r\n[Other]\r\nB=2\r\n"},
        WriteCase{"AppendsToEmptySection", "[Ostrel]\r\n\r\n[Other]\r\n", "C", "3",
                  "[Ostrel]\r\nC=3\r\n\r\n[Other]\r\n"},
        WriteCase{"AppendsToFirstOfTwinSections", "[Ostrel]\r\nA=1\r\n[Ostrel]\r\nC=0\r\n", "C",
                  "3", "[Ostrel]\r\nA=1\r\nC=3\r\n[Ostrel]\r\nC=0\r\n"},
        WriteCase{"AppendsAfterLastLineWithoutEnd", "[Ostrel]\r\nA=1", "C", "3",
                  "[Ostrel]\r\nA=1\r\nC=3\r\n"},
        WriteCase{"CreatesSectionAtEnd", "[Other]\r\nB=2\r\n\r\n", "C", "3",
                  "[Other]\r\nB=2\r\n\r\n[Ostrel]\r\nC=3\r\n"},
        WriteCase{"CreatesSectionAfterLastLineWithoutEnd", "[Other]\nB=2", "C", "3",
                  "[Other]\nB=2\r\n[Ostrel]\r\nC=3\r\n"},
        WriteCase{"KeepsOtherKeysAndLineFeeds", "; mine\n[Ostrel]\nAllOpen=1\nHeight=8\nx y\n",
                  "Height", "9", "; mine\n[Ostrel]\nAllOpen=1\nHeight=9\nx y\n"},
        WriteCase{"KeepsLoneCarriageReturns", "[Ostrel]\rHeight=8\r", "Width", "5",
                  "[Ostrel]\rHeight=8\rWidth=5\r\n"},
        WriteCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[Ostrel]\r\nHeight=8\r\n", "Height", "5",
                  "\xEF\xBB\xBF[Ostrel]\r\nHeight=5\r\n"},
        WriteCase{"KeepsByteOrderMarkOfEmptyFile", "\xEF\xBB\xBF", "H", "5",
                  "\xEF\xBB\xBF[Ostrel]\r\nH=5\r\n"},
        WriteCase{"KeepsTrailingBlanksOfValue", std::nullopt, "Name1", "Ann  ",
                  "[Ostrel]\r\nName1=Ann  \r\n"},
        WriteCase{"BlanksControlCharacters", "[Ostrel]\r\nName1=x\r\n", "Name1", "a\r\n[X]\tb\x7F",
                  "[Ostrel]\r\nName1=a  [X] b \r\n"},
        WriteCase{"QuotesAQuotedValue", std::nullopt, "Name1", "'Ann' ",
                  "[Ostrel]\r\nName1=\"'Ann' \"\r\n"}),
    testing::CaseName());

TEST(ProfileWriteRoundTrip, ValuesReadBackAsWritten) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  for (const std::string value : {"'Ann'", "\"Bob\"", "=a=b=", "[x]", ";no", "ハイスコア"}) {
    ASSERT_TRUE(WriteProfileString(kSection, "Name1", value, path));
    EXPECT_EQ(ReadProfileString(kSection, "Name1", "", path), value);
  }
}

TEST(ProfileWriteFile, KeepsThePermissionsOfTheFile) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteProfileString(kSection, "H", "1", path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ProfileWriteFile, WritesThroughASymbolicLink) {
  TempDir dir;
  const std::string target = dir.File("real.ini");
  WriteFile(target, "[Ostrel]\r\n");
  std::filesystem::create_symlink(target, dir.File("Ostrel.INI"));
  ASSERT_TRUE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_EQ(ReadFile(target), "[Ostrel]\r\nH=1\r\n");
}

TEST(ProfileWriteFile, FailsInAMissingDirectory) {
  TempDir dir;
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("gone/Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "");
}

TEST(ProfileWriteFile, FailsOnADirectoryInPlaceOfTheFileAndLeavesItAlone) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("Ostrel.INI"));
  WriteFile(dir.File("Ostrel.INI/keep"), "x");
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  EXPECT_EQ(ReadFile(dir.File("Ostrel.INI/keep")), "x");
}

TEST(ProfileWriteFile, FailsOnAnUnreadableFileWithoutReplacingIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not block root";
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nTime1=5\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", path));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nTime1=5\r\n");
}

}  // namespace
}  // namespace varnelle
