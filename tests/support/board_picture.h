#pragma once
// Small boards drawn as text, one string per row, one character per cell:
//   .  closed safe        *  closed mine
//   o  opened safe        F  flag on a safe cell     X  flag on a mine
//   ?  question on safe   !  question on a mine
// The mine count, the neighbour counts, marks and open states follow from
// the picture. Opened cells are counted in `opened` for the game state.

#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/game.h"

namespace varnelle::testing {

// Sets game.board from the picture and the counters of a running game
// (GameState 0, OpenedCount, MinesLeft = mines - flags).
void SetBoardFromPicture(Game& game, const std::vector<std::string_view>& rows);

// The board's state as a picture in the same characters.
std::vector<std::string> PictureOf(const Board& board);

// True when every CellValue equals the mined-neighbour count (+13 on a mine).
bool NeighbourCountsConsistent(const Board& board);

int MinesOn(const Board& board);

// The expert board (30 x 16) with its one mine in the last cell: opening the
// first cell opens the whole board and wins.
const std::vector<std::string_view>& OneMineExpertBoard();

}  // namespace varnelle::testing
