#pragma once
// The rules of play: opening a cell with its region, the mark cycle and the
// chord. Each operation draws a cell, then changes its state; the drawing
// keeps its own record of what each cell shows, so it needs no such order.

#include <array>
#include <cstdint>
#include <span>

#include "rules/game.h"
#include "rules/geometry.h"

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

// The closed neighbours of one cell, in direction order, with how many of
// them carry a flag and how many no mark.
struct ClosedNeighbours {
  std::array<int16_t, kDirectionCount> cells;
  int16_t count = 0;
  int16_t flags = 0;
  int16_t unmarked = 0;
};

// Surveys the closed neighbours of cell in the given directions (all twelve
// when none are given).
ClosedNeighbours SurveyClosed(const Board& b, int16_t cell,
                              std::span<const int16_t> directions = {});

// Opens closed cell p and everything that follows from it; ends the game on
// a mine or on the last safe cell.
void OpenCell(Game& game, int16_t p);

// Opens the empty region around the just-opened empty cell p, breadth first.
void OpenRegion(Game& game, int16_t p);

// Advances the mark of closed cell p: none -> flag -> question -> none.
void CycleMark(Game& game, int16_t p);

// The mark cycle's first step without its sound: closed unmarked cell p
// gets a flag, and one mine fewer is left to find.
void PlaceFlag(Game& game, int16_t p);

// Opens the other closed neighbours of opened cell p when its flags match
// its number, stopping when the game ends. True when it opened any.
bool Chord(Game& game, int16_t p);

// "T:" time " R:" mines, the caption of every tick.
std::string TimeCaption(const Game& game);

}  // namespace varnelle
