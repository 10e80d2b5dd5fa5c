#pragma once
// The built-in art as the generator emits it from the text files beside
// this header. Only render/sheet.cpp reads these.

#include <cstdint>

namespace varnelle::art {

inline constexpr int kArtWidth = 680;
inline constexpr int kUpperRows = 22;  // cells, frame pieces, faces: both editions
inline constexpr int kLedRows = 20;    // LED digits, below the upper part (LED counters)
inline constexpr int kIconSize = 32;

// Palette indices as hexadecimal digits, one per pixel, row after row.
extern const char kUpperPixels[kArtWidth * kUpperRows + 1];
extern const char kLedPixels[kArtWidth * kLedRows + 1];
// 0xAARRGGBB; alpha 0 where transparent, 0xFF elsewhere.
extern const uint32_t kIconPixels[kIconSize * kIconSize];

}  // namespace varnelle::art
