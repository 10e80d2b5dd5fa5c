#pragma once
// The auto-pilot: in one command, plays every move the numbers force by
// three rules (flag, chord, either-or search), repeated over the whole board
// until a full pass changes nothing. Each use costs the player time.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/game.h"

namespace varnelle {

// The caption shown while each rule runs, by phase 1..3 (index 0..2).
inline constexpr std::array<std::string_view, 3> kAutoPilotCaptions = {
    "フラグ立て中!!",
    "左右両クリック中!!",
    "２者択一検索中!!",
};

inline constexpr int16_t kAutoPilotPenalty = 1000;
inline constexpr int16_t kAutoPilotPenaltyBelow = 8500;  // no penalty from this time on

// Runs the auto-pilot on the game in progress; does nothing in an ended game.
void RunAutoPilot(Game& game);

// Wires the auto-pilot's part of the start-up (the corner table) into the
// game's hooks.
void InstallAutopilotHooks(Game& game);

}  // namespace varnelle
