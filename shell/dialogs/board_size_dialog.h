#pragma once
// The board-size dialog: three scroll bars for the mine count, the width and
// the height of a custom board.

#include <cstdint>

#include "rules/platform.h"

class QWidget;

namespace varnelle {

// Shows the dialog modally over parent, starting from choice (the board's
// mine count, width and height). After "Ok" returns true with the chosen
// values in choice; after "Cancel" or the close box returns false and leaves
// choice alone. minWidth is the narrowest width offered (8, or 5 in edition B).
bool RunBoardSizeDialog(QWidget* parent, BoardSizeChoice& choice, int16_t minWidth);

}  // namespace varnelle
