// native_picture: plays a game with the core built natively and writes the
// picture it shows, for the page's tests to compare the canvas with.
//
//   native_picture a|b SEED_HIGH SEED_LOW OUT.ppm STEP...
//
// The game starts as a program's first run (no settings file), then takes
// the generator's state from the seed and a fixed clock (12:34:56), as the
// page does for a test, and runs the steps in order:
//   m<item>           a menu item by number (MenuItem's order)
//   p<button>:<x>,<y> a pointer press at (x, y) of the picture, button
//                     0 left, 1 right, 2 middle
//   r                 the pointer's release
//   k<command>        a key of keyboard play (KeyCommand's order)
// OUT.ppm receives the picture as a binary PPM.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "input/keyboard.h"
#include "input/pointer.h"
#include "render/renderer.h"
#include "rules/lifecycle.h"
#include "tests/support/fake_platform.h"
#include "wiring/menu_command.h"
#include "wiring/wiring.h"

using namespace varnelle;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s a|b SEED_HIGH SEED_LOW OUT.ppm STEP...\n", argv[0]);
    return 2;
  }
  testing::FakePlatform platform;
  platform.programDirectory = "/nonexistent/varnelle";  // no settings file: a first run
  Game game(platform, argv[1][0] == 'b' ? Edition::B : Edition::A);
  Renderer renderer;
  KeyCursor cursor;
  InstallGameHooks(game, renderer);
  NewGame(game);
  game.rng = Rng((std::strtoull(argv[2], nullptr, 10) << 32) | std::strtoull(argv[3], nullptr, 10));
  platform.now = {12, 34, 56};
  for (int i = 5; i < argc; ++i) {
    const std::string step = argv[i];
    const char* rest = step.c_str() + 1;
    switch (step[0]) {
      case 'm':
        RunMenuItem(game, renderer, static_cast<MenuItem>(std::atoi(rest)));
        break;
      case 'p': {
        int button = 0;
        double x = 0, y = 0;
        if (std::sscanf(rest, "%d:%lf,%lf", &button, &x, &y) != 3) return 2;
        const Button b = button == 1 ? Button::Right : button == 2 ? Button::Middle : Button::Left;
        PointerUsed(game, cursor, x, y);
        PointerPress(game, b, Modifiers{}, x, y);
        break;
      }
      case 'r':
        PointerRelease(game);
        break;
      case 'k':
        RunKeyCommand(game, cursor, static_cast<KeyCommand>(std::atoi(rest)));
        break;
      default:
        std::fprintf(stderr, "unknown step %s\n", step.c_str());
        return 2;
    }
  }
  const Surface& s = renderer.surface;
  std::FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) return 1;
  std::fprintf(out, "P6\n%d %d\n255\n", s.Width(), s.Height());
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const uint32_t p = s.At(x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                    static_cast<unsigned char>(p >> 8),
                                    static_cast<unsigned char>(p)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
