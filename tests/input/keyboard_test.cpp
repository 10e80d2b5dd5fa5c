/*
 * Checks that the keyboard can play the board as the pointer does. The tests build up in layers:
 * MoveCursor steps between cells, CellPoint turns a cell into a point that HitTest maps back, and
 * RunKeyCommand must then cause the same calls and the same board as a press and release there.
 * The last group follows the KeyCursor itself, which starts hidden, is hidden again by pointer use
 * and is shown by the next key before that key may act.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "input/hit_test.h"
#include "input/pointer.h"
#include "rules/geometry.h"
#include "tests/support/board_picture.h"
#include "tests/support/fake_platform.h"

namespace varnelle {
namespace {

using testing::FakePlatform;

// Moves from one cell at the edges and corners of the board, on both
// orientations of triangles: an apex-down cell has (column + row) even.
struct MoveCase {
  const char* name;
  int16_t width;
  int16_t height;
  int16_t column;
  int16_t row;
  CursorMove move;
  int16_t toColumn;
  int16_t toRow;
};

// Each case names a start cell, one move and the cell expected afterwards. At an edge the expected
// cell equals the start, so a move that wrapped to the next row or left the board would fail.
class CursorMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoveTest, MovesToTheNeighbourOrStaysAtTheEdge) {
  const MoveCase& c = GetParam();
  // MoveCursor needs nothing but the board's dimensions, so no Game is made and the cells stay
  // unset.
  Board b;
  b.BoardWidth = c.width;
  b.BoardHeight = c.height;
  b.CellCount = static_cast<int16_t>(c.width * c.height);
  // Cells are numbered row by row from zero: column 29, row 15 on a board 30 wide is 29 + 15 * 30
  // = 479. The result is split back into column and row, so a failure shows which of the two is
  // wrong.
  const int16_t from = static_cast<int16_t>(c.column + c.row * c.width);
  const int16_t to = MoveCursor(b, from, c.move);
  EXPECT_EQ(ColumnOf(b, to), c.toColumn);
  EXPECT_EQ(RowOf(b, to), c.toRow);
}

using M = CursorMove;
// The corners are tried on boards of different parity because their orientation depends on it.
// Column 7, row 0 has an odd sum and its apex up, while column 4, row 0 on the 5 x 5 board has an
// even sum and its apex down.
INSTANTIATE_TEST_SUITE_P(
    Edges, CursorMoveTest,
    ::testing::Values(
        // Top-left corner, apex down.
        MoveCase{"TopLeftDownStaysOnLeft", 8, 8, 0, 0, M::Left, 0, 0},
        MoveCase{"TopLeftDownStaysOnUp", 8, 8, 0, 0, M::Up, 0, 0},
        MoveCase{"TopLeftDownGoesRight", 8, 8, 0, 0, M::Right, 1, 0},
        MoveCase{"TopLeftDownGoesDown", 8, 8, 0, 0, M::Down, 0, 1},
        // Top row, apex up: Up stays, Down goes to the apex-down cell below.
        MoveCase{"TopRowUpStaysOnUp", 8, 8, 3, 0, M::Up, 3, 0},
        MoveCase{"TopRowUpGoesDown", 8, 8, 3, 0, M::Down, 3, 1},
        // Top-right corner: apex up on an even width, apex down on an odd one.
        MoveCase{"TopRightUpStaysOnRight", 8, 8, 7, 0, M::Right, 7, 0},
        MoveCase{"TopRightUpGoesLeft", 8, 8, 7, 0, M::Left, 6, 0},
        MoveCase{"TopRightDownStaysOnRight", 5, 5, 4, 0, M::Right, 4, 0},
        MoveCase{"TopRightDownStaysOnUp", 5, 5, 4, 0, M::Up, 4, 0},
        // Left column, apex up (odd row): Left stays, Up and Down move.
        MoveCase{"LeftColumnUpStaysOnLeft", 8, 8, 0, 3, M::Left, 0, 3},
        MoveCase{"LeftColumnUpGoesUp", 8, 8, 0, 3, M::Up, 0, 2},
        MoveCase{"LeftColumnDownGoesDown", 8, 8, 0, 4, M::Down, 0, 5},
        // Bottom-left corner: apex up on an even height, apex down on an odd one.
        MoveCase{"BottomLeftUpStaysOnDown", 8, 8, 0, 7, M::Down, 0, 7},
        MoveCase{"BottomLeftUpStaysOnLeft", 8, 8, 0, 7, M::Left, 0, 7},
        MoveCase{"BottomLeftDownStaysOnDown", 5, 5, 0, 4, M::Down, 0, 4},
        MoveCase{"BottomLeftDownGoesUp", 5, 5, 0, 4, M::Up, 0, 3},
        // Bottom-right corner, apex down on 8 x 8, apex up on 30 x 16.
        MoveCase{"BottomRightDownStaysOnRight", 8, 8, 7, 7, M::Right, 7, 7},
        MoveCase{"BottomRightDownStaysOnDown", 8, 8, 7, 7, M::Down, 7, 7},
        MoveCase{"BottomRightUpStaysOnRight", 30, 16, 29, 15, M::Right, 29, 15},
        MoveCase{"BottomRightUpStaysOnDown", 30, 16, 29, 15, M::Down, 29, 15},
        MoveCase{"BottomRightUpGoesLeft", 30, 16, 29, 15, M::Left, 28, 15},
        // Right column in the middle, both orientations.
        MoveCase{"RightColumnDownStaysOnRight", 8, 8, 7, 3, M::Right, 7, 3},
        MoveCase{"RightColumnUpGoesDown", 8, 8, 7, 4, M::Down, 7, 5},
        // The largest board's far corner.
        MoveCase{"LargestBoardCornerStays", 50, 50, 49, 49, M::Down, 49, 49},
        MoveCase{"LargestBoardCornerGoesUp", 50, 50, 49, 49, M::Up, 49, 48}),
    [](const auto& info) { return std::string(info.param.name); });

// The point the keys press at lies inside the cell's own triangle, so the
// hit test gives back the same cell on every board, scale and pixel factor.
struct PointCase {
  const char* name;
  int16_t width;
  int16_t height;
  int scale;
  int pixelFactor;
};

// A round trip from cell to point to cell. CellPoint has to apply the view scale and the pixel
// factors just as HitTest takes them out again, so a change to either one must keep the two in
// step.
class CellPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(CellPointTest, HitTestFindsTheSameCell) {
  const PointCase& c = GetParam();
  FakePlatform platform;
  Game game(platform, Edition::A);
  game.board.BoardWidth = c.width;
  game.board.BoardHeight = c.height;
  game.board.CellCount = static_cast<int16_t>(c.width * c.height);
  game.ViewScale = static_cast<float>(c.scale);
  // Both axes get the same factor. It multiplies the pointer coordinates on top of the scale, so
  // with 15 the pixel 25 is passed as 375.
  game.PixelFactorX = game.PixelFactorY = c.pixelFactor;
  // The loop runs over the whole board, so it meets both orientations and the cells on the edges.
  // It stops at the first cell that fails, since one wrong offset would fail many others as well.
  for (int16_t cell = 0; cell < game.board.CellCount; ++cell) {
    const SurfacePoint p = CellPoint(game, cell);
    ASSERT_EQ(HitTest(game, p.x, p.y, game.ViewScale), cell) << "cell " << cell;
  }
}

// The cases change size, scale and factor separately: an odd width, scales 1 to 3, a factor of 15,
// and a 50 x 50 board whose 2500 cells still fit the int16_t index.
INSTANTIATE_TEST_SUITE_P(Boards, CellPointTest,
                         ::testing::Values(PointCase{"Beginner1x", 8, 8, 1, 1},
                                           PointCase{"Beginner2x", 8, 8, 2, 1},
                                           PointCase{"OddSize3x", 9, 5, 3, 1},
                                           PointCase{"Expert1xTwips", 30, 16, 1, 15},
                                           PointCase{"Largest2x", 50, 50, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key on the cursor's cell must do exactly what a pointer press and
// release on that cell do: the same hook and platform calls in the same
// order, and the same board afterwards. Two identical games, one played with
// the pointer, one with the keys.
struct SameAsPointerCase {
  const char* name;
  std::vector<std::string_view> board;
  int16_t cell;
  KeyCommand key;
  Button button;
  // Used for the pointer press alone. The key command carries no modifiers, so Chord on the
  // keyboard is matched with a left press holding Ctrl.
  Modifiers modifiers;
  bool ctrlLock;
};

class KeyActsAsPointerTest : public ::testing::TestWithParam<SameAsPointerCase> {
 protected:
  // Brings both games to the same start. The seed is set after the board is built, so random draws
  // made while playing begin from the same state in both. The log is cleared last, which keeps the
  // calls made during the set-up out of the comparison.
  static void Load(Game& game, FakePlatform& platform, const SameAsPointerCase& c) {
    testing::SetBoardFromPicture(game, c.board);
    testing::RecordHooks(game, platform.log);
    platform.checks[MenuItem::Menu_Game_CTRLLOCK] = c.ctrlLock;
    game.rng = Rng(42);
    platform.log.clear();
  }
};

TEST_P(KeyActsAsPointerTest, SameCallsAndSameBoard) {
  const SameAsPointerCase& c = GetParam();
  for (Edition e : {Edition::A, Edition::B}) {
    SCOPED_TRACE(e == Edition::A ? "edition A" : "edition B");
    // Two platforms, one for each game, so that the calls land in separate logs that can be
    // compared line by line.
    FakePlatform pp;
    FakePlatform kp;
    Game pg(pp, e);
    Game kg(kp, e);
    Load(pg, pp, c);
    Load(kg, kp, c);

    const PixelRect box = CellBox(pg.board, c.cell, pg.ViewScale);
    const double y = box.y + (OrientationOf(pg.board, c.cell) == 1 ? 7 : 2);
    PointerPress(pg, c.button, c.modifiers, box.x + 10, y);
    PointerRelease(pg);

    // The cursor starts as shown. A hidden one would spend the command on appearing, and the key
    // game would log no calls.
    KeyCursor cursor{ColumnOf(kg.board, c.cell), RowOf(kg.board, c.cell), true};
    RunKeyCommand(kg, cursor, c.key);

    // Two empty logs would also be equal, so this makes sure the pointer really caused something
    // to compare with.
    EXPECT_FALSE(pp.log.empty());
    EXPECT_EQ(kp.log, pp.log);
    // The picture form shows the cells of both boards as text, so a mismatch can be read in the
    // failure message. State and mine count are compared separately below.
    EXPECT_EQ(testing::PictureOf(kg.board), testing::PictureOf(pg.board));
    EXPECT_EQ(kg.GameState, pg.GameState);
    EXPECT_EQ(kg.MinesLeft, pg.MinesLeft);
    EXPECT_EQ(CursorCell(kg, cursor), c.cell) << "an action key does not move the cursor";
  }
}

// An o in the picture is a cell already open, which decides what a press on a mine does. The first
// case has none, so its press is the first opening and the mine moves away; OpenMineLoses has one
// at cell 0, so pressing the mine at cell 1 loses. In the chord cases the flag at cell 2 satisfies
// the number on the open cell 0.
INSTANTIATE_TEST_SUITE_P(
    Commands, KeyActsAsPointerTest,
    ::testing::Values(SameAsPointerCase{"OpenFirstCellOnAMineRelocatesIt",
                                        {"*....", ".....", ".....", ".....", "....*"},
                                        0,
                                        KeyCommand::Open,
                                        Button::Left,
                                        {},
                                        false},
                      SameAsPointerCase{"OpenEmptyCellCascades",
                                        {"o....", ".....", ".....", ".....", "....*"},
                                        12,
                                        KeyCommand::Open,
                                        Button::Left,
                                        {},
                                        false},
                      SameAsPointerCase{"OpenMineLoses",
                                        {"o*...", ".....", ".....", ".....", "....."},
                                        1,
                                        KeyCommand::Open,
                                        Button::Left,
                                        {},
                                        false},
                      SameAsPointerCase{"OpenOnAFlagDoesNothingButTheFace",
                                        {"oX...", ".....", ".....", ".....", "....."},
                                        1,
                                        KeyCommand::Open,
                                        Button::Left,
                                        {},
                                        false},
                      SameAsPointerCase{"MarkCyclesTheFlag",
                                        {"o*...", ".....", ".....", ".....", "....."},
                                        3,
                                        KeyCommand::Mark,
                                        Button::Right,
                                        {},
                                        false},
                      SameAsPointerCase{"MarkTurnsAFlagIntoAQuestion",
                                        {"oX...", ".....", ".....", ".....", "....."},
                                        1,
                                        KeyCommand::Mark,
                                        Button::Right,
                                        {},
                                        false},
                      SameAsPointerCase{"ChordOpensAroundASatisfiedNumber",
                                        {"o.X..", ".....", ".....", ".....", "....."},
                                        0,
                                        KeyCommand::Chord,
                                        Button::Left,
                                        Modifiers{.ctrl = true},
                                        false},
                      SameAsPointerCase{"OpenOnANumberChordsUnderCtrlLock",
                                        {"o.X..", ".....", ".....", ".....", "....."},
                                        0,
                                        KeyCommand::Open,
                                        Button::Left,
                                        {},
                                        true}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform is declared before the game because members are built in that order and the game is
// constructed with it.
struct CursorFixture : ::testing::Test {
  FakePlatform platform;
  Game game{platform, Edition::A};
  KeyCursor cursor;

  void SetUp() override {
    testing::SetBoardFromPicture(game, {"*....", ".....", ".....", ".....", "....."});
    testing::RecordHooks(game, platform.log);
    // Cleared after loading, so an empty log in a test means that the keys themselves caused no
    // calls.
    platform.log.clear();
  }
};

// The result is true when a key makes the cursor appear or moves it, and false when the edge stops
// a move. The first Open just shows the cursor: cell 0 holds a mine, and no call reaches the
// hooks.
TEST_F(CursorFixture, FirstKeyOnlyShowsTheCursorOnCellZero) {
  EXPECT_TRUE(RunKeyCommand(game, cursor, KeyCommand::Open));
  EXPECT_TRUE(cursor.shown);
  EXPECT_EQ(CursorCell(game, cursor), 0);
  EXPECT_TRUE(platform.log.empty()) << "no click while the cursor was hidden";
  EXPECT_TRUE(RunKeyCommand(game, cursor, KeyCommand::MoveRight));
  EXPECT_EQ(CursorCell(game, cursor), 1);
  EXPECT_FALSE(RunKeyCommand(game, cursor, KeyCommand::MoveUp)) << "the top edge stops it";
}

TEST_F(CursorFixture, PointerHidesTheCursorAndTheNextKeyShowsItWhereThePointerPressed) {
  cursor.shown = true;
  const SurfacePoint p = CellPoint(game, 13);
  PointerUsed(game, cursor, p.x, p.y);
  EXPECT_FALSE(cursor.shown);
  // Had the move been carried out too, the cursor would be on cell 12.
  EXPECT_TRUE(RunKeyCommand(game, cursor, KeyCommand::MoveLeft));
  EXPECT_TRUE(cursor.shown);
  EXPECT_EQ(CursorCell(game, cursor), 13) << "showing it again does not move it";
  // A press beside the board (the face, the margins) hides it but keeps its cell.
  PointerUsed(game, cursor, 1, 1);
  EXPECT_FALSE(cursor.shown);
  EXPECT_EQ(CursorCell(game, cursor), 13);
}

// The stored column and row may come from a larger board. On 5 x 5 they are limited to column 4,
// row 4, which is 4 + 4 * 5 = 24. A move starts from that limited cell and not from the stored
// column 49, so Left gives 23.
TEST_F(CursorFixture, SmallerBoardKeepsTheCursorInside) {
  cursor = {49, 49, true};
  EXPECT_EQ(CursorCell(game, cursor), 24);
  RunKeyCommand(game, cursor, KeyCommand::MoveLeft);
  EXPECT_EQ(CursorCell(game, cursor), 23);
}

}  // namespace
}  // namespace varnelle
