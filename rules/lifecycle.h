#pragma once
// Game lifecycle: new game, the face-button reset, the one-second tick, the
// captions and the window size that follows from the board.

#include <cstdint>
#include <string>

#include "rules/game.h"

namespace varnelle {

// Decimal with one leading space when >= 0, a minus sign when negative.
std::string NumberText(int value);

// Starts a new game with the board size, mine count and options in force.
// The first run of a program also applies the first-start defaults and the
// settings file.
void NewGame(Game& game);

// The face button's reset in place (Traits().faceResetsInPlace): the same
// game state as NewGame, undrawing the changed cells one by one instead of
// repainting the window.
void ResetBoard(Game& game);

// Handler of the one-second timer.
void TimerTick(Game& game);

// Sizes the main window to the board at the current scale: width, then
// height (keeping the non-client height).
void SizeWindowWidth(Game& game);
void SizeWindowHeight(Game& game);

// The picture's size in pixels: the whole drawn window content.
int PictureWidth(const Game& game);
int PictureHeight(const Game& game);

// The "/r" text: every CellValue in two digits and a comma, a character 13
// after each row.
std::string BoardDump(const Board& board);

}  // namespace varnelle
