// Where an installed program keeps its settings and finds its data, asked of
// real folders by an unprivileged user (as root, the test takes the user
// nobody for the question: root may write anywhere), and by root itself.
#include "settings/install_layout.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rules/lifecycle.h"
#include "settings/settings.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Lends the effective user nobody to one question when the test runs as root.
class AsUnprivileged {
 public:
  AsUnprivileged() : switched_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
  ~AsUnprivileged() {
    if (switched_) (void)::seteuid(0);
  }
  bool ok() const { return ::geteuid() != 0; }

 private:
  bool switched_;
};

// Which file the choice names.
enum class Place { kBeside, kConfig, kAdmin, kNowhere };

struct LocationCase {
  const char* name;
  bool installed;  // the data folder ../share/varnelle exists beside the program
  int folderMode;
  int fileMode;  // 0: no file beside the program
  bool configFileExists;
  bool adminFileExists;  // varnelle/Ostrel.INI in the second of two XDG_CONFIG_DIRS
  bool configHomeKnown;
  Place write;
  Place read;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class SettingsLocationCase : public ::testing::TestWithParam<LocationCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnelle-layout-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::chmod(root_.c_str(), 0755);  // nobody must reach the folders inside
    program_ = root_ / "games";
    config_ = root_ / "config";
    fs::create_directories(program_);
    fs::create_directories(root_ / "xdg1");
    fs::create_directories(root_ / "xdg2" / "varnelle");
  }
  void TearDown() override {
    ::chmod(program_.c_str(), 0755);
    fs::remove_all(root_);
  }

  // The file each place stands for; the file beside the program is named by
  // empty paths when it is also the one written.
  std::string PathOf(Place place) const {
    switch (place) {
      case Place::kBeside:
        return (program_ / "Ostrel.INI").string();
      case Place::kConfig:
        return (config_ / "varnelle" / "Ostrel.INI").string();
      case Place::kAdmin:
        return (root_ / "xdg2" / "varnelle" / "Ostrel.INI").string();
      case Place::kNowhere:
        break;
    }
    return {};
  }

  SettingsPlaces Places(const LocationCase& c) const {
    return {.programDirectory = program_.string(),
            .installed = c.installed,
            .configHome = c.configHomeKnown ? config_.string() : "",
            .configDirs = {(root_ / "xdg1").string(), (root_ / "xdg2").string()}};
  }

  fs::path root_, program_, config_;
};

void ExpectLocation(const SettingsLocation& location, Place write, const std::string& writePath,
                    const std::string& readPath) {
  if (write == Place::kBeside) {
    EXPECT_EQ(location.write, "");
    EXPECT_EQ(location.read, "");
    EXPECT_FALSE(location.makeFolder);
    EXPECT_FALSE(location.nowhere);
    return;
  }
  EXPECT_EQ(location.nowhere, write == Place::kNowhere);
  EXPECT_EQ(location.write, writePath);
  EXPECT_EQ(location.makeFolder, write == Place::kConfig);
  EXPECT_EQ(location.read, readPath);
}

TEST_P(SettingsLocationCase, FollowsWhatThePlayerCanWrite) {
  const LocationCase& c = GetParam();
  if (c.fileMode != 0) {
    std::ofstream(program_ / "Ostrel.INI") << "[Ostrel]\r\n";
    ::chmod((program_ / "Ostrel.INI").c_str(), c.fileMode);
  }
  if (c.configFileExists) {
    fs::create_directories(config_ / "varnelle");
    std::ofstream(PathOf(Place::kConfig)) << "[Ostrel]\r\n";
  }
  if (c.adminFileExists) std::ofstream(PathOf(Place::kAdmin)) << "[Ostrel]\r\n";
  ::chmod(program_.c_str(), c.folderMode);
  SettingsLocation location;
  {
    AsUnprivileged player;
    if (!player.ok()) GTEST_SKIP() << "cannot ask as an unprivileged user";
    location = ChooseSettingsLocation(Places(c));
  }
  ExpectLocation(location, c.write, PathOf(c.write), PathOf(c.read));
}

constexpr Place kBeside = Place::kBeside;
constexpr Place kConfig = Place::kConfig;
constexpr Place kAdmin = Place::kAdmin;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLocationCase, ::testing::Values(
    // name, installed, folder, file beside, config file, admin file, home known, write, read
    LocationCase{"WritableFileInReadOnlyFolder",  false, 0555, 0666, false, false, true,  kConfig, kBeside},
    LocationCase{"NoFileInWritableFolder",        false, 0777, 0,    false, false, true,  kBeside, kBeside},
    LocationCase{"WritableFileWinsOverConfig",    false, 0777, 0666, true,  true,  true,  kBeside, kBeside},
    LocationCase{"ReadOnlyFileInWritableFolder",  false, 0777, 0444, false, false, true,  kConfig, kBeside},
    LocationCase{"ReadOnlyFolderWithoutFile",     false, 0555, 0,    false, false, true,  kConfig, kBeside},
    LocationCase{"ReadOnlyFileAndConfigFile",     false, 0555, 0444, true,  false, true,  kConfig, kConfig},
    LocationCase{"AdminDefaultsBeforeFileBeside", false, 0555, 0444, false, true,  true,  kConfig, kAdmin},
    LocationCase{"ConfigFileBeforeAdminDefaults", false, 0555, 0,    true,  true,  true,  kConfig, kConfig},
    LocationCase{"NoConfigHomeStaysBeside",       false, 0555, 0,    false, false, false, kBeside, kBeside},
    LocationCase{"InstalledInWritableFolder",     true,  0777, 0,    false, false, true,  kConfig, kBeside},
    LocationCase{"InstalledReadsWritableBeside",  true,  0777, 0666, false, false, true,  kConfig, kBeside},
    LocationCase{"InstalledReadsAdminDefaults",   true,  0755, 0444, false, true,  true,  kConfig, kAdmin},
    LocationCase{"InstalledReadsItsConfigFile",   true,  0755, 0,    true,  true,  true,  kConfig, kConfig},
    LocationCase{"InstalledWithoutHomeNowhere",   true,  0777, 0,    false, true,  false, Place::kNowhere, kAdmin}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Run by root (sudo), an installed program in a folder root may write
// still keeps the settings in root's own configuration folder: nothing is
// written beside the program, and an administrator's defaults in
// XDG_CONFIG_DIRS are what the first start reads.
TEST_F(SettingsLocationCase, AnInstalledProgramNeverWritesBesideItselfAlsoForRoot) {
  std::ofstream(PathOf(Place::kAdmin)) << "[Ostrel]\r\nDifficulty=3\r\n";
  fs::create_directories(root_ / "share" / "varnelle");
  const std::string data = DataDirectory(program_.string(), "../share/varnelle");
  ASSERT_TRUE(IsInstalled(data));
  LocationCase installed{};
  installed.installed = IsInstalled(data);
  installed.configHomeKnown = true;
  testing::FakePlatform platform;
  platform.programDirectory = program_.string();
  Game game(platform, Edition::A);
  game.settingsFile = ChooseSettingsLocation(Places(installed));
  InstallSettingsHooks(game);
  NewGame(game);
  EXPECT_EQ(game.Difficulty, 3);
  SaveSettings(game);
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_TRUE(fs::is_empty(program_));
  std::ifstream saved(PathOf(Place::kConfig));
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Difficulty=3\r\n"), std::string::npos);
  // The administrator's file is only read.
  std::ifstream admin(PathOf(Place::kAdmin));
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(admin)), std::istreambuf_iterator<char>()),
            "[Ostrel]\r\nDifficulty=3\r\n");
}

TEST(IsInstalled, AskesWhetherTheDataFolderExists) {
  EXPECT_TRUE(IsInstalled("/"));
  EXPECT_FALSE(IsInstalled("/nonexistent-varnelle-data"));
  EXPECT_FALSE(IsInstalled(""));
}

struct HomeCase {
  const char* name;
  const char* xdgConfigHome;
  const char* home;
  const char* expect;  // nullptr: the password database's home folder's .config
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class ConfigHomeCase : public ::testing::TestWithParam<HomeCase> {};

TEST_P(ConfigHomeCase, FollowsTheBaseDirectoryRules) {
  const HomeCase& c = GetParam();
  const passwd* entry = ::getpwuid(::geteuid());
  ASSERT_NE(entry, nullptr);
  const std::string expect =
      c.expect != nullptr ? c.expect : std::string(entry->pw_dir) + "/.config";
  EXPECT_EQ(ConfigHome(c.xdgConfigHome, c.home), expect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigHomeCase,
    ::testing::Values(HomeCase{"XdgConfigHome", "/x/conf", "/home/p", "/x/conf"},
                      HomeCase{"UnsetGivesHomeConfig", nullptr, "/home/p", "/home/p/.config"},
                      HomeCase{"EmptyGivesHomeConfig", "", "/home/p", "/home/p/.config"},
                      HomeCase{"RelativeIsIgnored", "conf", "/home/p", "/home/p/.config"},
                      HomeCase{"NoHomeTakesThePasswordDatabase", nullptr, nullptr, nullptr},
                      HomeCase{"RelativeHomeTakesThePasswordDatabase", nullptr, "p", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigDirs, AreTheAbsoluteEntriesOrEtcXdg) {
  using Dirs = std::vector<std::string>;
  EXPECT_EQ(ConfigDirs(nullptr), Dirs{"/etc/xdg"});
  EXPECT_EQ(ConfigDirs(""), Dirs{"/etc/xdg"});
  EXPECT_EQ(ConfigDirs("relative:"), Dirs{"/etc/xdg"});
  EXPECT_EQ(ConfigDirs("/opt/conf:relative::/etc/xdg/"), (Dirs{"/opt/conf", "/etc/xdg/"}));
}

TEST(DataDirectory, IsFoundRelativeToTheProgram) {
  EXPECT_EQ(DataDirectory("/usr/games", "../share/varnelle"), "/usr/share/varnelle");
  EXPECT_EQ(DataDirectory("/home/p/opt/games", "../share/varnelle"), "/home/p/opt/share/varnelle");
  EXPECT_EQ(DataDirectory("", "../share/varnelle"), "");
}

}  // namespace
}  // namespace varnelle
