#pragma once
// The board view as screen readers see it: the board (its description holds
// the caption's time and remaining mines) with one child, the triangle under
// the keyboard cursor, named by its row, column and what it shows. A change
// of the cursor's triangle or of its look is announced.

#include <QRect>
#include <QString>

#include "rules/game.h"

class QAccessibleEvent;

namespace varnelle {

class BoardView;

// What the board says at one moment; the view asks the window for it.
struct BoardSpeech {
  bool cursorShown = false;
  int row = 0;     // of the cursor's cell, from 0
  int column = 0;  // from 0
  QRect cellBox;   // in the view's coordinates
  QString cell;    // row, column and look in words
  QString status;  // time, mines and how the game ended, in words
  int mines = 0;
  GameState gameState = GameState::Playing;
  bool operator==(const BoardSpeech&) const = default;
};

// Registers the factory that gives every BoardView its interface; once.
void InstallBoardAccessibility();

// Sends the events for the differences between two moments of one view.
void AnnounceBoardChange(BoardView* view, const BoardSpeech& before, const BoardSpeech& now);

// Where the events go: QAccessible::updateAccessibility, which passes them
// on only while a screen reader listens. Tests put a recorder here, since
// the offscreen platform never has one listening. Returns the previous one.
using BoardAnnouncer = void (*)(QAccessibleEvent* event);
BoardAnnouncer SetBoardAnnouncer(BoardAnnouncer announcer);

}  // namespace varnelle
