#pragma once
// The board view as screen readers see it: a table named "盤面" of one cell
// per triangle, rows and columns as on the board, each cell an object of its
// own with a lasting identity, named by its row, column, orientation and
// what it shows. The board's description holds the caption's time and
// remaining mines. Moving the cursor moves the focus to the new cell; a
// change under the cursor (a new look, the mine count, the end of a game) is
// put into the focused cell's description, which screen readers speak.

#include <QRect>
#include <QString>

#include "rules/game.h"

class QAccessibleEvent;

namespace varnelle {

class BoardView;

// One cell as it is spoken, and where it lies.
struct CellSpeech {
  QString name;  // row, column, orientation and look in words
  QString look;  // the look alone
  QRect box;     // in the view's coordinates
  bool operator==(const CellSpeech&) const = default;
};

// What the board says at one moment; the view asks the window for it.
struct BoardSpeech {
  int rows = 0;
  int columns = 0;
  bool cursorShown = false;
  int row = 0;        // of the cursor's cell, from 0
  int column = 0;     // from 0
  CellSpeech cell;    // the cursor's cell
  QString status;     // time, mines and how the game ended, in words
  QString minesText;  // the remaining mines in words
  QString ending;     // "負け" or "勝ち" once the game has ended
  int mines = 0;
  GameState gameState = GameState::Playing;
  bool operator==(const BoardSpeech&) const = default;
};

// Registers the factory that gives every BoardView its interface; once.
void InstallBoardAccessibility();

// Sends the events for the differences between two moments of one view.
void AnnounceBoardChange(BoardView* view, const BoardSpeech& before, const BoardSpeech& now);

// What the focused cell's description says after a change under the cursor:
// the new look, the mine count when it changed, "負け" or "勝ち" when the game
// has just ended. Empty when nothing worth a word changed.
QString ChangeNews(const BoardSpeech& before, const BoardSpeech& now);

// Where the events go: QAccessible::updateAccessibility, which passes them
// on only while a screen reader listens. Tests put a recorder here, since
// the offscreen platform never has one listening. Returns the previous one.
using BoardAnnouncer = void (*)(QAccessibleEvent* event);
BoardAnnouncer SetBoardAnnouncer(BoardAnnouncer announcer);

}  // namespace varnelle
