/*
 * These tests drive the profile reader and writer through real files in temporary folders and
 * compare whole file contents, so a change to an unrelated byte shows up. Table-driven suites
 * cover parsing, single writes and batched writes; in the batch suite, the same writes made one by
 * one supply the expected bytes. The later tests cover what surrounds a save: permissions,
 * symbolic links, leftover temporary files and the lock on the file. Helper classes there stand
 * for other programs, either by holding the lock inside this process or by forking children that
 * save until they are killed. Those tests depend on order: reports are collected before the file
 * is read, and children are reaped before the final checks.
 */
#include "settings/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/settings/temp_dir.h"
#include "tests/settings/unprivileged.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using namespace std::string_literals;

// Spelled this way in the calls, while some files use "[OSTREL]" or "[ostrel]", so those cases
// also show that section names ignore case.
constexpr const char* kSection = "Ostrel";

// --- reading ---

struct ReadCase {
  const char* name;
  // Written to disk byte for byte. A case with an embedded NUL uses the s suffix on its literal,
  // since a plain literal would end at the NUL.
  std::string file;
  const char* key;
  std::string text;  // ReadProfileString with default "dflt"
  // The default -77 differs from 0 so that two outcomes stay apart: a key that is missing or empty
  // gives -77, while a text without leading digits, such as "abc", gives 0.
  int16_t number;    // ReadProfileInt with default -77
  // Last, with an initializer, so that a row names a section only when it asks for an unusual one,
  // such as "X]Y".
  const char* section = kSection;
};

// Test names in listings show the case, not its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; it exists so that the ordinary and the damaged files run through the
// same test body.
class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

// Both readers get the same file, so each row fixes the text and the number derived from it
// together. For "H=12abc" the text stays "12abc" and the number is 12.
TEST_P(ProfileRead, GivesValueOrDefault) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, c.file);
  EXPECT_EQ(ReadProfileString(c.section, c.key, "dflt", path), c.text);
  EXPECT_EQ(ReadProfileInt(c.section, c.key, -77, path), c.number);
}

// Needed for characters of several bytes, which the std::string(n, char) constructor cannot
// repeat. With n at 0 the result is empty.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Fillers for the limit of 80 units on a value. ASCII letters and half-width katakana count one;
// the kana, kanji, accented letters, emoji and stray bytes used below count two. A character that
// would cross the limit is dropped whole: after 78 letters "あ" ends at 80 and stays, after 79 it
// would end at 81 and goes. After 77 letters one emoji ends at 79, and a second would end at 81.
const std::string k77(77, 'a');
const std::string k78(78, 'a');
const std::string k79(79, 'a');
const std::string k80(80, 'a');

// Numbers are read from the front of the value and stop at the first character that does not fit:
// "4 2" gives 4 and "100.467" gives 100. Results are clamped to sixteen bits, not wrapped, so
// 40000 becomes 32767, and even a number beyond 64 bits ends there. Of repeated keys or sections
// the first counts, and a key found only in a second section of the same name is not seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"MissingKey", "[Ostrel]\r\nOther=1\r\n", "Height", "dflt", -77},
        ReadCase{"MissingSection", "[Other]\r\nHeight=3\r\n", "Height", "dflt", -77},
        ReadCase{"KeyWithoutEquals", "[Ostrel]\r\nHeight\r\n", "Height", "dflt", -77},
        ReadCase{"EmptyValue", "[Ostrel]\r\nHeight=\r\n", "Height", "", -77},
        ReadCase{"BlankValue", "[Ostrel]\r\nHeight=  \r\n", "Height", "", -77},
        ReadCase{"EmptyQuotedValue", "[Ostrel]\r\nHeight=\"\"\r\n", "Height", "", -77},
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
        ReadCase{"EightyUnitsKept", "[Ostrel]\r\nN=" + k80 + "\r\n", "N", k80, 0},
        ReadCase{"CutAtEightyUnits", "[Ostrel]\r\nN=" + k80 + "b\r\n", "N", k80, 0},
        ReadCase{"FortyWideCharactersKept", "[Ostrel]\r\nN=" + Repeat("あ", 40) + "\r\n", "N",
                 Repeat("あ", 40), 0},
        ReadCase{"FortyFirstWideCharacterDropped", "[Ostrel]\r\nN=" + Repeat("漢", 41) + "\r\n",
                 "N", Repeat("漢", 40), 0},
        ReadCase{"WideCharacterEndingAtEightyKept", "[Ostrel]\r\nN=" + k78 + "あ\r\n", "N",
                 k78 + "あ", 0},
        ReadCase{"WideCharacterCrossingEightyDropped", "[Ostrel]\r\nN=" + k79 + "あ\r\n", "N", k79,
                 0},
        ReadCase{"HalfWidthKatakanaCountsOne", "[Ostrel]\r\nN=" + Repeat("ｱ", 81) + "\r\n", "N",
                 Repeat("ｱ", 80), 0},
        ReadCase{"AccentedLettersCountTwo", "[Ostrel]\r\nN=" + Repeat("é", 41) + "\r\n", "N",
                 Repeat("é", 40), 0},
        ReadCase{"FourByteCharacterCountsTwo", "[Ostrel]\r\nN=" + k77 + "😀😀\r\n", "N", k77 + "😀",
                 0},
        ReadCase{"StrayBytesCountTwoEach", "[Ostrel]\r\nN=" + k78 + "\x80\xFF\r\n", "N",
                 k78 + "\x80", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Damaged files, read as the platform reads them.
INSTANTIATE_TEST_SUITE_P(
    Damaged, ProfileRead,
    ::testing::Values(
        ReadCase{"HeaderNamesSectionToLastBracket", "[X]Y]\r\nH=1\r\n", "H", "1", 1, "X]Y"},
        ReadCase{"HeaderNotCutAtFirstBracket", "[X]Y]\r\nH=1\r\n", "H", "dflt", -77, "X"},
        ReadCase{"EmptyHeaderKeepsTheSectionBefore", "[Ostrel]\r\nA=1\r\n[]\r\nH=2\r\n", "H", "2",
                 2},
        ReadCase{"BlankHeaderKeepsTheSectionBefore", "[Ostrel]\r\n[ ]\r\nH=2\r\n", "H", "2", 2},
        ReadCase{"EmptyHeaderOpensNoSection", "[]\r\nH=2\r\n", "H", "dflt", -77, ""},
        ReadCase{"HeaderWithoutBracketIsNoHeader", "[Ostrel]\r\n[Other\r\nH=3\r\n", "H", "3", 3},
        ReadCase{"HeaderWithoutBracketIsAKey", "[Ostrel]\r\n[Other=4\r\n", "[Other", "4", 4},
        ReadCase{"NulEndsTheValue", "[Ostrel]\r\nH=5\0junk\r\n"s, "H", "5", 5},
        ReadCase{"NulEndsTheKeyName", "[Ostrel]\r\nH\0x=5\r\n"s, "H", "5", 5},
        ReadCase{"NulEndsTheSectionName", "[Ostrel\0x]\r\nH=1\r\n"s, "H", "1", 1},
        ReadCase{"NulLineIsNoSection", "[Ostrel]\r\n\0[Else]\r\nH=1\r\n"s, "H", "1", 1},
        ReadCase{"CtrlZBeforeTheKeyNameTrimmed", "[Ostrel]\r\n\x1AH=3\r\n", "H", "3", 3},
        ReadCase{"CtrlZAfterTheKeyNameTrimmed", "[Ostrel]\r\nH\x1A =3\r\n", "H", "3", 3},
        ReadCase{"CtrlZAroundTheSectionNameTrimmed", "[\x1AOstrel\x1A]\r\nH=3\r\n", "H", "3", 3},
        ReadCase{"TrailingCtrlZTrimmed", "[Ostrel]\r\nH=6\x1A", "H", "6", 6},
        ReadCase{"CtrlZsAfterTheLastLineTrimmed", "[Ostrel]\r\nH=6\r\n\x1A\x1A", "H", "6", 6},
        ReadCase{"InnerCtrlZKept",
                 "[Ostrel]\r\nN=a\x1A\x1A"
                 "b\r\n",
                 "N",
                 "a\x1A\x1A"
                 "b",
                 0}),
    testing::CaseName());

// A file that cannot be read is treated like one without the key; the readers have no separate
// error result.
TEST(ProfileReadFile, MissingFileOrDirectoryGivesDefaults) {
  TempDir dir;
  // The three paths fail in different ways: no file, no parent folder, and a folder where a file
  // is expected.
  for (const std::string& path : {dir.File("none.ini"), dir.File("none/none.ini"), dir.path()}) {
    EXPECT_EQ(ReadProfileString(kSection, "Height", "dflt", path), "dflt") << path;
    // The default is clamped as well: 70000 does not fit in sixteen bits and comes back as 32767.
    EXPECT_EQ(ReadProfileInt(kSection, "Height", 70000, path), 32767) << path;
  }
}

// --- writing ---

struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // no file when empty
  const char* key;
  std::string value;
  // The complete file, so line ends, comments and neighbouring keys are checked along with the
  // changed line.
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// Checks both the returned success and the bytes on disk. The folder starts empty, so its listing
// also reveals anything else the save leaves there.
TEST_P(ProfileWrite, ChangesOnlyTheKeysLine) {
  const WriteCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  // An absent value means no file at all, which differs from an empty string: that would create a
  // file of zero bytes.
  if (c.before) WriteFile(path, *c.before);
  ASSERT_TRUE(WriteProfileString(kSection, c.key, c.value, path));
  EXPECT_EQ(ReadFile(path), c.after);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");  // no temporary file left behind
}

// A replaced line keeps the file's spelling of the key and its own line end but loses the blanks
// around the name, so "  HEIGHT = 8 " becomes "HEIGHT=5". A new line ends in CR LF whatever the
// file uses, and goes after the section's last non-blank line; if that line had no end, it gets
// one first. Each control character becomes one blank, so "a\r\n[X]\tb\x7F" is stored as "a  [X] b
// ". A closing Ctrl-Z stays the last byte.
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
                  "[Ostrel]\r\nName1=\"'Ann' \"\r\n"},
        WriteCase{"AppendsAfterAnEmptyHeadersKeys", "[Ostrel]\r\nA=1\r\n[]\r\nB=2\r\n", "C", "3",
                  "[Ostrel]\r\nA=1\r\n[]\r\nB=2\r\nC=3\r\n"},
        WriteCase{"ReplacesAKeyCutByNul", "[Ostrel]\r\nH=1\0x\r\nW=2\0y\r\n"s, "H", "5",
                  "[Ostrel]\r\nH=5\r\nW=2\0y\r\n"s},
        WriteCase{"KeepsCtrlZAtTheEnd", "[Ostrel]\r\nA=1\x1A", "C", "3",
                  "[Ostrel]\r\nA=1\r\nC=3\r\n\x1A"},
        WriteCase{"AddsSectionBeforeCtrlZ", "[Other]\r\n\x1A", "C", "3",
                  "[Other]\r\n[Ostrel]\r\nC=3\r\n\x1A"},
        WriteCase{"AddsSectionAfterHeaderWithoutBracket", "[Ostrel\r\nC=1\r\n", "C", "3",
                  "[Ostrel\r\nC=1\r\n[Ostrel]\r\nC=3\r\n"},
        WriteCase{"WritesIntoAHeaderCutByNul", "[Ostrel\0x]\r\nA=1\r\n"s, "C", "3",
                  "[Ostrel\0x]\r\nA=1\r\nC=3\r\n"s},
        WriteCase{"ReplacesAKeyNameCutByNul", "[Ostrel]\r\nH\0x=1\r\n"s, "H", "5",
                  "[Ostrel]\r\nH=5\r\n"},
        WriteCase{"ReplacesAKeyWithCtrlZAroundItsName", "[Ostrel]\r\n\x1AH\x1A=1\r\n", "H", "5",
                  "[Ostrel]\r\nH=5\r\n"}),
    testing::CaseName());

// Values that resemble the file's own syntax must survive. The reader strips one matching pair of
// quotes, so a value that already has quotes is stored inside another pair; "=a=b=" works because
// the first equals sign alone separates key and value.
TEST(ProfileWriteRoundTrip, ValuesReadBackAsWritten) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  for (const std::string value : {"'Ann'", "\"Bob\"", "=a=b=", "[x]", ";no", "ハイスコア"}) {
    ASSERT_TRUE(WriteProfileString(kSection, "Name1", value, path));
    // The default is empty and no value in the list is, so a key that was not found cannot pass as
    // a match.
    EXPECT_EQ(ReadProfileString(kSection, "Name1", "", path), value);
  }
}

// A save puts a new file in the old one's place, so the mode has to be carried over explicitly;
// otherwise the new file would have the mode it was created with.
TEST(ProfileWriteFile, KeepsThePermissionsOfTheFile) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteProfileString(kSection, "H", "1", path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask removes the file type bits, which stat returns in the same field as the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave the
// target stale. The save therefore has to replace the file the link leads to.
TEST(ProfileWriteFile, WritesThroughASymbolicLink) {
  TempDir dir;
  const std::string target = dir.File("real.ini");
  WriteFile(target, "[Ostrel]\r\n");
  std::filesystem::create_symlink(target, dir.File("Ostrel.INI"));
  ASSERT_TRUE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_EQ(ReadFile(target), "[Ostrel]\r\nH=1\r\n");
}

// The writer creates a missing file but not a missing folder; the empty listing shows that it made
// neither.
TEST(ProfileWriteFile, FailsInAMissingDirectory) {
  TempDir dir;
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("gone/Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "");
}

TEST(ProfileWriteFile, FailsOnADirectoryInPlaceOfTheFileAndLeavesItAlone) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("Ostrel.INI"));
  // The file inside makes the folder non-empty and gives the test contents to compare after the
  // refused save.
  WriteFile(dir.File("Ostrel.INI/keep"), "x");
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  EXPECT_EQ(ReadFile(dir.File("Ostrel.INI/keep")), "x");
}

// Without reading the old text a save could not keep the other keys, so it must fail rather than
// write a file holding just the new one. The test needs ordinary rights, because root could read
// the file despite its mode.
TEST(ProfileWriteFile, FailsOnAnUnreadableFileWithoutReplacingIt) {
  VARNELLE_AS_PLAYER();
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nTime1=5\r\n");
  // Mode 0200 allows writing but not reading, so opening the file for writing alone would succeed.
  ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", path));
  // Reading is allowed again so that the test itself can look at the contents.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nTime1=5\r\n");
}

// --- read-only files ---

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  // A failed stat gives 0, which differs from the 0444 expected by the caller, so a vanished file
  // fails the comparison. The mask also keeps the set-id and sticky bits.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Shared by the run with ordinary rights and the run with whatever rights the tests have.
// Replacing a file by rename needs write permission on the folder, not on the file, so the system
// alone would not stop the save here; the writer has to look at the file's own bits. Contents,
// mode and listing together show that nothing was touched.
void ExpectReadOnlyFileRefused() {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nTime1=5\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The query and the save must agree, so that a caller who asks first gets the answer the save
  // will give.
  EXPECT_FALSE(WritableByPlayer(path));
  EXPECT_FALSE(WriteProfileString(kSection, "Time1", "1", path));
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nTime1=5\r\n");
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

TEST(ProfileWriteFile, RefusesAReadOnlyFileInAWritableFolder) {
  VARNELLE_AS_PLAYER();
  ExpectReadOnlyFileRefused();
}

// Root passes every access check; the file's own write bits still count.
TEST(ProfileWriteFile, RefusesAReadOnlyFileAlsoToRoot) { ExpectReadOnlyFileRefused(); }

// The permission that counts is the target's: the link stays in place, and the read-only file
// behind it is neither changed nor replaced.
TEST(ProfileWriteFile, RefusesAReadOnlyFileBehindALink) {
  VARNELLE_AS_PLAYER();
  TempDir dir;
  const std::string target = dir.File("real.ini");
  WriteFile(target, "[Ostrel]\r\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  std::filesystem::create_symlink("real.ini", dir.File("Ostrel.INI"));
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_EQ(ReadFile(target), "[Ostrel]\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;real.ini;");
}

// --- symbolic links ---

TEST(ProfileWriteFile, CreatesTheMissingFileALinkNames) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("conf"));
  // A relative link, through a second link: each is read from its own folder.
  std::filesystem::create_symlink("conf/step", dir.File("Ostrel.INI"));
  // Read from conf, where this link lies, "../real.ini" names a file in the test folder. Read from
  // the folder of the first link it would point outside, and the final checks would not find the
  // file.
  std::filesystem::create_symlink("../real.ini", dir.File("conf/step"));
  ASSERT_TRUE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("conf/step")));
  EXPECT_EQ(ReadFile(dir.File("real.ini")), "[Ostrel]\r\nH=1\r\n");
  // Reading through both links shows that the reader ends at the same file the writer created.
  EXPECT_EQ(ReadProfileInt(kSection, "H", 0, dir.File("Ostrel.INI")), 1);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;conf;real.ini;");
}

// Following links by hand must come to an end: here each link names the other, and no real file is
// ever reached. The save fails and both links remain.
TEST(ProfileWriteFile, FailsOnALinkLoopAndKeepsIt) {
  TempDir dir;
  std::filesystem::create_symlink("b", dir.File("Ostrel.INI"));
  std::filesystem::create_symlink("Ostrel.INI", dir.File("b"));
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;b;");
}

// The folder of the link is writable, but the one that would hold the new file is not. The save
// must fail there rather than put a plain file in the link's place.
TEST(ProfileWriteFile, FailsOnALinkIntoAFolderThePlayerCannotWrite) {
  VARNELLE_AS_PLAYER();
  TempDir dir;
  std::filesystem::create_directory(dir.File("locked"));
  // Mode 0555 still lets the listing below be read while no entry can be created.
  ASSERT_EQ(::chmod(dir.File("locked").c_str(), 0555), 0);
  std::filesystem::create_symlink("locked/real.ini", dir.File("Ostrel.INI"));
  EXPECT_FALSE(WriteProfileString(kSection, "H", "1", dir.File("Ostrel.INI")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.File("locked")), "");
  ::chmod(dir.File("locked").c_str(), 0755);
}

// --- one replacement for a whole save ---

struct BatchCase {
  const char* name;
  std::optional<std::string> before;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class ProfileBatch : public ::testing::TestWithParam<BatchCase> {};

// Keys new and old, twins, another section's key and a value written twice.
const std::vector<ProfileEntry> kBatch = {
    {"Difficulty", "2"}, {"Height", "16"}, {"NewKey", "a b "}, {"Name1", "'q'"},
    {"height", "17"},    {"Time1", "\t5"}, {"Other", "x"},     {"Difficulty", "3"}};

// The single writes act as the reference, so the cases hold no expected text. Order matters within
// the batch: "height" matches the earlier "Height" without regard to case, so 17 replaces 16, and
// the second "Difficulty" turns 2 into 3. The entry "Other" must go into the tested section even
// when another section already has that key.
TEST_P(ProfileBatch, GivesTheBytesOfTheSameWritesOneByOne) {
  TempDir one, batch;
  const std::string onePath = one.File("Ostrel.INI");
  const std::string batchPath = batch.File("Ostrel.INI");
  if (GetParam().before) {
    WriteFile(onePath, *GetParam().before);
    WriteFile(batchPath, *GetParam().before);
  }
  for (const ProfileEntry& e : kBatch) {
    ASSERT_TRUE(WriteProfileString(kSection, e.key, e.value, onePath));
  }
  // The whole batch goes in one call, against eight separate replacements of the other file.
  ASSERT_TRUE(WriteProfileStrings(kSection, kBatch, batchPath));
  EXPECT_EQ(ReadFile(batchPath), ReadFile(onePath));
  EXPECT_EQ(testing::Listing(batch.path()), "Ostrel.INI;");
}

// The files cover a missing section, mixed line ends, twins and damaged lines, because every entry
// after the first must find its place in text the batch itself has already changed.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileBatch,
    ::testing::Values(
        BatchCase{"NoFile", std::nullopt}, BatchCase{"EmptyFile", ""},
        BatchCase{"OtherSectionOnly", "[Else]\nOther=1"},
        BatchCase{"SavedFile", "[Ostrel]\r\nDifficulty=1\r\nHeight=8\r\nTime1=10000\r\n"},
        BatchCase{"BlankLinesAndComments", "\xEF\xBB\xBF; c\r\n[ostrel]\r\nheight=1\r\n;x\r\n\r\n"},
        BatchCase{"TwinSectionsAndLoneCarriageReturns",
                  "[Ostrel]\rA=1\r[Else]\rB=2\r[Ostrel]\rC=3"},
        BatchCase{"DamagedLines", "[Ostrel]\r\n[]\r\nH=1\0z\r\n[Ostrel\r\n\x1A"s}),
    [](const auto& info) { return std::string(info.param.name); });

// Two failures at different points: a folder in place of the file, and a folder that does not
// exist. Both listings must be unchanged, which also rules out a temporary file left behind.
TEST(ProfileBatchFile, FailureChangesNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("Ostrel.INI"));
  EXPECT_FALSE(WriteProfileStrings(kSection, kBatch, dir.File("Ostrel.INI")));
  EXPECT_FALSE(WriteProfileStrings(kSection, kBatch, dir.File("gone/Ostrel.INI")));
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  EXPECT_EQ(testing::Listing(dir.File("Ostrel.INI")), "");
}

// --- temporary files ---

TEST(ProfileStrays, AWriteRemovesOursAndNothingElse) {
  // Two name forms count as leftovers: the file name plus ".tmp", and that followed by digits, a
  // dash and digits.
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nH=1\r\n");
  WriteFile(path + ".tmp", "[Ostrel]\r\nH=half");  // a save killed halfway
  WriteFile(path + ".tmp4242-7", "[Ostrel]\r\n");  // an earlier version's
  // Each name misses the pattern in one way: no dash, letters for the first number, no second
  // number, another ending, or a letter after the second number.
  for (const char* foreign : {".tmp12", ".tmpx-1", ".tmp1-", ".bak", ".tmp4242-7x"}) {
    WriteFile(path + foreign, "mine");
  }
  // The name fits the pattern exactly, but a folder is not a leftover of a save and must stay.
  std::filesystem::create_directory(path + ".tmp5-6");
  ASSERT_TRUE(WriteProfileString(kSection, "H", "2", path));
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nH=2\r\n");
  EXPECT_EQ(testing::Listing(dir.path()),
            "Ostrel.INI;Ostrel.INI.bak;Ostrel.INI.tmp1-;Ostrel.INI.tmp12;Ostrel.INI.tmp4242-7x;"
            "Ostrel.INI.tmp5-6;Ostrel.INI.tmpx-1;");
}

// Whether the folder holds the file and nothing else but, at most, one
// temporary file of a save ("Ostrel.INI.tmp<pid>-<n>").
bool FileAndAtMostOneTemporaryFile(const std::string& listing) {
  const std::string file = "Ostrel.INI;";
  if (listing == file) return true;
  const std::string temp = "Ostrel.INI.tmp";
  // This relies on the listing being sorted, with the file ahead of its longer-named temporary.
  // The first comparison also guards the second: substr throws when its start lies past the end,
  // and a listing that begins with the file's entry is long enough. Two semicolons mean exactly
  // two entries.
  return listing.substr(0, file.size()) == file &&
         listing.substr(file.size(), temp.size()) == temp &&
         std::count(listing.begin(), listing.end(), ';') == 2 &&
         listing.find('-', file.size()) != std::string::npos;
}

// A save of another program, as it holds the lock on the file.
class HeldLock {
 public:
  // A lock from flock belongs to the open file, not to the process, so it also holds off code in
  // this same process that opens the path again. Reading rights are enough to take it. EXPECT is
  // used because the fatal ASSERT macros return from the function, which a constructor does not
  // allow.
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  // Closing the descriptor gives up the lock, so a test that ends early does not keep it.
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Release() {
    ::close(fd_);
    // Keeps the destructor from closing the same number again, which by then may belong to another
    // open file.
    fd_ = -1;
  }

 private:
  int fd_;
};

// While the lock is held, a file that looks like a leftover may be the one a running save is about
// to rename, so the cleanup must leave it. The lock is held by this very thread, so a cleanup that
// waited for it without limit would never return.
TEST(ProfileStrays, AreLeftAloneWhileASaveRuns) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\n");
  WriteFile(path + ".tmp77-1", "[Ostrel]\r\nH=");
  HeldLock save(path);
  RemoveStrayProfileFiles(path);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;Ostrel.INI.tmp77-1;");
  save.Release();
  RemoveStrayProfileFiles(path);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

// A writer killed at random moments of its saves: the file is always whole
// (the old or the new text), and at most one temporary file is left, which
// the next start removes.
TEST(ProfileStrays, AKilledSaveLeavesTheFileWholeAndAtMostOneTemporaryFile) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  // The 26 possible contents differ in one letter repeated 2000 times, so a truncated or mixed
  // file equals none of them.
  auto text = [](int i) {
    return "[Ostrel]\r\nName1=" + std::string(2000, static_cast<char>('a' + i % 26)) + "\r\n";
  };
  ASSERT_TRUE(WriteProfileString(kSection, "Name1", std::string(2000, 'a'), path));
  // The fixed seed repeats the delays, but where in a save each kill lands still depends on
  // scheduling.
  std::mt19937 random(12);
  int leftTemp = 0;
  for (int round = 0; round < 60; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed and so never returns into the test framework, where it
    // would run the remaining tests a second time.
    if (child == 0) {
      for (int i = 1;; ++i) {
        (void)WriteProfileString(kSection, "Name1", std::string(2000, 'a' + i % 26), path);
      }
    }
    // Between 0 and 2999 microseconds, so kills may fall before the first save, inside one or
    // between two. The child is reaped before the folder is examined, so nothing changes during
    // the checks.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string listing = testing::Listing(dir.path());
    ASSERT_TRUE(FileAndAtMostOneTemporaryFile(listing)) << listing;
    // Adds one for a round that left a temporary file. The total is printed but not checked, since
    // it depends on timing.
    leftTemp += listing != "Ostrel.INI;";
    const std::string now = ReadFile(path);
    bool whole = false;
    for (int i = 0; i < 26; ++i) whole = whole || now == text(i);
    ASSERT_TRUE(whole) << now.size();
    // Each round must start with the file alone; otherwise leftovers could add up and break the
    // limit of one.
    RemoveStrayProfileFiles(path);
    ASSERT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  }
  std::cout << leftTemp << " of 60 kills left the temporary file\n";
}

// --- saves of several programs ---

// Another program's save as it runs: it holds the lock, then replaces the
// file by its own text and lets go.
class OtherSave {
 public:
  explicit OtherSave(const std::string& path) : path_(path), lock_(path) {}
  // The rename comes before the release. A save that opened the path earlier and waits then gets
  // the lock on the replaced file, no longer the one at the path, so it must look at the path
  // again. Releasing first would let it read the old text.
  void Finish(const std::string& content) {
    WriteFile(path_ + ".tmp99-1", content);
    EXPECT_EQ(::rename((path_ + ".tmp99-1").c_str(), path_.c_str()), 0);
    lock_.Release();
  }

 private:
  std::string path_;
  HeldLock lock_;
};

TEST(ProfileLock, ASaveWaitsForTheOtherProgramsSaveAndKeepsItsKeys) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nHeight=8\r\n");
  OtherSave other(path);
  // Written by the thread and read only after join, which orders the two accesses.
  bool saved = false;
  std::thread save([&] { saved = WriteProfileStrings(kSection, {{{"Height", "9"}}}, path); });
  // Gives the thread time to reach the lock. The default waiting time of a save must be longer
  // than this for the test to succeed.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nHeight=8\r\n");  // still waiting
  other.Finish("[Ostrel]\r\nHeight=8\r\nAllOpen=1\r\n");
  save.join();
  EXPECT_TRUE(saved);
  // AllOpen appeared while the save was waiting. It survives only if the text is read after the
  // lock is obtained, not before.
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nHeight=9\r\nAllOpen=1\r\n");
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

// With a limit of 50 milliseconds the save gives up and reports failure instead of writing without
// the lock. The stalled save can then finish, and its text is the one that remains.
TEST(ProfileLock, ASaveThatCannotGetTheLockFailsAndLeavesTheStalledSaveWhole) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  WriteFile(path, "[Ostrel]\r\nHeight=8\r\n");
  OtherSave stalled(path);
  EXPECT_FALSE(
      WriteProfileStrings(kSection, {{{"Height", "9"}}}, path, std::chrono::milliseconds(50)));
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nHeight=8\r\n");
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
  stalled.Finish("[Ostrel]\r\nHeight=7\r\n");
  EXPECT_EQ(ReadFile(path), "[Ostrel]\r\nHeight=7\r\n");
}

// Three programs, each saving a key of its own over and over with a number
// that grows with every save, reporting each save that succeeded.
class SavingPrograms {
 public:
  explicit SavingPrograms(std::string path) : path_(std::move(path)) {
    for (int k = 0; k < kCount; ++k) Start(k);
  }
  // Also runs when a failed ASSERT leaves the test early; the children loop forever and would
  // otherwise outlive it.
  ~SavingPrograms() {
    for (int k = 0; k < kCount; ++k) Kill(k);
  }

  static constexpr int kCount = 3;
  static std::string Key(int k) { return "K" + std::to_string(k); }
  // A long value, so that the moments inside a save are many.
  static std::string Value(int k, uint32_t n) {
    // The leading number shows how recent a save is, and the letter shows whose it is. Program 1
    // writes "7:" and 3000 times "b" for its seventh number, so the whole value can be rebuilt
    // from key and number.
    return std::to_string(n) + ":" + std::string(3000, static_cast<char>('a' + k));
  }

  // SIGSTOP takes effect wherever the child happens to be, possibly with the lock held. The others
  // then run into their time limit and try again instead of hanging.
  void Signal(int k, int signal) { ::kill(pid_[k], signal); }
  void Kill(int k) {
    // 0 means never started and -1 already reaped. To ::kill both would mean a whole set of
    // processes, so they must not get that far.
    if (pid_[k] <= 0) return;
    ::kill(pid_[k], SIGKILL);
    ::waitpid(pid_[k], nullptr, 0);
    pid_[k] = -1;
    Drain();  // what it reported before it died
    ::close(reports_[k]);
    // Tells Drain to skip this slot, whose descriptor number may soon be used for something else.
    reports_[k] = -1;
  }
  // Kill collects the last reports first, so the new child continues from the highest number known
  // and its values do not go back below it.
  void Restart(int k) {
    Kill(k);
    Start(k);
  }
  // The highest number each program has reported as saved.
  const std::array<uint32_t, kCount>& Drain() {
    // The pipes do not block, so a read ends the loop when no report is waiting or the writer is
    // gone. Reports are four bytes, far below the size up to which pipe writes are atomic, so none
    // arrives split. The result refers to the member and changes with the next call.
    for (int k = 0; k < kCount; ++k) {
      uint32_t n = 0;
      while (reports_[k] >= 0 && ::read(reports_[k], &n, sizeof n) == sizeof n) {
        saved_[k] = std::max(saved_[k], n);
      }
    }
    return saved_;
  }

 private:
  void Start(int k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      // The child works on its own copy of the object from the moment of the fork. A save that
      // fails still uses up its number, so the reported numbers may have gaps but always grow.
      for (uint32_t n = saved_[k] + 1;; ++n) {
        const std::string key = Key(k), value = Value(k, n);  // the entry only views them
        const std::vector<ProfileEntry> entry = {{key, value}};
        if (WriteProfileStrings(kSection, entry, path_, std::chrono::milliseconds(30))) {
          // Reported only after the save succeeded. A child killed between the two leaves a newer
          // number in the file than the parent knows, never the reverse.
          if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(1);
        }
      }
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    pid_[k] = pid;
    // The parent keeps only the reading end. With its copy of the writing end closed, the pipe can
    // reach its end once the children are gone.
    reports_[k] = fds[0];
  }

  std::string path_;
  std::array<pid_t, kCount> pid_{};
  std::array<int, kCount> reports_{-1, -1, -1};
  // Kept across restarts, so a save reported by an earlier child must still be found, or
  // surpassed, later.
  std::array<uint32_t, kCount> saved_{};
};

// Empty when the file is one whole save that holds every save reported.
std::string WhatIsWrong(const std::string& text, const std::array<uint32_t, 3>& saved) {
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return "no line end at the end";
  if (text.find("[Else]\r\nKeep=1\r\n") == std::string::npos) return "another section lost";
  for (int k = 0; k < SavingPrograms::kCount; ++k) {
    // The line feed in front ties the match to the start of a line.
    const std::string start = "\n" + SavingPrograms::Key(k) + "=";
    const size_t at = text.find(start);
    // A missing key is an error only once its program has reported a save; before that it may not
    // have written yet.
    if (at == std::string::npos) {
      if (saved[k] > 0) return SavingPrograms::Key(k) + " missing";
      continue;
    }
    if (text.find(start, at + 1) != std::string::npos) return SavingPrograms::Key(k) + " twice";
    // Always found, because the text was checked above to end in CR LF.
    const size_t end = text.find("\r\n", at + 1);
    const std::string value = text.substr(at + start.size(), end - at - start.size());
    // Parsing stops at the colon. A value without a number gives 0, and the comparison with the
    // rebuilt value then exposes it as damaged.
    const uint32_t n = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    if (value != SavingPrograms::Value(k, n)) return SavingPrograms::Key(k) + " damaged";
    // With save 7 reported, 7 or 8 in the file is fine, as 8 may not have been reported yet, but 5
    // means that a later save was overwritten with older text.
    if (n < saved[k]) {
      return SavingPrograms::Key(k) + " lost save " + std::to_string(saved[k]) + ", has " +
             std::to_string(n);
    }
  }
  return {};
}

// Stopped (as inside a save), resumed and killed at random: in every order
// the file is one program's whole save, and no program has reported a save
// that is not in the file.
TEST(ProfileLock, StoppedResumedAndKilledSavesNeverMixOrGetLost) {
  TempDir dir;
  const std::string path = dir.File("Ostrel.INI");
  // The second section belongs to none of the programs, so its loss would show a save that did not
  // carry over the rest of the file.
  WriteFile(path, "[Ostrel]\r\n[Else]\r\nKeep=1\r\n");
  std::mt19937 random(19);
  {
    // The inner scope ends the children before the final cleanup, even if a check inside fails.
    SavingPrograms programs(path);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
      const int k = static_cast<int>(random() % SavingPrograms::kCount);
      // Of ten values, four stop a program, five resume one and one restarts it, so stopped
      // programs pile up without bringing everything to a halt for long.
      const unsigned action = random() % 10;
      if (action < 4) {
        programs.Signal(k, SIGSTOP);
      } else if (action < 9) {
        programs.Signal(k, SIGCONT);
      } else {
        programs.Restart(k);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
      const auto& saved = programs.Drain();  // before the file is read
      const std::string problem = WhatIsWrong(ReadFile(path), saved);
      ASSERT_EQ(problem, "");
    }
    // Some programs may still be stopped from the random phase; SIGCONT does no harm to one that
    // is running.
    for (int k = 0; k < SavingPrograms::kCount; ++k) programs.Signal(k, SIGCONT);
    // Resumed, every program saves again; a slow build (sanitizers, a loaded
    // machine) may need more than a moment for it.
    const auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A copy, not a reference: Drain updates the array it returns, so a reference would compare
    // the new numbers with themselves.
    std::array<uint32_t, SavingPrograms::kCount> before = programs.Drain();
    while (std::chrono::steady_clock::now() < patience) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const auto& now = programs.Drain();
      bool all = true;
      for (int k = 0; k < SavingPrograms::kCount; ++k) all = all && now[k] > before[k];
      if (all) break;
    }
    for (int k = 0; k < SavingPrograms::kCount; ++k) programs.Kill(k);
    // After the kills no more reports can arrive, so these numbers and the file are both final.
    const auto& saved = programs.Drain();
    EXPECT_EQ(WhatIsWrong(ReadFile(path), saved), "");
    // Guards against an empty success, in which no save ever got through and nothing could be
    // lost.
    for (int k = 0; k < SavingPrograms::kCount; ++k) EXPECT_GT(saved[k], 0u) << k;
  }
  // A kill may have left one temporary file. The locks of the dead programs went with their
  // descriptors, so the cleanup is not held back.
  RemoveStrayProfileFiles(path);
  EXPECT_EQ(testing::Listing(dir.path()), "Ostrel.INI;");
}

}  // namespace
}  // namespace varnelle
