/*
 * Draws cells with the built-in sheets and reads them back from the pixels, which ties painting
 * and ShownLook to the same set of looks. One group puts single looks on a bare board; the next
 * repaints or plays a lost game and compares the surface with PaintLook or with named images. The
 * last tests cover a surface that can't be read and the Japanese text made from a cell, its look
 * and the game's counters.
 */
#include "input/cell_look.h"

#include <gtest/gtest.h>

#include "input/pointer.h"
#include "render/cells.h"
#include "render/sprite_sheet.h"
#include "tests/render/render_fixture.h"

namespace varnelle {
namespace {

using testing::DrawnGame;

// Built from kNamedLooks, so a look added to that table is drawn and read back below without a
// change here.
const std::vector<CellImage> kAllLooks = [] {
  std::vector<CellImage> looks;
  for (const NamedLook& named : kNamedLooks) looks.push_back(named.look);
  return looks;
}();

// The built-in art of each edition: every look, drawn on either orientation
// beside neighbours that show other looks, is read back as itself. Two
// looks that were alike on the triangle would make the reader ambiguous.
struct ArtCase {
  const char* name;
  Edition edition;
  int scale;
};

class BuiltInArtTest : public ::testing::TestWithParam<ArtCase> {};

TEST_P(BuiltInArtTest, EveryLookIsReadBackAsItself) {
  const ArtCase& c = GetParam();
  testing::FakePlatform platform;
  Game game(platform, c.edition);
  // Just the size is filled in, because the looks are passed in directly and not worked out from
  // mines or marks. Size and scale come before FitSurface, which fits the surface to them.
  game.board.BoardWidth = 5;
  game.board.BoardHeight = 5;
  game.board.CellCount = 25;
  game.ViewScale = static_cast<float>(c.scale);
  Renderer r;
  r.sheet = BuiltInSheet(c.edition);
  FitSurface(game, r);
  // Cell 7 is column 2, row 1 and cell 12 is column 2, row 2. Both lie off the edges, so the
  // offsets of 1 and 5 below reach real neighbours on the 5 x 5 board.
  for (int16_t cell : {int16_t{7}, int16_t{12}}) {  // apex up, apex down
    for (size_t i = 0; i < kAllLooks.size(); ++i) {
      // The looks are drawn with Or, which can't clear bits, so pixels left from the previous look
      // would mix into the next.
      FillBlack(r.surface, {0, 0, r.surface.Width(), r.surface.Height()});
      // The next look in the list, with the last wrapping to the first, so the neighbours differ
      // from the cell under test.
      const CellImage around = kAllLooks[(i + 1) % kAllLooks.size()];
      for (int16_t n :
           {int16_t(cell - 1), int16_t(cell + 1), int16_t(cell - 5), int16_t(cell + 5)}) {
        DrawCellLook(game, r, n, around, RasterOp::Or);
      }
      DrawCellLook(game, r, cell, kAllLooks[i], RasterOp::Or);
      const auto shown = ShownLook(game, r.surface, r.sheet, cell);
      ASSERT_TRUE(shown.has_value()) << "look " << static_cast<int>(kAllLooks[i]);
      EXPECT_EQ(static_cast<int>(*shown), static_cast<int>(kAllLooks[i])) << "cell " << cell;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, BuiltInArtTest,
                         ::testing::Values(ArtCase{"A1x", Edition::A, 1},
                                           ArtCase{"A3x", Edition::A, 3},
                                           ArtCase{"B1x", Edition::B, 1},
                                           ArtCase{"B2x", Edition::B, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lost board in edition A, repainted in full: every cell reads back as the
// look the repaint chose for it, hidden mines, wrong flags and all.
TEST(ShownLookTest, RepaintedLostBoardReadsBackAsPainted) {
  for (bool hidden : {false, true}) {
    DrawnGame d(Edition::A, {"*XF?.", "!.o..", ".....", "....*", "oo..."}, 2);
    d.game.GameState = GameState::Lost;
    // Cell 0 is the mine at the start of the picture; it is set by hand because no press was
    // played here.
    d.game.ExplodedCell = 0;
    d.platform.checks[MenuItem::Menu_Game_BombVisi] = hidden;
    RepaintWindow(d.game, d.renderer);
    for (int16_t cell = 0; cell < d.game.board.CellCount; ++cell) {
      EXPECT_EQ(ShownLook(d.game, d.renderer.surface, d.renderer.sheet, cell),
                PaintLook(d.game, cell))
          << "cell " << cell << (hidden ? " hidden" : " shown");
    }
  }
}

// Edition B keeps no record of the exploded mine; the picture does.
TEST(ShownLookTest, EditionBLossShowsTheExplodedMineAndTheOthers) {
  DrawnGame d(Edition::B, {"o*...", ".....", ".....", ".....", "....*"});
  const PixelRect box = CellBox(d.game.board, 1, 1);
  // The open cell 0 means this is not the first opening, so the mine goes off instead of moving
  // away.
  PointerPress(d.game, Button::Left, {}, box.x + 10, box.y + 7);
  ASSERT_EQ(d.game.GameState, GameState::Lost);
  EXPECT_EQ(ShownLook(d.game, d.renderer.surface, d.renderer.sheet, 1), CellImage::Exploded);
  EXPECT_EQ(ShownLook(d.game, d.renderer.surface, d.renderer.sheet, 24), CellImage::Mine);
  EXPECT_EQ(ShownLook(d.game, d.renderer.surface, d.renderer.sheet, 2), CellImage::Closed);
}

// With the AutoRef item off, the exposed window is not brought back, so the reader finds no look
// and LookName answers with its word for unknown.
TEST(ShownLookTest, LostWindowContentIsUnknown) {
  DrawnGame d(Edition::A, {"o*...", ".....", ".....", ".....", "....."});
  d.platform.checks[MenuItem::Menu_Game_AutoRef] = false;
  WindowExposed(d.game, d.renderer);
  const auto shown = ShownLook(d.game, d.renderer.surface, d.renderer.sheet, 0);
  EXPECT_FALSE(shown.has_value());
  EXPECT_EQ(LookName(shown), "不明");
}

TEST(CellAnnouncementTest, CountsRowAndColumnFromOneAndNamesTheOrientationAndTheLook) {
  testing::FakePlatform platform;
  Game game(platform, Edition::A);
  testing::SetBoardFromPicture(game, {".....", ".....", ".....", ".....", "....."});
  EXPECT_EQ(CellAnnouncement(game, 0, CellImage::Closed), "1行 1列 下向き 閉じたマス");
  // 13 = 2 * 5 + 3, which is row 3, column 4 counted from one; 3 + 2 is odd, so the apex points
  // up.
  EXPECT_EQ(CellAnnouncement(game, 13, NumberImage(3)), "3行 4列 上向き 3");
  EXPECT_EQ(CellAnnouncement(game, 24, CellImage::Flag), "5行 5列 下向き 旗");
  EXPECT_EQ(StatusAnnouncement(game), "時間 0秒 残りの爆弾 0");
  EXPECT_EQ(EndingWord(game), "");
  game.ElapsedTime = 12;
  game.MinesLeft = -1;
  game.GameState = GameState::Lost;
  // A negative mine count keeps its sign, and the status text ends with the word for the outcome.
  // The mines text below leaves that word out even in a won game.
  EXPECT_EQ(StatusAnnouncement(game), "時間 12秒 残りの爆弾 -1 負け");
  game.GameState = GameState::Won;
  EXPECT_EQ(MinesAnnouncement(game), "残りの爆弾 -1");
  EXPECT_EQ(EndingWord(game), "勝ち");
}

}  // namespace
}  // namespace varnelle
