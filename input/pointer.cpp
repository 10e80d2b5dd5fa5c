/*
 * Translates pointer presses and releases into moves of the game. PointerPress asks HitTest for a
 * cell and opens, chords or marks it; where there is no cell, a left press may land on the face,
 * which is remembered in FacePressed. PointerRelease reads that flag to choose between starting
 * over and just restoring the face, so each press needs its release afterwards.
 */
#include "input/pointer.h"

#include "input/hit_test.h"
#include "rules/lifecycle.h"
#include "rules/mines.h"
#include "rules/play.h"

namespace varnelle {

// In surface pixels: at scale 2 the area starts at y 24 and is 40 on a side, so 24 is inside and
// 64 is not.
PixelRect FaceHitArea(const Game& game) {
  const double s = game.ViewScale;
  return {RoundHalfEven(FaceLeft(game.board) * s), RoundHalfEven(12 * s), RoundHalfEven(20 * s),
          RoundHalfEven(20 * s)};
}

// Marks are not counted. With 30 cells opened and 10 mines, a loss that shows the mines gives 40,
// one that hides them 30.
int ChangedCellCount(const Game& game) {
  const bool minesShown = (game.GameState == GameState::Lost && !game.MinesHiddenAtLoss) ||
                          game.GameState == GameState::Won;
  return game.OpenedCount + (minesShown ? game.board.MineCount : 0);
}

double RedrawThreshold(const Game& game) {
  // The division is in floating point: a 10 by 10 board gives 121 / 2.5 = 48.4, so 48 changed
  // cells are still reset in place and 49 start a new game.
  return (game.board.BoardWidth + 1) * (game.board.BoardHeight + 1) / 2.5;
}

namespace {

bool InFace(const Game& game, double x, double y) {
  const PixelRect face = FaceHitArea(game);
  const double px = x / game.PixelFactorX;
  const double py = y / game.PixelFactorY;
  return px >= face.x && px < face.x + face.w && py >= face.y && py < face.y + face.h;
}

bool ChordModifiers(const Game& game, Modifiers m) {
  // With the menu lock on, the held keys no longer matter; without it, Ctrl must be held alone.
  return (m.ctrl && !m.shift && !m.alt) || game.Checked(MenuItem::Menu_Game_CTRLLOCK);
}

}  // namespace

void PointerPress(Game& game, Button button, Modifiers modifiers, double x, double y) {
  const int16_t cell = HitTest(game, x, y, game.ViewScale);
  if (cell == -1) {
    if (button == Button::Left && InFace(game, x, y)) {
      game.hooks.PlaySoundCue(kCueStart, game.Checked(MenuItem::Menu_Game_Sound));
      game.hooks.DrawFace(kFacePressed);
      game.FacePressed = true;
    }
    return;
  }
  // This test comes after the face has been handled, so that a finished game can still be
  // restarted by a click.
  if (game.GameState != GameState::Playing) return;
  Board& b = game.board;
  const bool closed = b.CellOpen[cell] == CellOpen::Closed;
  if (button == Button::Left) {
    if (closed) {
      if (b.CellMark[cell] == CellMark::Flag) return;
      // Runs before OpenCell because the cell must be settled before it is opened; once any cell
      // is open, mines stay put here.
      if (game.OpenedCount == 0) RelocateMine(game, cell);
      OpenCell(game, cell);
    } else if (ChordModifiers(game, modifiers)) {
      Chord(game, cell);
    }
  } else if (button == Button::Right && closed) {
    CycleMark(game, cell);
    if (game.Traits().refreshesEachStep) game.hooks.RefreshSurface();
  }
}

void PointerRelease(Game& game) {
  // No position is passed in, so a press begun on the face takes effect wherever the pointer is
  // let go. After a win without such a press, the face is left as it is.
  if (!game.FacePressed) {
    if (game.GameState == GameState::Playing) {
      game.hooks.DrawFace(kFaceSmile);
    } else if (game.GameState == GameState::Lost) {
      // MinesHiddenAtLoss is not taken from the option here: it follows what
      // the lost board shows (set at the loss and by a full repaint), so a
      // toggle after the loss cannot change how many looks the reset undoes.
      game.hooks.DrawFace(kFaceLost);
    }
    return;
  }
  if (!game.Traits().faceResetsInPlace || ChangedCellCount(game) > RedrawThreshold(game)) {
    NewGame(game);
  } else {
    ResetBoard(game);
  }
}

void WindowClick(Game& game) {
  if (game.Traits().windowClickStartsNewGame) NewGame(game);
}

}  // namespace varnelle
