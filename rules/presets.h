#pragma once
// The three fixed boards. The preset menu items and the settings loader both
// read this table.

#include <array>
#include <cstdint>

#include "rules/platform.h"

namespace varnelle {

struct Preset {
  int16_t Difficulty;
  int16_t BoardWidth;
  int16_t BoardHeight;
  int16_t MineCount;
  MenuItem item;
};

inline constexpr std::array<Preset, 3> kPresets = {{
    {1, 8, 8, 7, MenuItem::Menu_Game_Begin},
    {2, 16, 16, 27, MenuItem::Menu_Game_Imme},
    {3, 30, 16, 66, MenuItem::Menu_Game_Expert},
}};

// The four items of the board choice, in Difficulty order 1..4.
inline constexpr std::array<MenuItem, 4> kBoardChoiceItems = {
    MenuItem::Menu_Game_Begin, MenuItem::Menu_Game_Imme, MenuItem::Menu_Game_Expert,
    MenuItem::Menu_Game_Change};

inline constexpr int16_t kCustomDifficulty = 4;

// The scale items, in ViewScale order 1..3.
inline constexpr std::array<MenuItem, 3> kScaleItems = {
    MenuItem::Menu_Times_Mono, MenuItem::Menu_Times_Di, MenuItem::Menu_Times_Tri};

}  // namespace varnelle
