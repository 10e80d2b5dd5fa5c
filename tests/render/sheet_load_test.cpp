/*
 * Checks how a sheet file given at a new game replaces the picture the renderer draws from. Each
 * test puts a picture, or none, under the file's name in the fixture platform's image map, calls
 * NewGame, and then compares the renderer's sheet or the drawn pixels with an expected surface.
 * The map has to be filled before NewGame, because the read happens inside that call. Unreadable
 * input must leave the previous sheet in place, while a readable picture of another size is still
 * accepted.
 */
#include "render/sheet_load.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "render/cells.h"
#include "render/frame.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "rules/texts.h"
#include "tests/render/render_fixture.h"
#include "tests/support/case_names.h"

namespace varnelle::testing {
namespace {

// Another sheet of the same layout, told apart from the first by its colours.
constexpr uint32_t kOtherColours = 0x100000;

// The picture a reader would hand over, its top byte set as some readers
// leave an opaque alpha there.
PixelImage ImageOf(const Surface& s, int width, int height) {
  PixelImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside = x < s.Width() && y < s.Height();
      // Points beyond the surface become white, so a picture larger than the sheet gets a white
      // margin. The OR turns 0xC0C0C0 into 0xFFC0C0C0; the expected surfaces lack that top byte,
      // so loading has to drop it.
      image.pixels.push_back((inside ? s.At(x, y) : 0xFFFFFF) | 0xFF000000u);
    }
  }
  return image;
}

Surface Crop(const Surface& s, int width, int height) {
  return SheetPart(s, {0, 0, width, height});
}

const std::string kFile(text::kSheetFile);

// A program started with "/L": the file is read at every new game.
struct LoadedGame : DrawnGame {
  explicit LoadedGame(Edition edition)
      : DrawnGame(edition, {"........", "........", "...*....", "........", "........"}) {
    platform.commandLine = std::string(text::kSwitchSheet);
    game.FirstLoadDone = true;
  }
};

struct LoadCase {
  std::string name;
  Edition edition;
  std::optional<PixelImage> file;  // nullopt: no such file
  // Receives the sheet held before loading: cases that must change nothing return it, the others
  // ignore it.
  std::function<Surface(const Surface& builtIn)> expectedSheet;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SheetFile : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SheetFile, ReplacesTheSheetWhenReadableAndTheGameGoesOn) {
  const auto& c = GetParam();
  LoadedGame d(c.edition);
  // Copied before NewGame, which may replace the renderer's sheet.
  const Surface builtIn = d.renderer.sheet;
  if (c.file) d.platform.images[kFile] = *c.file;
  NewGame(d.game);
  // Exactly one read per new game, also when the file is missing or broken: no second attempt.
  EXPECT_EQ(d.platform.LogStartingWith("ReadImage"),
            std::vector<std::string>{"ReadImage " + kFile});
  EXPECT_EQ(d.renderer.sheet, c.expectedSheet(builtIn));
  EXPECT_TRUE(d.platform.messageBoxes.empty());
  // The game goes on and draws with whatever the sheet holds.
  OpenCell(d.game, d.Cell(0, 0));
  // This is the '*' cell of the fixture's board.
  CycleMark(d.game, d.Cell(3, 2));
  if (c.edition == Edition::A) RepaintWindow(d.game, d.renderer);
  EXPECT_EQ(d.platform.screen, d.Pixels());
}

const Surface kSheetA = SyntheticSheet(Edition::A);
const Surface kOtherA = SyntheticSheet(Edition::A, kOtherColours);
const Surface kOtherB = SyntheticSheet(Edition::B, kOtherColours);

// PixelsMissing announces 680 x 42 = 28560 pixels but carries 100, so it counts as unreadable like
// EmptyPicture. TruncatedRows and Tiny are complete for their own size and therefore do replace
// the sheet, which shrinks with them.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetFile,
    ::testing::Values(
        LoadCase{"GoodFile", Edition::A, ImageOf(kOtherA, 680, 42),
                 [](const Surface&) { return kOtherA; }},
        LoadCase{"LargerFileKeptWhole", Edition::A, ImageOf(kOtherA, 700, 50),
                 [](const Surface&) {
                   // Mirrors the margin ImageOf adds: (679, 41) is the last sheet pixel, (680, 41)
                   // is already white.
                   Surface s(700, 50, 0xFFFFFF);
                   for (int y = 0; y < 42; ++y) {
                     for (int x = 0; x < 680; ++x) s.Set(x, y, kOtherA.At(x, y));
                   }
                   return s;
                 }},
        LoadCase{"MissingFile", Edition::A, std::nullopt, [](const Surface& s) { return s; }},
        LoadCase{"PixelsMissing", Edition::A, PixelImage{680, 42, std::vector<uint32_t>(100, 0)},
                 [](const Surface& s) { return s; }},
        LoadCase{"EmptyPicture", Edition::A, PixelImage{0, 0, {}},
                 [](const Surface& s) { return s; }},
        LoadCase{"TruncatedRows", Edition::A, ImageOf(kOtherA, 680, 15),
                 [](const Surface&) { return Crop(kOtherA, 680, 15); }},
        LoadCase{"Tiny", Edition::A, ImageOf(kOtherA, 3, 2),
                 [](const Surface&) { return Crop(kOtherA, 3, 2); }},
        LoadCase{"EditionBKeepsTheUpperRows", Edition::B, ImageOf(kOtherA, 680, 42),
                 [](const Surface&) { return kOtherB; }},
        LoadCase{"EditionBMissingFile", Edition::B, std::nullopt,
                 [](const Surface& s) { return s; }}),
    testing::CaseName());

TEST(SheetFile, EditionBDrawsAFullSizeFileLikeItsOwnSheet) {
  LoadedGame loaded(Edition::B);
  loaded.platform.images[kFile] = ImageOf(kOtherA, 680, 42);
  NewGame(loaded.game);
  LoadedGame own(Edition::B);
  own.renderer.sheet = kOtherB;
  // Without the switch, the sheet set by hand is what gets drawn.
  own.platform.commandLine.clear();
  NewGame(own.game);
  EXPECT_EQ(loaded.Pixels(), own.Pixels());
}

TEST(SheetFile, ShortFileDrawsOnlyWhatItHolds) {
  LoadedGame d(Edition::A);
  d.platform.images[kFile] = ImageOf(kOtherA, 680, 15);
  NewGame(d.game);
  // Apex-up cells come from rows 0-9 and are whole; apex-down cells from rows
  // 10-19, of which rows 10-14 exist: their lower half stays black.
  const int16_t up = d.Cell(1, 0);
  const int16_t down = d.Cell(0, 0);
  EXPECT_EQ(LookAt(d, up), CellImage::Closed);
  const PixelRect box = CellBox(d.game.board, down, 1);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Black in the sheet marks pixels of the box that may belong to neighbouring cells.
      if (kOtherA.At(280 + x, 10 + y) == 0) continue;  // outside the triangle
      // Box row 4 reads sheet row 14, the file's last; box row 5 would need row 15.
      const uint32_t want = y < 5 ? kOtherA.At(280 + x, 10 + y) : 0;
      ASSERT_EQ(d.Pixels().At(box.x + x, box.y + y), want) << x << "," << y;
    }
  }
}

TEST(SheetFile, IsReadAgainAtEveryNewGameAndNeverFallsBack) {
  LoadedGame d(Edition::A);
  d.platform.images[kFile] = ImageOf(kOtherA, 680, 42);
  NewGame(d.game);
  EXPECT_EQ(d.renderer.sheet, kOtherA);
  d.platform.images[kFile] = ImageOf(kSheetA, 680, 42);
  NewGame(d.game);
  EXPECT_EQ(d.renderer.sheet, kSheetA);
  // Loading the other colours again makes the surviving sheet differ from the one of the game
  // before.
  d.platform.images[kFile] = ImageOf(kOtherA, 680, 42);
  NewGame(d.game);
  d.platform.images.clear();
  NewGame(d.game);
  EXPECT_EQ(d.renderer.sheet, kOtherA);  // the last one read stays
}

}  // namespace
}  // namespace varnelle::testing
