#pragma once
// Permission checks mean nothing to root, and the tests usually run as root.
// VARNELLE_AS_PLAYER runs the rest of the current test as an ordinary player:
// as root it runs the same test again in a copy of this test program under
// `setpriv --reuid=nobody --regid=nogroup --clear-groups`, reports that run's
// result and returns; as any other user it does nothing, and the test goes on
// here. The test is skipped only when no such run can be made.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace varnelle::testing {

enum class PlayerRun { kHere, kDone, kCannot };

inline std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

// Runs argv, with its output in `output`; the exit status, or -1.
inline int RunCommand(const std::vector<std::string>& args, const std::string& tmp,
                      std::string& output) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("VARNELLE_AS_PLAYER", "1", 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) output.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline PlayerRun RunAsPlayer(std::string& why) {
  if (::geteuid() != 0) return PlayerRun::kHere;
  if (std::getenv("VARNELLE_AS_PLAYER") != nullptr) {
    ADD_FAILURE() << "still root after setpriv";
    return PlayerRun::kDone;
  }
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) {
    why = "no user nobody";
    return PlayerRun::kCannot;
  }
  // A folder the player can reach, whatever the build folder's permissions.
  std::string pattern = (std::filesystem::temp_directory_path() / "varnelle-player-XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = "no temporary folder";
    return PlayerRun::kCannot;
  }
  const std::filesystem::path dir = pattern;
  const std::filesystem::path program = dir / "tests";
  const std::filesystem::path tmp = dir / "tmp";
  std::error_code error;
  std::filesystem::permissions(dir, std::filesystem::perms(0755), error);
  std::filesystem::copy_file("/proc/self/exe", program, error);
  std::filesystem::create_directory(tmp, error);
  const bool ready = !error && ::chown(tmp.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
  const std::vector<std::string> setpriv = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups"};
  std::string probe;
  auto with = [&](std::vector<std::string> rest) {
    std::vector<std::string> args = setpriv;
    args.insert(args.end(), rest.begin(), rest.end());
    return args;
  };
  if (!ready || RunCommand(with({program.string(), "--gtest_list_tests"}), tmp, probe) != 0) {
    std::filesystem::remove_all(dir, error);
    why = "setpriv cannot run the tests as nobody: " + probe;
    return PlayerRun::kCannot;
  }
  std::string output;
  const int status =
      RunCommand(with({program.string(), "--gtest_filter=" + CurrentTestName()}), tmp, output);
  std::filesystem::remove_all(dir, error);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  return PlayerRun::kDone;
}

}  // namespace varnelle::testing

#define VARNELLE_AS_PLAYER()                                 \
  do {                                                       \
    std::string varnelleWhy;                                 \
    switch (::varnelle::testing::RunAsPlayer(varnelleWhy)) { \
      case ::varnelle::testing::PlayerRun::kHere:            \
        break;                                               \
      case ::varnelle::testing::PlayerRun::kDone:            \
        return;                                              \
      case ::varnelle::testing::PlayerRun::kCannot:          \
        GTEST_SKIP() << varnelleWhy;                         \
    }                                                        \
  } while (false)
