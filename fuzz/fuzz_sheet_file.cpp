// A sprite file given with "/L": any bytes in T_all2.bmp, read by the
// program's own reader. Whatever the file holds, the board keeps drawing:
// new games, openings, marks, a lost board and every scale draw within the
// window's surface.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "input/pointer.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "rules/board.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "rules/texts.h"
#include "shell/image_file.h"
#include "tests/support/fake_platform.h"

namespace {

using varnelle::Edition;
using varnelle::Game;

// The recording platform, reading pictures as the program does, with the
// program's own caps on the file's size and on what the reader allocates.
struct SheetPlatform : varnelle::testing::FakePlatform {
  bool ReadImage(const std::string& path, varnelle::PixelImage& image) override {
    return varnelle::ReadPixelImage(path, image);
  }
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override {
    // What is shown must lie inside the surface handed over.
    FUZZ_EXPECT(pixels != nullptr, "");
    FUZZ_EXPECT(
        x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= surfaceWidth && y + h <= surfaceHeight,
        std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
            std::to_string(h));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The file name has no folder: the program reads it from the current one.
  // The fuzzer's own folders are given relative to the folder it started in.
  const int startFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (startFolder < 0 || ::chdir(varnelle::fuzz::WorkDir().c_str()) != 0) ::abort();
  varnelle::fuzz::WriteFile(std::string(varnelle::text::kSheetFile),
                            std::string_view(reinterpret_cast<const char*>(data), size));
  for (Edition edition : {Edition::A, Edition::B}) {
    SheetPlatform platform;
    platform.commandLine = std::string(varnelle::text::kSwitchSheet);
    platform.programDirectory = varnelle::fuzz::WorkDir() + "/none";  // no settings file
    Game game(platform, edition);
    varnelle::Renderer renderer;
    varnelle::InstallRenderHooks(game, renderer);
    varnelle::NewGame(game);
    for (int16_t p = 0; p < game.board.CellCount; p += 7) varnelle::CycleMark(game, p);
    for (int16_t p = 3; p < game.board.CellCount && game.GameState == varnelle::GameState::Playing;
         p += 5) {
      if (game.board.CellMark[p] == varnelle::CellMark::None) varnelle::OpenCell(game, p);
    }
    varnelle::NewGame(game);  // the file is read again
    for (int scale : {2, 3}) varnelle::ChooseScale(game, renderer, scale);
    FUZZ_EXPECT(varnelle::BoardIsValid(game.board), "");
  }
  if (::fchdir(startFolder) != 0) ::abort();
  ::close(startFolder);
  return 0;
}
