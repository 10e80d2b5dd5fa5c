#include "autopilot/autopilot.h"

#include <bitset>
#include <string>

#include "autopilot/either_or.h"
#include "rules/geometry.h"
#include "rules/play.h"

namespace varnelle {

namespace {

// Opened cells whose closed neighbours all carry a flag. No phase can do
// anything with such a cell: it has nothing to flag, nothing to open and no
// pair to search. It stays so for the rest of the run, because the auto-pilot
// only opens cells and places flags, so each pass skips it and its work
// shrinks to the edge of the opened area.
using Settled = std::bitset<CellCapacity>;

bool AllFlagged(const ClosedNeighbours& closed) { return closed.count == closed.flags; }

void ShowPhase(Game& game, int phase) {
  // Built once: the command sets a caption three times per pass.
  static const std::array<std::string, 3> captions = {std::string(kAutoPilotCaptions[0]),
                                                      std::string(kAutoPilotCaptions[1]),
                                                      std::string(kAutoPilotCaptions[2])};
  game.platform.SetCaption(captions[phase - 1]);
}

// Phase 1: a number with as many closed neighbours as it shows has a mine
// under each of them.
void FlagForced(Game& game, Settled& settled, bool& progress) {
  ShowPhase(game, 1);
  Board& b = game.board;
  for (int16_t j = 0; j < b.CellCount; ++j) {
    if (b.CellOpen[j] != CellOpen::Opened || settled[j]) continue;
    const ClosedNeighbours closed = SurveyClosed(b, j);
    if (AllFlagged(closed)) {
      settled.set(j);
      continue;
    }
    if (closed.count != b.CellValue[j]) continue;
    for (int16_t i = 0; i < closed.count; ++i) {
      const int16_t n = closed.cells[i];
      if (b.CellMark[n] != CellMark::None) continue;
      progress = true;
      PlaceFlag(game, n);
      if (game.Traits().refreshesEachStep) game.hooks.RefreshSurface();
    }
  }
}

// Phase 2: a number with as many flags as it shows has no mine under its
// other closed neighbours: the player's chord, on every opened number.
void ChordSatisfied(Game& game, const Settled& settled, bool& progress) {
  ShowPhase(game, 2);
  const Board& b = game.board;
  for (int16_t j = 0; j < b.CellCount; ++j) {
    if (b.CellOpen[j] == CellOpen::Opened && !settled[j] && Chord(game, j)) progress = true;
  }
}

// Phase 3: numbers that still need one mine between exactly two closed
// unmarked neighbours go to the either-or search, corner by corner. Returns
// false when the game has ended.
bool SearchEitherOr(Game& game, Settled& settled, bool& progress) {
  ShowPhase(game, 3);
  const Board& b = game.board;
  for (int16_t j = 0; j < b.CellCount; ++j) {
    if (game.Ended()) return false;
    if (b.CellOpen[j] != CellOpen::Opened || b.CellValue[j] == 0 || settled[j]) continue;
    const ClosedNeighbours closed = SurveyClosed(b, j);
    if (AllFlagged(closed)) {
      settled.set(j);
      continue;
    }
    if (b.CellValue[j] - closed.flags != 1 || closed.unmarked != 2) continue;
    const int16_t first = OrientationOf(b, j) == 0 ? kFirstCornerApexDown : kFirstCornerApexUp;
    for (int16_t c = first; c < first + kCornersPerCell; ++c) EitherOrSearch(game, j, c, progress);
  }
  return true;
}

}  // namespace

void RunAutoPilot(Game& game) {
  if (game.Ended()) return;
  if (game.Traits().ledCounters) game.hooks.RepaintStatusPanel();
  if (game.ElapsedTime < kAutoPilotPenaltyBelow) {
    game.ElapsedTime = static_cast<int16_t>(game.ElapsedTime + kAutoPilotPenalty);
  }
  // Flagging does not look at the game state: when the last search of a
  // pass ends the game and leaves progress set, one more flagging pass runs
  // before the chord phase notices.
  Settled settled;
  bool progress = true;
  while (progress) {
    progress = false;
    FlagForced(game, settled, progress);
    ChordSatisfied(game, settled, progress);
    if (game.Ended()) return;
    if (!SearchEitherOr(game, settled, progress)) return;
  }
  if (game.GameState == GameState::Playing) game.hooks.DrawFace(kFaceSmile);
}

void InstallAutopilotHooks(Game& game) {
  game.hooks.FillCornerTable = [&game] { FillCornerTable(game); };
}

}  // namespace varnelle
