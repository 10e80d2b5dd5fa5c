#pragma once
// What a triangle shows, read back from the drawn surface, and the words a
// screen reader says for it. Reading the pixels rather than the cell's state
// tells exactly what the player sees (a lost board with hidden mines, a
// window whose content was lost), whatever the edition.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/sprite_sheet.h"
#include "render/surface.h"
#include "rules/game.h"

namespace varnelle {

// The look whose sprite the cell's triangle shows on the surface, or nullopt
// when it matches none (content lost, a sheet that lacks the look).
std::optional<CellImage> ShownLook(const Game& game, const Surface& surface, const Surface& sheet,
                                   int16_t cell);

// The spoken name of a look ("旗", "3", ...); of nullopt, the word for unknown.
std::string_view LookName(std::optional<CellImage> look);

// "3行 5列 旗": row and column counted from 1, then the look.
std::string CellAnnouncement(const Game& game, int16_t cell, std::optional<CellImage> look);

// The caption's time and remaining mines in words, and how the game ended.
std::string StatusAnnouncement(const Game& game);

}  // namespace varnelle
