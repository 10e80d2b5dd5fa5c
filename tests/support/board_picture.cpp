/*
 * Turns text pictures into boards and back, so a test can write down a position and compare the
 * outcome in the same characters. SetBoardFromPicture writes cells and counters directly, without
 * playing any moves, and PictureOf reads the cells back. Both the filling and the later
 * consistency check count mines through MinedNeighbours.
 */
#include "tests/support/board_picture.h"

#include <stdexcept>

#include "rules/geometry.h"

namespace varnelle::testing {

namespace {
bool MineChar(char c) { return c == '*' || c == 'X' || c == '!'; }

int MinedNeighbours(const Board& b, int16_t cell) {
  int count = 0;
  for (int16_t d = 0; d < kDirectionCount; ++d) {
    const int16_t n = NeighbourOf(b, cell, d);
    if (n != -1 && IsMined(b, n)) ++count;
  }
  return count;
}
}  // namespace

void SetBoardFromPicture(Game& game, const std::vector<std::string_view>& rows) {
  Board& b = game.board;
  const auto height = static_cast<int16_t>(rows.size());
  // at(0) throws std::out_of_range for a picture without rows.
  const auto width = static_cast<int16_t>(rows.at(0).size());
  int16_t mines = 0, opened = 0, flags = 0;
  SetBoardSize(b, width, height, 0);
  for (int16_t r = 0; r < height; ++r) {
    if (rows[r].size() != static_cast<size_t>(width)) throw std::invalid_argument("ragged picture");
    for (int16_t c = 0; c < width; ++c) {
      const auto i = static_cast<int16_t>(c + r * width);
      const char ch = rows[r][c];
      b.CellValue[i] = MineChar(ch) ? MineBias : 0;
      b.CellOpen[i] = ch == 'o' ? CellOpen::Opened : CellOpen::Closed;
      b.CellMark[i] = (ch == 'F' || ch == 'X')   ? CellMark::Flag
                      : (ch == '?' || ch == '!') ? CellMark::Question
                                                 : CellMark::None;
      mines += MineChar(ch) ? 1 : 0;
      opened += ch == 'o' ? 1 : 0;
      flags += b.CellMark[i] == CellMark::Flag ? 1 : 0;
    }
  }
  // A second pass, because a count also needs the mines of later rows. The sums go into the array
  // still being read, so IsMined must answer the same before and after a cell's count is added. A
  // mine with two mined neighbours ends at 13 + 2 = 15.
  for (int16_t i = 0; i < b.CellCount; ++i) {
    b.CellValue[i] = static_cast<int16_t>(b.CellValue[i] + MinedNeighbours(b, i));
  }
  b.MineCount = mines;
  game.GameState = GameState::Playing;
  game.OpenedCount = opened;
  // Flags on safe cells count too, so this can go negative: the single row "F." gives 0 - 1 = -1.
  game.MinesLeft = static_cast<int16_t>(mines - flags);
  game.ExplodedCell = kNoCell;
}

std::vector<std::string> PictureOf(const Board& b) {
  std::vector<std::string> rows;
  for (int16_t r = 0; r < b.BoardHeight; ++r) {
    std::string row;
    for (int16_t c = 0; c < b.BoardWidth; ++c) {
      const int16_t i = CellAt(b, c, r);
      const bool mine = IsMined(b, i);
      // Tested first, so an opened cell reads o even if it holds a mine or a mark.
      if (b.CellOpen[i] == CellOpen::Opened) {
        row += 'o';
      } else if (b.CellMark[i] == CellMark::Flag) {
        row += mine ? 'X' : 'F';
      } else if (b.CellMark[i] == CellMark::Question) {
        row += mine ? '!' : '?';
      } else {
        row += mine ? '*' : '.';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

bool NeighbourCountsConsistent(const Board& b) {
  for (int16_t i = 0; i < b.CellCount; ++i) {
    const int expected = MinedNeighbours(b, i) + (IsMined(b, i) ? MineBias : 0);
    if (b.CellValue[i] != expected) return false;
  }
  return true;
}

int MinesOn(const Board& b) {
  int n = 0;
  for (int16_t i = 0; i < b.CellCount; ++i) n += IsMined(b, i) ? 1 : 0;
  return n;
}

const std::vector<std::string_view>& OneMineExpertBoard() {
  // The views in rows point into these two strings, so both are static and built first. The mine
  // lands in cell 29 + 15 * 30 = 479.
  static const std::string row(30, '.');
  static const std::string last = std::string(29, '.') + "*";
  static const std::vector<std::string_view> rows = [] {
    std::vector<std::string_view> r(15, row);
    r.push_back(last);
    return r;
  }();
  return rows;
}

}  // namespace varnelle::testing
