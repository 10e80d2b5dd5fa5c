// The game's switches against Qt's own options: a program of its own, since
// the application object must be made here, from the arguments under test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "shell/game_window.h"
#include "shell/program.h"

namespace varnelle {
namespace {

TEST(CommandLine, TheSwitchesSeeWhatQtTakesForItself) {
  std::string args[] = {"ostrel32f", "-style", "fusion", "/L", "-reverse"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(),
                  args[3].data(), args[4].data(), nullptr};
  int argc = 5;
  const std::string commandLine = CommandLineOf(argc, argv);
  QApplication app(argc, argv);
  // Qt has removed its options: only "/L" is left to see afterwards.
  EXPECT_EQ(QCoreApplication::arguments(), QStringList({"ostrel32f", "/L"}));
  EXPECT_EQ(commandLine, "-style fusion /L -reverse");

  QTemporaryDir dir;
  GameWindow window(Edition::A, commandLine, dir.path().toStdString());
  EXPECT_EQ(window.game().platform.CommandLine(), "-style fusion /L -reverse");
}

TEST(CommandLine, IsTheArgumentsJoinedBySingleSpaces) {
  std::string args[] = {"ostrel32", "/L", "", "a b"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
  EXPECT_EQ(CommandLineOf(1, argv), "");
  EXPECT_EQ(CommandLineOf(2, argv), "/L");
  EXPECT_EQ(CommandLineOf(4, argv), "/L  a b");
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
