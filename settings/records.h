#pragma once
// The best-time table: one time and holder per preset, the new-record check
// after a win and the message box that lists the table.

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/game.h"

namespace varnelle {

// s without its trailing spaces.
std::string Trimmed(std::string_view s);

// A holder's name as the table keeps it: its first NameLength characters
// (UTF-8 code points, never a split character), padded with spaces to
// NameLength characters.
std::string FittedName(std::string_view name);

// Whether a win in t seconds sets a record: on a preset board, a time no
// longer than the one in the table.
bool IsBestTime(const Game& game, int16_t t);

// After a win in t seconds: on a preset board a time no longer than the
// record replaces it, asks for the holder's name and shows the table.
void CheckBestTime(Game& game, int16_t t);

// The text of the best-time message box, all three presets.
std::string BestTimesText(const Game& game);

// Shows the best-time message box.
void ShowBestTimes(Game& game);

}  // namespace varnelle
