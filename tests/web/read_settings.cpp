// read_settings: reads a settings file through the desktop's settings layer
// and prints the board it holds: width, height, mines and difficulty.
//
//   read_settings PATH/Ostrel.INI

#include <cstdio>
#include <string>

#include "settings/settings.h"
#include "tests/support/fake_platform.h"

using namespace varnelle;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  game.settingsFile.read = argv[1];
  game.settingsFile.write = argv[1];
  LoadSettings(game);
  std::printf("%d %d %d %d\n", game.board.BoardWidth, game.board.BoardHeight, game.board.MineCount,
              game.Difficulty);
  return 0;
}
