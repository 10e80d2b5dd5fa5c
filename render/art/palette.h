#pragma once
// The 16-colour palette the built-in art is drawn in, as 0x00RRGGBB. Black
// is all-zero: the OR/XOR cell drawing depends on it.

#include <cstdint>

namespace varnelle::art {

inline constexpr int kPaletteSize = 16;

inline constexpr uint32_t kPalette[kPaletteSize] = {
    0x000000,  // 0 black
    0x800000,  // 1 maroon
    0x008000,  // 2 green
    0x808000,  // 3 olive
    0x000080,  // 4 navy
    0x800080,  // 5 purple
    0x008080,  // 6 teal
    0x808080,  // 7 grey
    0xC0C0C0,  // 8 silver
    0xFF0000,  // 9 red
    0x00FF00,  // 10 lime
    0xFFFF00,  // 11 yellow
    0x0000FF,  // 12 blue
    0xFF00FF,  // 13 magenta
    0x00FFFF,  // 14 cyan
    0xFFFFFF,  // 15 white
};

}  // namespace varnelle::art
