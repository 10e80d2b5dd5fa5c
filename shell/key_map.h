#pragma once
// The keys of keyboard play. None of them is a shortcut of the menus (F2,
// F4, F5) or an access key of a menu or menu item.
//
//   Left, Right        the neighbouring triangle of the row
//   Up, Down           the triangle above or below in the same column
//   Space, Enter       open (a left click on the cursor's triangle)
//   F                  the mark cycle (a right click)
//   Ctrl+Space/Enter   open around a number (a left click with Ctrl held)

#include <QKeyEvent>
#include <optional>

#include "input/keyboard.h"

namespace varnelle {

// The command of a key press, or nullopt when the key is not one of ours.
// Held arrow keys repeat; the other keys act once per press.
std::optional<KeyCommand> KeyCommandFor(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

}  // namespace varnelle
