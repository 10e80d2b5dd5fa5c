#pragma once
// The board record: size, mine count and the three per-cell arrays.

#include <array>
#include <cstdint>

namespace varnelle {

inline constexpr int CellCapacity = 3001;  // fixed room of each per-cell array
inline constexpr int16_t MineBias = 13;    // added to CellValue of a mined cell
inline constexpr int16_t kMaxBoardSide = 50;
inline constexpr int16_t kMinBoardSide = 5;

// The player's mark on a closed cell. The per-cell arrays keep 16 bits a
// cell, the board record's layout.
enum class CellMark : int16_t { None = 0, Flag = 1, Question = 2 };
// Whether a cell has been opened.
enum class CellOpen : int16_t { Closed = 0, Opened = 1 };

struct Board {
  int16_t BoardWidth = 8;
  int16_t BoardHeight = 8;
  int16_t CellCount = 64;
  int16_t MineCount = 7;
  // Neighbour mine count 0..12, plus MineBias on a mined cell (13..25).
  std::array<int16_t, CellCapacity> CellValue{};
  std::array<varnelle::CellMark, CellCapacity> CellMark{};
  std::array<varnelle::CellOpen, CellCapacity> CellOpen{};
};

// A CellValue that holds a mine (MineBias added).
inline bool IsMineValue(int16_t value) { return value >= MineBias; }
inline bool IsMined(const Board& b, int16_t cell) { return IsMineValue(b.CellValue[cell]); }

// The limits every new game relies on: at least 5 x 5, at most CellCapacity
// cells, and at least one mine and one safe cell.
inline bool BoardIsValid(const Board& b) {
  return b.BoardWidth >= kMinBoardSide && b.BoardHeight >= kMinBoardSide &&
         b.BoardWidth * b.BoardHeight <= CellCapacity &&
         b.CellCount == b.BoardWidth * b.BoardHeight && b.MineCount >= 1 &&
         b.MineCount <= b.CellCount - 1;
}

// Pulls a board to the nearest one BoardIsValid accepts: each side into
// kMinBoardSide..kMaxBoardSide, then the mines into 1..cells - 1.
inline void ClampBoard(Board& b) {
  const auto side = [](int16_t v) {
    return v < kMinBoardSide ? kMinBoardSide : v > kMaxBoardSide ? kMaxBoardSide : v;
  };
  b.BoardWidth = side(b.BoardWidth);
  b.BoardHeight = side(b.BoardHeight);
  b.CellCount = static_cast<int16_t>(b.BoardWidth * b.BoardHeight);
  const auto most = static_cast<int16_t>(b.CellCount - 1);
  b.MineCount = b.MineCount < 1 ? int16_t{1} : b.MineCount > most ? most : b.MineCount;
}

inline void SetBoardSize(Board& b, int16_t width, int16_t height, int16_t mines) {
  b.BoardWidth = width;
  b.BoardHeight = height;
  b.CellCount = static_cast<int16_t>(width * height);
  b.MineCount = mines;
}

}  // namespace varnelle
