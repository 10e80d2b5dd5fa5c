// Where an installed program keeps its settings and finds its data, asked of
// real folders by an unprivileged user (as root, the test takes the user
// nobody for the question: root may write anywhere).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/install_layout.h"

namespace varnelle {
namespace {

namespace fs = std::filesystem;

// The cases give owner, group and others equal rights, so the answer is the same whether the asker
// owns the folders or is this user.
constexpr uid_t kNobody = 65534;

// Lends the effective user nobody to one question when the test runs as root.
class AsUnprivileged {
 public:
  // Only the effective user changes. The real user stays root, which is what lets the destructor
  // switch back. If the switch fails, switched_ stays false and ok() reports false.
  AsUnprivileged() : switched_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
  ~AsUnprivileged() {
    if (switched_) (void)::seteuid(0);
  }
  // Also true in a run that was never root, where nothing is switched.
  bool ok() const { return ::geteuid() != 0; }

 private:
  bool switched_;
};

struct LocationCase {
  const char* name;
  int folderMode;
  int fileMode;  // 0: no file beside the program
  bool configFileExists;
  // When false, the question is asked with an empty configuration folder.
  bool configHomeKnown;
  // What the choice gives: beside the program, or the configuration folder.
  bool beside;
  // Looked at only when beside is false.
  bool readsTheConfigFile;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

class SettingsLocationCase : public ::testing::TestWithParam<LocationCase> {
 protected:
  // mkdtemp writes the unique name into the array itself and makes the folder for its owner alone.
  // The config folder is not made here, so it exists only in cases that put a file in it.
  void SetUp() override {
    char pattern[] = "/tmp/varnelle-layout-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    ::chmod(root_.c_str(), 0755);  // nobody must reach the folders inside
    program_ = root_ / "games";
    config_ = root_ / "config";
    fs::create_directories(program_);
  }
  // A folder left at 0555 would keep an ordinary user from deleting the file in it.
  void TearDown() override {
    ::chmod(program_.c_str(), 0755);
    fs::remove_all(root_);
  }

  fs::path root_, program_, config_;
};

TEST_P(SettingsLocationCase, FollowsWhatThePlayerCanWrite) {
  const LocationCase& c = GetParam();
  if (c.fileMode != 0) {
    // The temporary stream closes at the end of the statement, so the text is written before the
    // file can become read-only. The folder's own mode must come later still, or an ordinary user
    // could not create this file.
    std::ofstream(program_ / "Ostrel.INI") << "[Ostrel]\r\n";
    ::chmod((program_ / "Ostrel.INI").c_str(), c.fileMode);
  }
  const fs::path chosen = config_ / "varnelle" / "Ostrel.INI";
  if (c.configFileExists) {
    fs::create_directories(chosen.parent_path());
    std::ofstream(chosen) << "[Ostrel]\r\n";
  }
  ::chmod(program_.c_str(), c.folderMode);
  // Declared outside the block so that the checks, and the clean-up after them, run with the first
  // user restored.
  SettingsLocation location;
  {
    AsUnprivileged player;
    if (!player.ok()) GTEST_SKIP() << "cannot ask as an unprivileged user";
    location = ChooseSettingsLocation(program_.string(), c.configHomeKnown ? config_.string() : "");
  }
  // Empty paths stand for the place beside the program.
  if (c.beside) {
    EXPECT_EQ(location.write, "");
    EXPECT_EQ(location.read, "");
    EXPECT_FALSE(location.makeFolder);
  } else {
    EXPECT_EQ(location.write, chosen.string());
    // Writing and reading can part: with a read-only file beside the program and none in the
    // configuration folder, write names the new path while read stays empty.
    EXPECT_EQ(location.read, c.readsTheConfigFile ? chosen.string() : "");
    EXPECT_TRUE(location.makeFolder);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLocationCase, ::testing::Values(
    LocationCase{"WritableFileInReadOnlyFolder",  0555, 0666, false, true,  true,  false},
    LocationCase{"NoFileInWritableFolder",        0777, 0,    false, true,  true,  false},
    LocationCase{"WritableFileWinsOverConfig",    0777, 0666, true,  true,  true,  false},
    LocationCase{"ReadOnlyFileInWritableFolder",  0777, 0444, false, true,  false, false},
    LocationCase{"ReadOnlyFolderWithoutFile",     0555, 0,    false, true,  false, false},
    LocationCase{"ReadOnlyFileAndConfigFile",     0555, 0444, true,  true,  false, true},
    LocationCase{"NoConfigHomeStaysBeside",       0555, 0,    false, false, true,  false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct HomeCase {
  const char* name;
  // Null stands for an unset variable, which is a separate case from an empty one.
  const char* xdgConfigHome;
  const char* home;
  const char* expect;
};

void PrintTo(const HomeCase& c, std::ostream* os) { *os << c.name; }

class ConfigHomeCase : public ::testing::TestWithParam<HomeCase> {};

TEST_P(ConfigHomeCase, FollowsTheBaseDirectoryRules) {
  EXPECT_EQ(ConfigHome(GetParam().xdgConfigHome, GetParam().home), GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigHomeCase,
    ::testing::Values(HomeCase{"XdgConfigHome", "/x/conf", "/home/p", "/x/conf"},
                      HomeCase{"UnsetGivesHomeConfig", nullptr, "/home/p", "/home/p/.config"},
                      HomeCase{"EmptyGivesHomeConfig", "", "/home/p", "/home/p/.config"},
                      HomeCase{"RelativeIsIgnored", "conf", "/home/p", "/home/p/.config"},
                      HomeCase{"NothingKnown", nullptr, nullptr, ""},
                      HomeCase{"RelativeHomeIsIgnored", nullptr, "p", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The ".." is folded into the result: "/usr/games" loses its last part before "share/varnelle" is
// added. An unknown program folder gives an empty result, not a relative path.
TEST(DataDirectory, IsFoundRelativeToTheProgram) {
  EXPECT_EQ(DataDirectory("/usr/games", "../share/varnelle"), "/usr/share/varnelle");
  EXPECT_EQ(DataDirectory("/home/p/opt/games", "../share/varnelle"), "/home/p/opt/share/varnelle");
  EXPECT_EQ(DataDirectory("", "../share/varnelle"), "");
}

}  // namespace
}  // namespace varnelle
