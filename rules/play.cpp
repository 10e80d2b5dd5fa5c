/*
 * Plays the moves on the shared Game, asking the hooks for drawing and sound. OpenCell is the
 * centre: it opens one cell, spreads through OpenRegion when the number is 0, and settles a loss
 * or a win. Chord picks neighbours with SurveyClosed and opens them through OpenCell, so a chord
 * can end the game as well. OpenedCount, raised with each safe cell opened, decides the win.
 */
#include "rules/play.h"

#include <array>

#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "rules/texts.h"

namespace varnelle {

namespace {

bool Sound(const Game& game) { return game.Checked(MenuItem::Menu_Game_Sound); }

// A refresh point of a move: shows the picture where the edition shows it
// step by step.
void RefreshStep(Game& game) {
  if (game.Traits().refreshesEachStep) game.hooks.RefreshSurface();
}

// Changes the picture only; CellMark and CellOpen keep their values. Correctly flagged mines are
// left as they look, and p is skipped because OpenCell has already shown it.
void RevealAfterLoss(Game& game, int16_t p) {
  Board& b = game.board;
  for (int16_t i = 0; i < b.CellCount; ++i) {
    if (i == p) continue;
    const bool mined = IsMined(b, i);
    const CellMark mark = b.CellMark[i];
    if (mined && (mark == CellMark::None || mark == CellMark::Question)) {
      game.hooks.ShowCellMark(i, CellMark::None, kOverlayMine);
    } else if (mark == CellMark::Flag && !mined) {
      game.hooks.ShowCellMark(i, CellMark::None, kOverlayWrongFlag);
    }
  }
}

void Win(Game& game) {
  Board& b = game.board;
  game.hooks.PlaySoundCue(kCueWin, Sound(game));
  game.hooks.DrawFace(kFaceWon);
  game.platform.SetCaption(std::string(text::kTimePrefix) + NumberText(game.ElapsedTime) +
                           std::string(text::kWonSuffix));
  game.GameState = GameState::Won;
  for (int16_t i = 0; i < b.CellCount; ++i) {
    // At a win the cells still closed are exactly the mines, so each is shown with a flag,
    // whatever its mark was.
    if (b.CellOpen[i] == CellOpen::Closed) game.hooks.ShowCellMark(i, CellMark::None, kOverlayFlag);
  }
  RefreshStep(game);
  game.hooks.CheckBestTime(game.ElapsedTime);
}

}  // namespace

void OpenCell(Game& game, int16_t p) {
  Board& b = game.board;
  game.hooks.DrawFace(kFaceSurprised);
  const int16_t value = b.CellValue[p];
  if (!IsMineValue(value)) {
    game.hooks.PlaySoundCue(kCueOpen, Sound(game));
    game.hooks.ShowOpenedCell(p);
    RefreshStep(game);
    b.CellOpen[p] = CellOpen::Opened;
    ++game.OpenedCount;
    if (value == 0) {
      // p must be Opened by now, or the search would meet it again as a neighbour and count it
      // twice.
      OpenRegion(game, p);
      RefreshStep(game);
    }
  } else {
    game.hooks.PlaySoundCue(kCueMine, Sound(game));
    game.hooks.ShowOpenedCell(p);
    RefreshStep(game);
    game.hooks.DrawFace(kFaceLost);
    const bool hidden = game.Checked(MenuItem::Menu_Game_BombVisi);
    if (game.Traits().recordsExplodedCell) game.ExplodedCell = p;
    // Remembers how the lost board is drawn, so that the face button counts
    // the looks to undo by what is on screen even if the option changes.
    if (game.Traits().faceResetsInPlace) game.MinesHiddenAtLoss = hidden;
    game.GameState = GameState::Lost;
    if (!hidden) {
      RevealAfterLoss(game, p);
      RefreshStep(game);
    }
  }
  // Tested after OpenRegion so that its cells count too: 100 cells with 15 mines are won at 85
  // opened. The mine test keeps a loss from passing for a win.
  if (!IsMined(b, p) && game.OpenedCount == b.CellCount - b.MineCount) Win(game);
}

void OpenRegion(Game& game, int16_t p) {
  Board& b = game.board;
  // Positions 1..CellCount are used, so the queue needs one entry more than
  // the largest board.
  std::array<int16_t, CellCapacity + 1> queue;
  int read = 1;
  int write = 1;
  queue[1] = p;
  for (;;) {
    for (const int16_t n : NeighboursOf(b, queue[read])) {
      // Cells are opened as they are found, so none enters the queue twice. Marked cells stay
      // closed. No mine test is needed, as a cell of value 0 has no mined neighbour.
      if (n < 0 || b.CellOpen[n] == CellOpen::Opened || b.CellMark[n] != CellMark::None) continue;
      game.hooks.ShowOpenedCell(n);
      b.CellOpen[n] = CellOpen::Opened;
      ++game.OpenedCount;
      if (b.CellValue[n] == 0) queue[++write] = n;
    }
    // write is the last position filled: if position 1 adds two empty cells it becomes 3, and the
    // search ends once read reaches it with nothing added.
    if (write == read) break;
    ++read;
  }
}

ClosedNeighbours SurveyClosed(const Board& b, int16_t cell, std::span<const int16_t> directions) {
  static constexpr std::array<int16_t, kDirectionCount> kAll = {0, 1, 2, 3, 4,  5,
                                                                6, 7, 8, 9, 10, 11};
  if (directions.empty()) directions = kAll;
  const Neighbourhood around = NeighboursOf(b, cell);
  ClosedNeighbours out;
  for (const int16_t d : directions) {
    const int16_t n = InDirection(around, d);
    if (n == -1 || b.CellOpen[n] == CellOpen::Opened) continue;
    // Only the first count entries are filled. A question mark raises neither flags nor unmarked,
    // so those two need not add up to count.
    out.cells[out.count++] = n;
    if (b.CellMark[n] == CellMark::Flag) ++out.flags;
    if (b.CellMark[n] == CellMark::None) ++out.unmarked;
  }
  return out;
}

void PlaceFlag(Game& game, int16_t p) {
  game.hooks.ShowCellMark(p, CellMark::Flag, kOverlayNone);
  game.board.CellMark[p] = CellMark::Flag;
  // Goes below zero when more flags than mines are set; CycleMark gives the one back when the flag
  // becomes a question mark.
  --game.MinesLeft;
}

void CycleMark(Game& game, int16_t p) {
  Board& b = game.board;
  game.hooks.PlaySoundCue(kCueMark, Sound(game));
  switch (b.CellMark[p]) {
    case CellMark::None:
      PlaceFlag(game, p);
      break;
    case CellMark::Flag:
      game.hooks.ShowCellMark(p, CellMark::Question, kOverlayNone);
      b.CellMark[p] = CellMark::Question;
      ++game.MinesLeft;
      break;
    case CellMark::Question:
      game.hooks.ShowCellMark(p, CellMark::None, kOverlayNone);
      b.CellMark[p] = CellMark::None;
      break;
    default:
      break;
  }
}

bool Chord(Game& game, int16_t p) {
  Board& b = game.board;
  if (b.CellValue[p] == 0) return false;
  const ClosedNeighbours closed = SurveyClosed(b, p);
  if (closed.flags != b.CellValue[p]) return false;
  bool opened = false;
  // With number 2 and two flags among five closed neighbours, up to three are opened, question
  // marks included. If a flag is wrong, an opening may hit a mine; the state is then Lost and the
  // rest stay closed.
  for (int i = 0; i < closed.count && game.GameState == GameState::Playing; ++i) {
    // Read afresh: an earlier opening's region may have opened it.
    const int16_t n = closed.cells[i];
    if (b.CellMark[n] != CellMark::Flag && b.CellOpen[n] == CellOpen::Closed) {
      OpenCell(game, n);
      opened = true;
    }
  }
  return opened;
}

std::string TimeCaption(const Game& game) {
  return std::string(text::kTimePrefix) + NumberText(game.ElapsedTime) +
         std::string(text::kMinesPrefix) + NumberText(game.MinesLeft);
}

}  // namespace varnelle
