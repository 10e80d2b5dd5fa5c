#include "render/cells.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "render/frame.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "tests/render/render_fixture.h"
#include "tests/support/case_names.h"

namespace varnelle::testing {
namespace {

// Row 1, column 3 is apex down with seven mined neighbours; its row
// neighbours (columns 2 and 4) are closed and apex up. Row 1, column 6 is a
// question-marked 3.
const std::vector<std::string_view> kSevenBoard = {
    ".*******",  //
    "......?.",  //
    "..**....",  //
    "........",  //
    "........",  //
};

// One cell changed through the rules: afterwards it shows the expected look
// and every other pixel below the panel is as it was.
struct CellChangeCase {
  std::string name;
  int scale;
  int column;
  int row;
  std::function<void(Game&, int16_t)> act;
  CellImage expected;
};

void PrintTo(const CellChangeCase& c, std::ostream* os) { *os << c.name; }

class CellChange : public ::testing::TestWithParam<CellChangeCase> {};

TEST_P(CellChange, ReplacesOnlyTheCellsTriangle) {
  const auto& c = GetParam();
  DrawnGame d(Edition::A, kSevenBoard, c.scale);
  const int16_t cell = d.Cell(c.column, c.row);
  const Surface before = d.Pixels();
  c.act(d.game, cell);
  EXPECT_EQ(LookAt(d, cell), c.expected);
  for (const auto& [x, y] : Differences(before, d.Pixels(), BoardArea(d))) {
    ASSERT_TRUE(InsideCell(d, cell, x, y)) << "pixel " << x << "," << y << " outside the cell";
  }
}

const auto kOpen = [](Game& g, int16_t cell) { OpenCell(g, cell); };
const auto kMark = [](Game& g, int16_t cell) { CycleMark(g, cell); };

INSTANTIATE_TEST_SUITE_P(
    Cells, CellChange,
    ::testing::Values(CellChangeCase{"SevenBesideClosed", 1, 3, 1, kOpen, NumberImage(7)},
                      CellChangeCase{"SevenBesideClosedScale2", 2, 3, 1, kOpen, NumberImage(7)},
                      CellChangeCase{"SevenBesideClosedScale3", 3, 3, 1, kOpen, NumberImage(7)},
                      CellChangeCase{"QuestionMarkedThreeOpens", 1, 6, 1, kOpen, NumberImage(3)},
                      CellChangeCase{"QuestionMarkedThreeOpensScale2", 2, 6, 1, kOpen,
                                     NumberImage(3)},
                      CellChangeCase{"FlagOnApexUp", 2, 2, 1, kMark, CellImage::Flag},
                      CellChangeCase{"FlagOnEdgeCell", 1, 7, 4, kMark, CellImage::Flag},
                      CellChangeCase{"QuestionBecomesNoMark", 1, 6, 1, kMark, CellImage::Closed},
                      CellChangeCase{"OpenedMineExplodes", 3, 1, 0,
                                     [](Game& g, int16_t cell) {
                                       g.platform.SetChecked(MenuItem::Menu_Game_BombVisi, true);
                                       OpenCell(g, cell);
                                     },
                                     CellImage::Exploded}),
    testing::CaseName());

TEST(CellDrawing, MarkCycleReturnsTheSurfaceToItsFirstState) {
  for (int scale = 1; scale <= 3; ++scale) {
    for (int column : {2, 3}) {  // apex up, apex down
      SCOPED_TRACE("scale " + std::to_string(scale) + " column " + std::to_string(column));
      DrawnGame d(Edition::A, kSevenBoard, scale);
      const int16_t cell = d.Cell(column, 3);
      const Surface first = d.Pixels();
      for (CellImage look : {CellImage::Flag, CellImage::Question, CellImage::Closed}) {
        CycleMark(d.game, cell);
        EXPECT_EQ(LookAt(d, cell), look);
      }
      EXPECT_TRUE(Differences(first, d.Pixels()).empty());
    }
  }
}

// The drawing reads what a cell shows from its record: a state changed
// before the drawing gives the same picture as the rules' order.
TEST(CellDrawing, StateChangedBeforeTheDrawingGivesTheSamePicture) {
  DrawnGame rulesOrder(Edition::A, kSevenBoard);
  DrawnGame stateFirst(Edition::A, kSevenBoard);
  const int16_t cell = rulesOrder.Cell(3, 3);
  CycleMark(rulesOrder.game, cell);  // draws the flag, then marks the cell
  stateFirst.game.board.CellMark[cell] = CellMark::Flag;
  stateFirst.game.hooks.ShowCellMark(cell, CellMark::Flag, kOverlayNone);
  EXPECT_TRUE(Differences(rulesOrder.Pixels(), stateFirst.Pixels()).empty());
  EXPECT_EQ(LookAt(stateFirst, cell), CellImage::Flag);
}

TEST(CellDrawing, ShowingAnOpenedCellAgainChangesNoPixel) {
  DrawnGame d(Edition::A, {".....", ".o*..", ".....", ".....", "....."});
  const Surface before = d.Pixels();
  d.game.hooks.ShowOpenedCell(d.Cell(1, 1));
  d.game.hooks.ShowCellMark(d.Cell(1, 1), CellMark::Flag, kOverlayNone);
  EXPECT_TRUE(Differences(before, d.Pixels()).empty());
  EXPECT_TRUE(d.platform.rects.empty());
}

// The end of a lost game on a board holding every kind of closed cell; the
// look each shows after the loss, by its picture character.
const std::vector<std::string_view> kLossBoard = {
    "X.F.*...",  //
    "........",  //
    "!...?...",  //
    "........",  //
    "......*.",  //
};
constexpr int kLostColumn = 6;
constexpr int kLostRow = 4;

using LookByChar = std::map<char, CellImage>;
const LookByChar kMinesShown = {{'X', CellImage::Flag},     {'F', CellImage::WrongFlag},
                                {'*', CellImage::Mine},     {'!', CellImage::Mine},
                                {'?', CellImage::Question}, {'.', CellImage::Closed}};
const LookByChar kMinesHidden = {{'X', CellImage::Flag},     {'F', CellImage::Flag},
                                 {'*', CellImage::Closed},   {'!', CellImage::Question},
                                 {'?', CellImage::Question}, {'.', CellImage::Closed}};

void ExpectLossLooks(const DrawnGame& d, const LookByChar& looks) {
  const int16_t lost = d.Cell(kLostColumn, kLostRow);
  for (int row = 0; row < d.game.board.BoardHeight; ++row) {
    for (int column = 0; column < d.game.board.BoardWidth; ++column) {
      const int16_t cell = d.Cell(column, row);
      const CellImage want = cell == lost ? CellImage::Exploded : looks.at(kLossBoard[row][column]);
      EXPECT_EQ(LookAt(d, cell), want) << "column " << column << " row " << row;
    }
  }
}

struct LossCase {
  std::string name;
  bool hiddenAtLoss;
  bool hiddenAtRepaint;
};

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class LossDrawing : public ::testing::TestWithParam<LossCase> {};

TEST_P(LossDrawing, RevealFollowsTheOptionAtTheLossAndRepaintTheOptionNow) {
  const auto& c = GetParam();
  DrawnGame d(Edition::A, kLossBoard);
  d.platform.checks[MenuItem::Menu_Game_BombVisi] = c.hiddenAtLoss;
  OpenCell(d.game, d.Cell(kLostColumn, kLostRow));
  ASSERT_EQ(d.game.GameState, GameState::Lost);
  ExpectLossLooks(d, c.hiddenAtLoss ? kMinesHidden : kMinesShown);

  d.platform.checks[MenuItem::Menu_Game_BombVisi] = c.hiddenAtRepaint;
  RepaintWindow(d.game, d.renderer);
  ExpectLossLooks(d, c.hiddenAtRepaint ? kMinesHidden : kMinesShown);
}

INSTANTIATE_TEST_SUITE_P(Cells, LossDrawing,
                         ::testing::Values(LossCase{"MinesShown", false, false},
                                           LossCase{"MinesHidden", true, true},
                                           LossCase{"ShownThenHidden", false, true},
                                           LossCase{"HiddenThenShown", true, false}),
                         testing::CaseName());

TEST(CellDrawing, WinFlagsEveryClosedCellAlsoAfterARepaint) {
  DrawnGame d(Edition::A, {"X!*oo", "ooooo", "oo.oo", "ooooo", "oooo*"});
  const std::vector<int16_t> mines = {d.Cell(0, 0), d.Cell(1, 0), d.Cell(2, 0), d.Cell(4, 4)};
  OpenCell(d.game, d.Cell(2, 2));
  ASSERT_EQ(d.game.GameState, GameState::Won);
  for (int16_t cell : mines) EXPECT_EQ(LookAt(d, cell), CellImage::Flag) << cell;
  RepaintWindow(d.game, d.renderer);
  for (int16_t cell : mines) EXPECT_EQ(LookAt(d, cell), CellImage::Flag) << cell;
  EXPECT_EQ(LookAt(d, d.Cell(2, 2)), NumberImage(0));
}

// Games played through the rules, read by two properties: whatever the rules
// draw cell by cell equals what a full repaint draws from the state they
// leave behind, and the face-button reset afterwards leaves exactly the
// freshly painted, all-closed board.
struct Scenario {
  std::string name;
  std::vector<std::string_view> rows;
  std::function<void(DrawnGame&)> play;
  // False where the scenario changes the option after the drawing, so that a
  // repaint rightly draws otherwise.
  bool repaintMatches = true;
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string_view> kPlayBoard = {
    "........",  //
    "........",  //
    "....*...",  //
    "........",  //
    ".......*",  //
    "*.......",  //
};

// One mine in a corner: opening the far corner wins.
const std::vector<std::string_view> kWinBoard = {
    "........",  //
    "........",  //
    "........",  //
    "........",  //
    "........",  //
    ".......*",  //
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"Cascade", kPlayBoard, [](DrawnGame& d) { OpenCell(d.game, d.Cell(0, 0)); }},
      {"MarksThenCascadeAroundThem", kPlayBoard,
       [](DrawnGame& d) {
         CycleMark(d.game, d.Cell(1, 1));
         CycleMark(d.game, d.Cell(5, 3));
         CycleMark(d.game, d.Cell(5, 3));
         OpenCell(d.game, d.Cell(0, 0));
       }},
      {"Chord", kPlayBoard,
       [](DrawnGame& d) {
         OpenCell(d.game, d.Cell(4, 3));
         CycleMark(d.game, d.Cell(4, 2));
         Chord(d.game, d.Cell(4, 3));
       }},
      {"DuringPlay", kPlayBoard,
       [](DrawnGame& d) {
         CycleMark(d.game, d.Cell(4, 2));
         CycleMark(d.game, d.Cell(7, 5));
         CycleMark(d.game, d.Cell(7, 5));
         OpenCell(d.game, d.Cell(4, 3));
       }},
      {"LossWithMinesShown", kLossBoard,
       [](DrawnGame& d) { OpenCell(d.game, d.Cell(kLostColumn, kLostRow)); }},
      {"LossWithMinesHidden", kLossBoard,
       [](DrawnGame& d) {
         d.platform.checks[MenuItem::Menu_Game_BombVisi] = true;
         OpenCell(d.game, d.Cell(kLostColumn, kLostRow));
       }},
      // The option changed after the loss: the reset still undraws what the
      // board shows.
      {"OptionToggledAfterLoss", kLossBoard,
       [](DrawnGame& d) {
         OpenCell(d.game, d.Cell(kLostColumn, kLostRow));
         d.platform.checks[MenuItem::Menu_Game_BombVisi] = true;
       },
       false},
      {"OptionToggledAndRepaintedAfterLoss", kLossBoard,
       [](DrawnGame& d) {
         OpenCell(d.game, d.Cell(kLostColumn, kLostRow));
         d.platform.checks[MenuItem::Menu_Game_BombVisi] = true;
         RepaintWindow(d.game, d.renderer);
       }},
      {"WinOverAQuestionMark", kWinBoard,
       [](DrawnGame& d) {
         CycleMark(d.game, d.Cell(7, 5));
         CycleMark(d.game, d.Cell(7, 5));
         OpenCell(d.game, d.Cell(0, 0));
         ASSERT_EQ(d.game.GameState, GameState::Won);
       }},
      {"WinOverAFlag", kWinBoard,
       [](DrawnGame& d) {
         CycleMark(d.game, d.Cell(7, 5));
         OpenCell(d.game, d.Cell(0, 0));
         ASSERT_EQ(d.game.GameState, GameState::Won);
       }},
  };
  return scenarios;
}

std::vector<Scenario> RepaintMatchingScenarios() {
  std::vector<Scenario> out;
  for (const Scenario& s : Scenarios()) {
    if (s.repaintMatches) out.push_back(s);
  }
  return out;
}

class IncrementalDrawing : public ::testing::TestWithParam<Scenario> {};

TEST_P(IncrementalDrawing, EqualsAFullRepaint) {
  const auto& c = GetParam();
  for (int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    DrawnGame d(Edition::A, c.rows, scale);
    c.play(d);
    const Surface incremental = d.Pixels();
    RepaintWindow(d.game, d.renderer);
    EXPECT_TRUE(Differences(incremental, d.Pixels(), BoardArea(d)).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, IncrementalDrawing, ::testing::ValuesIn(RepaintMatchingScenarios()),
                         testing::CaseName());

class ResetDrawing : public ::testing::TestWithParam<Scenario> {};

TEST_P(ResetDrawing, LeavesExactlyTheAllClosedBoard) {
  const auto& c = GetParam();
  std::vector<std::string_view> blank(c.rows.size(), std::string_view("........"));
  DrawnGame fresh(Edition::A, blank);
  DrawnGame d(Edition::A, c.rows);
  c.play(d);
  ResetBoard(d.game);
  EXPECT_TRUE(Differences(fresh.Pixels(), d.Pixels(), BoardArea(d)).empty());
}

INSTANTIATE_TEST_SUITE_P(Cells, ResetDrawing, ::testing::ValuesIn(Scenarios()),
                         testing::CaseName());

// The real window reads the pixels only after the event, so a move's cells
// wait and are drawn together in memory order: the same pixels, at every
// scale, also when a reset undoes the move.
class WaitingDrawing : public ::testing::TestWithParam<Scenario> {};

TEST_P(WaitingDrawing, GivesThePixelsOfDrawingAtOnce) {
  const auto& c = GetParam();
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    DrawnGame atOnce(Edition::A, c.rows, scale);
    DrawnGame waiting(Edition::A, c.rows, scale);
    waiting.platform.readsLater = true;
    c.play(atOnce);
    c.play(waiting);
    EXPECT_TRUE(Differences(atOnce.Pixels(), waiting.Pixels()).empty());
    ResetBoard(atOnce.game);
    ResetBoard(waiting.game);
    EXPECT_TRUE(Differences(atOnce.Pixels(), waiting.Pixels()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, WaitingDrawing, ::testing::ValuesIn(Scenarios()),
                         testing::CaseName());

// The picture after the closed cell's look is XORed away over its whole box
// and the flag's ORed in, from the sheet: what flagging it must give.
Surface FlaggedByXorThenOr(const DrawnGame& d, int16_t cell) {
  Surface expected = d.Pixels();
  const PixelRect box = CellBox(d.game.board, cell, d.game.ViewScale);
  const int16_t o = OrientationOf(d.game.board, cell);
  StretchCopy(expected, box, d.renderer.sheet, CellSpriteRect(CellImage::Closed, o), RasterOp::Xor);
  StretchCopy(expected, box, d.renderer.sheet, CellSpriteRect(CellImage::Flag, o), RasterOp::Or);
  return expected;
}

// A sheet whose cell looks are not black outside their triangles (a picture
// file may hold one): a change is still the XOR of the old look and the OR
// of the new one over the whole box, neighbours' pixels included.
TEST(CellDrawing, ChangeIsXorThenOrOverTheBoxOnASheetNotBlackOutside) {
  for (int scale : {1, 3}) {
    for (bool readsLater : {false, true}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + (readsLater ? ", read later" : ""));
      DrawnGame d(Edition::A, kSevenBoard, scale);
      d.platform.readsLater = readsLater;
      for (int x = 0; x < 380; x += 7) d.renderer.sheet.Set(x, x % 20, 0x00A0B0C0 ^ x);
      RepaintWindow(d.game, d.renderer);
      const int16_t cell = d.Cell(5, 3);
      const Surface expected = FlaggedByXorThenOr(d, cell);
      CycleMark(d.game, cell);
      EXPECT_TRUE(Differences(expected, d.Pixels()).empty());
    }
  }
}

// A full paint draws each board row's band in one pass; its pixels are those
// of clearing the band and ORing onto it each cell's look over its whole box
// and the row's two fillers, for every look a played board shows, both
// orientations and each whole scale.
TEST(CellDrawing, FullPaintOfABandEqualsClearingItAndOringEachLook) {
  for (Edition e : {Edition::A, Edition::B}) {
    for (int scale : {1, 2, 3}) {
      SCOPED_TRACE(std::string(e == Edition::A ? "A" : "B") + " scale " + std::to_string(scale));
      DrawnGame d(e, kSevenBoard, scale);
      CycleMark(d.game, d.Cell(0, 4));
      OpenCell(d.game, d.Cell(1, 3));
      OpenCell(d.game, d.Cell(3, 1));
      OpenCell(d.game, d.Cell(2, 0));  // a mine
      RepaintWindow(d.game, d.renderer);
      const Board& b = d.game.board;
      Surface expected = d.Pixels();
      for (int16_t j = 0; j < b.BoardHeight; ++j) {
        PixelRect band = ScaledRect(d.game, 0, kTopMargin + 11 * j, 0, 11);
        band.w = expected.Width();
        FillBlack(expected, band);
        for (int16_t i = 0; i < b.BoardWidth; ++i) {
          const int16_t cell = d.Cell(i, j);
          const auto look = PaintLook(d.game, cell);
          if (!look) continue;
          StretchCopy(expected, CellBox(b, cell, scale), d.renderer.sheet,
                      CellSpriteRect(*look, OrientationOf(b, cell)), RasterOp::Or);
        }
        for (const PiecePlacement& p : {LeftFiller(b, j), RightFiller(b, j)}) {
          StretchCopy(expected, ScaledRect(d.game, p.dest.x, p.dest.y, p.dest.w, p.dest.h),
                      d.renderer.sheet, FramePieceRect(p.piece), RasterOp::Or);
        }
      }
      EXPECT_TRUE(Differences(expected, d.Pixels()).empty());
      // The lost board shows a wrong flag, mines and opened numbers besides.
      ASSERT_EQ(d.game.GameState, GameState::Lost);
      EXPECT_EQ(LookAt(d, d.Cell(0, 4)), CellImage::WrongFlag);
      EXPECT_EQ(LookAt(d, d.Cell(3, 1)), NumberImage(7));
    }
  }
}

// The sheet's flag becomes its closed look but for an inner block (columns
// 7-12, rows 3-6 of each orientation's sprite).
void FlagDiffersInABlock(Surface& sheet) {
  const int closed = static_cast<int>(CellImage::Closed), flag = static_cast<int>(CellImage::Flag);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool block = x >= 7 && x <= 12 && y % 10 >= 3 && y % 10 <= 6;
      if (!block) sheet.Set(flag + x, y, sheet.At(closed + x, y));
    }
  }
}

// A cell's change is the XOR of the old look and the OR of the new one over
// the triangle. Where the full paint drew each cell's look exactly, the
// change touches and shows only where the two looks differ, drawn at once
// or waiting. Where a part of edition A's window was lost and shows the
// window's colour, the change over it still gives the XOR and the OR and
// shows the whole box, also where the looks are alike.
TEST(CellDrawing, AChangeTouchesOnlyWhereTheLooksDifferWhileTheCellIsKnown) {
  for (int scale : {1, 2, 3}) {
    for (bool readsLater : {false, true}) {
      SCOPED_TRACE("scale " + std::to_string(scale) + (readsLater ? ", read later" : ""));
      DrawnGame d(Edition::A, kSevenBoard, scale);
      d.platform.readsLater = readsLater;
      FlagDiffersInABlock(d.renderer.sheet);
      d.FullPaint();
      auto expectXorThenOr = [&](int16_t cell, const PixelRect& shown) {
        const Surface expected = FlaggedByXorThenOr(d, cell);
        d.platform.rects.clear();
        CycleMark(d.game, cell);
        EXPECT_TRUE(Differences(expected, d.Pixels()).empty());
        ASSERT_EQ(d.platform.rects.size(), 1u);
        EXPECT_EQ(d.platform.rects.front(), shown);
      };
      for (int column : {4, 5}) {  // both orientations
        const int16_t cell = d.Cell(column, 3);
        const PixelRect box = CellBox(d.game.board, cell, scale);
        expectXorThenOr(cell, {box.x + 7 * scale, box.y + 3 * scale, 6 * scale, 4 * scale});
      }
      const int16_t cell = d.Cell(2, 4);
      const PixelRect box = CellBox(d.game.board, cell, scale);
      const PixelRect lost{box.x - 7, box.y - 5, box.w + 14, box.h + 10};
      PartsExposed(d.game, d.renderer, std::span(&lost, 1));
      expectXorThenOr(cell, box);
    }
  }
}

// Where a cell lands and which half of its sprite it is drawn from.
struct PlacementCase {
  std::string name;
  int scale;
  int column;
  int row;
  PixelRect box;
  int sheetRow;  // first sheet row of the half drawn
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class CellPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(CellPlacement, DrawsTheRightHalfAtItsBox) {
  const auto& c = GetParam();
  DrawnGame d(Edition::A,
              {"........", "........", "........", "........", "........", "........", "........",
               "........"},
              c.scale);
  d.renderer.surface.Reset(d.Pixels().Width(), d.Pixels().Height());
  PaintCell(d.game, d.renderer, d.Cell(c.column, c.row));
  EXPECT_TRUE(ShowsSprite(d, c.box, {static_cast<int>(CellImage::Closed), c.sheetRow, 20, 10}));
  // Nothing outside the box.
  const Surface& s = d.Pixels();
  int outside = 0;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const bool in =
          x >= c.box.x && x < c.box.x + c.box.w && y >= c.box.y && y < c.box.y + c.box.h;
      if (!in && s.At(x, y) != 0) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellPlacement,
    ::testing::Values(PlacementCase{"ApexUpScale2", 2, 3, 2, {80, 134, 40, 20}, 0},
                      PlacementCase{"ApexDownScale2", 2, 2, 2, {60, 132, 40, 20}, 10},
                      PlacementCase{"FirstCell", 1, 0, 0, {10, 44, 20, 10}, 10},
                      PlacementCase{"LastCellScale3", 3, 7, 7, {240, 363, 60, 30}, 10},
                      PlacementCase{"ApexUpScale3", 3, 7, 6, {240, 333, 60, 30}, 0}),
    testing::CaseName());

// What the player sees. Edition A shows every drawing at once, also in the
// middle of a long command; edition B shows its picture at each refresh.
TEST(Presenting, EditionAShowsEachCellAsSoonAsItIsDrawn) {
  DrawnGame d(Edition::A, kPlayBoard, 2);
  int cellsChecked = 0;
  auto original = d.game.hooks.ShowOpenedCell;
  d.game.hooks.ShowOpenedCell = [&](int16_t cell) {
    const size_t before = d.platform.rects.size();
    original(cell);
    ASSERT_EQ(d.platform.rects.size(), before + 1);
    EXPECT_EQ(d.platform.rects.back(), CellBox(d.game.board, cell, 2));
    ASSERT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
    ++cellsChecked;
  };
  OpenCell(d.game, d.Cell(0, 0));
  EXPECT_GT(cellsChecked, 20);
  CycleMark(d.game, d.Cell(4, 2));
  EXPECT_EQ(d.platform.rects.back(), CellBox(d.game.board, d.Cell(4, 2), 2));
  EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
}

// Where two looks agree on most of the triangle, a change shows only the
// part where they differ, and every pixel it changed; a look replaced by
// itself shows nothing.
TEST(Presenting, EditionAShowsOnlyWhereTheOldAndNewLooksDiffer) {
  for (int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    DrawnGame d(Edition::A, kPlayBoard, scale);
    // The flag's look becomes the closed one's but for one pixel at (9, 4)
    // of each orientation's sprite.
    Surface& sheet = d.renderer.sheet;
    const int closed = static_cast<int>(CellImage::Closed),
              flag = static_cast<int>(CellImage::Flag);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        if (x != 9 || y % 10 != 4) sheet.Set(flag + x, y, sheet.At(closed + x, y));
      }
    }
    d.FullPaint();
    d.platform.rects.clear();
    for (int column : {3, 4}) {  // both orientations
      const int16_t cell = d.Cell(column, 1);
      CycleMark(d.game, cell);
      ASSERT_EQ(d.platform.rects.size(), 1u);
      const PixelRect box = CellBox(d.game.board, cell, scale);
      EXPECT_EQ(d.platform.rects.back(),
                (PixelRect{box.x + 9 * scale, box.y + 4 * scale, scale, scale}));
      EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
      d.platform.rects.clear();
    }
    // The flag shown again over the flag: nothing changes, nothing is shown.
    ShowCellMark(d.game, d.renderer, d.Cell(3, 1), CellMark::Flag, kOverlayNone);
    EXPECT_TRUE(d.platform.rects.empty());
    EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
  }
}

TEST(Presenting, EditionBShowsACascadeCellByCellOrAllAtOnce) {
  for (bool allOpen : {false, true}) {
    SCOPED_TRACE(allOpen ? "open at once" : "cell by cell");
    DrawnGame d(Edition::B, kPlayBoard);
    d.platform.checks[MenuItem::Menu_Game_AllOpen] = allOpen;
    int shownWhileDrawing = 0;
    int drawn = 0;
    auto original = d.game.hooks.ShowOpenedCell;
    d.game.hooks.ShowOpenedCell = [&](int16_t cell) {
      const size_t before = d.platform.rects.size();
      original(cell);
      shownWhileDrawing += static_cast<int>(d.platform.rects.size() - before);
      ++drawn;
    };
    OpenCell(d.game, d.Cell(0, 0));
    ASSERT_GT(drawn, 20);
    EXPECT_EQ(shownWhileDrawing, allOpen ? 0 : drawn);
    // After the move the screen shows the whole move either way.
    EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
  }
}

TEST(Presenting, EditionBWithOpenAtOnceShowsMarksOnlyAtTheNextRefreshAsDrawn) {
  DrawnGame d(Edition::B, kPlayBoard);
  d.platform.checks[MenuItem::Menu_Game_AllOpen] = true;
  const Surface before = d.platform.screen;
  d.game.hooks.ShowCellMark(d.Cell(3, 3), CellMark::Flag, kOverlayNone);
  EXPECT_TRUE(Differences(before, d.platform.screen).empty());
  d.game.hooks.RefreshSurface();
  EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
  EXPECT_EQ(d.platform.rects.back(), CellBox(d.game.board, d.Cell(3, 3), 1));
  // Nothing new to show: nothing is presented.
  const size_t presents = d.platform.rects.size();
  d.game.hooks.RefreshSurface();
  EXPECT_EQ(d.platform.rects.size(), presents);
  // Two cells far apart: the refresh shows the two, not the box around them.
  d.game.hooks.ShowCellMark(d.Cell(0, 0), CellMark::Flag, kOverlayNone);
  d.game.hooks.ShowCellMark(d.Cell(7, 5), CellMark::Flag, kOverlayNone);
  d.platform.rects.clear();
  d.game.hooks.RefreshSurface();
  EXPECT_EQ(d.platform.rects, (std::vector<PixelRect>{CellBox(d.game.board, d.Cell(0, 0), 1),
                                                      CellBox(d.game.board, d.Cell(7, 5), 1)}));
  EXPECT_TRUE(Differences(d.platform.screen, d.Pixels()).empty());
}

}  // namespace
}  // namespace varnelle::testing
