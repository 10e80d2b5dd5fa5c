/*
 * Translates a key press in two passes: arrows first, before auto-repeat is looked at, then the
 * keys that must not repeat.
 */
#include "shell/key_map.h"

namespace varnelle {

std::optional<KeyCommand> KeyCommandFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  // The keypad flag comes with arrows and Enter of the number block.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  // An exact match, so Ctrl+Shift+Space is neither Open nor Chord.
  const bool ctrlOnly = held == Qt::ControlModifier;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (held != Qt::NoModifier) return std::nullopt;
      if (key == Qt::Key_Left) return KeyCommand::MoveLeft;
      if (key == Qt::Key_Right) return KeyCommand::MoveRight;
      if (key == Qt::Key_Up) return KeyCommand::MoveUp;
      return KeyCommand::MoveDown;
    default:
      break;
  }
  // Arrows have returned by now; a held F therefore gives one Mark instead of running on through
  // the cycle.
  if (autoRepeat) return std::nullopt;
  switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (held == Qt::NoModifier) return KeyCommand::Open;
      if (ctrlOnly) return KeyCommand::Chord;
      return std::nullopt;
    case Qt::Key_F:
      // Shift is let through, so a capital F marks too, while Ctrl+F does not.
      if (held == Qt::NoModifier || held == Qt::ShiftModifier) return KeyCommand::Mark;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace varnelle
