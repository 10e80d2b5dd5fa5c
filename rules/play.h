#pragma once
// The rules of play: opening a cell with its region, the mark cycle and the
// chord. Each operation draws a cell before it changes the cell's state,
// because the drawing replaces the look the cell shows now.

#include <cstdint>

#include "rules/game.h"

namespace varnelle {

// Sound cues and faces the rules ask for.
enum SoundCue : int16_t { kCueStart = 0, kCueOpen = 1, kCueMine = 2, kCueWin = 3, kCueMark = 4 };
enum FaceState : int16_t {
  kFaceSmile = 1,
  kFaceSurprised = 2,
  kFaceLost = 3,
  kFaceWon = 4,
  kFacePressed = 5
};
// Overlays drawn over closed cells at the end of a game.
enum CellOverlay : int16_t {
  kOverlayNone = 0,
  kOverlayMine = 1,
  kOverlayWrongFlag = 2,
  kOverlayFlag = 3
};

// Opens closed cell p and everything that follows from it; ends the game on
// a mine or on the last safe cell.
void OpenCell(Game& game, int16_t p);

// Opens the empty region around the just-opened empty cell p, breadth first.
void OpenRegion(Game& game, int16_t p);

// Advances the mark of closed cell p: none -> flag -> question -> none.
void CycleMark(Game& game, int16_t p);

// Opens the other closed neighbours of opened cell p when its flags match
// its number.
void Chord(Game& game, int16_t p);

// "T:" time " R:" mines, the caption of every tick.
std::string TimeCaption(const Game& game);

}  // namespace varnelle
