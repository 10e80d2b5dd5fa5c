// The settings file kept away from the program: a file the program chose at
// start-up, read in place of the one beside the program, and written into a
// private folder that the first save makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "rules/lifecycle.h"
#include "settings/settings.h"
#include "settings/settings_texts.h"
#include "tests/settings/temp_dir.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

int ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

int KeysIn(const std::string& text) {
  int keys = 0;
  for (char c : text) keys += c == '=';
  return keys;
}

// A program folder of its own and a configuration folder that does not
// exist yet, as a first start of an installed program finds them.
class ChosenSettingsFile : public ::testing::Test {
 protected:
  ChosenSettingsFile() {
    std::filesystem::create_directory(program());
    platform.programDirectory = program();
  }

  std::string program() const { return dir.File("games"); }
  std::string beside() const { return program() + "/Ostrel.INI"; }
  std::string config() const { return dir.File("config"); }
  std::string chosen() const { return config() + "/varnelle/Ostrel.INI"; }

  std::unique_ptr<Game> Start(Edition edition, SettingsLocation location) {
    auto game = std::make_unique<Game>(platform, edition);
    game->settingsFile = std::move(location);
    InstallSettingsHooks(*game);
    NewGame(*game);
    return game;
  }

  TempDir dir;
  FakePlatform platform;
};

TEST_F(ChosenSettingsFile, FirstSaveMakesPrivateFoldersAndWritesEveryKey) {
  for (Edition edition : {Edition::A, Edition::B}) {
    auto game = Start(edition, {.read = {}, .write = chosen(), .makeFolder = true});
    SaveSettings(*game);
  }
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(ModeOf(config()), 0700);
  EXPECT_EQ(ModeOf(config() + "/varnelle"), 0700);
  // Both editions share the file: 17 keys of edition A plus AllOpen.
  EXPECT_EQ(KeysIn(ReadFile(chosen())), 18);
  EXPECT_EQ(Listing(program()), "");
}

TEST_F(ChosenSettingsFile, DefaultsBesideTheProgramAreReadUntilTheChosenFileExists) {
  WriteFile(beside(), "[Ostrel]\r\nDifficulty=2\r\n");
  auto game = Start(Edition::A, {.read = {}, .write = chosen(), .makeFolder = true});
  EXPECT_EQ(game->Difficulty, 2);
  SaveSettings(*game);
  EXPECT_EQ(ReadFile(beside()), "[Ostrel]\r\nDifficulty=2\r\n");
  EXPECT_NE(ReadFile(chosen()).find("Difficulty=2\r\n"), std::string::npos);
}

TEST_F(ChosenSettingsFile, AnExistingChosenFileIsReadInsteadOfTheOneBesideTheProgram) {
  WriteFile(beside(), "[Ostrel]\r\nDifficulty=2\r\n");
  std::filesystem::create_directories(config() + "/varnelle");
  WriteFile(chosen(), "[Ostrel]\r\nDifficulty=3\r\n");
  auto game = Start(Edition::B, {.read = chosen(), .write = chosen(), .makeFolder = true});
  EXPECT_EQ(game->Difficulty, 3);
  EXPECT_EQ(game->board.BoardWidth, 30);
}

TEST_F(ChosenSettingsFile, AFolderAlreadyThereKeepsItsMode) {
  std::filesystem::create_directories(config() + "/varnelle");
  ::chmod((config() + "/varnelle").c_str(), 0755);
  auto game = Start(Edition::A, {.read = {}, .write = chosen(), .makeFolder = true});
  SaveSettings(*game);
  EXPECT_EQ(ModeOf(config() + "/varnelle"), 0755);
  EXPECT_EQ(KeysIn(ReadFile(chosen())), 17);
}

TEST_F(ChosenSettingsFile, WithoutTheFolderRequestAMissingFolderStaysMissing) {
  auto game = Start(Edition::A, {.read = {}, .write = chosen(), .makeFolder = false});
  SaveSettings(*game);
  EXPECT_EQ(platform.messageBoxes.size(), 17u);
  EXPECT_EQ(Listing(dir.path()), "games;");
}

}  // namespace
}  // namespace varnelle
