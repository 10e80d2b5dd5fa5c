/*
 * Builds the sprite sheets and the icon from the embedded art, turning each hex character into a
 * palette colour. Each is made on first request and then shared by reference for the rest of the
 * run.
 */
#include <array>
#include <cstddef>

#include "render/art/art_data.h"
#include "render/art/palette.h"
#include "render/sprite_sheet.h"

namespace varnelle {

namespace {

static_assert(art::kArtWidth == kSheetWidth);
static_assert(art::kUpperRows == kSheetHeightWithoutLed);
static_assert(art::kUpperRows + art::kLedRows == kSheetHeightWithLed);
static_assert(art::kIconSize == Icon::kSize);

// Expects 0-9 or lower-case a-f; 'c' gives 12.
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The text holds one character per pixel with nothing between rows, so top 22 starts writing at
// pixel 14960.
void Paint(Surface& sheet, int top, const char* hex, int rows) {
  uint32_t* out = sheet.Data() + static_cast<size_t>(top) * kSheetWidth;
  for (size_t i = 0; i < static_cast<size_t>(rows) * kSheetWidth; ++i)
    out[i] = art::kPalette[HexValue(hex[i])];
}

Surface Build(bool withLed) {
  Surface sheet(kSheetWidth, withLed ? kSheetHeightWithLed : kSheetHeightWithoutLed);
  Paint(sheet, 0, art::kUpperPixels, art::kUpperRows);
  if (withLed) Paint(sheet, art::kUpperRows, art::kLedPixels, art::kLedRows);
  return sheet;
}

Icon BuildIcon() {
  Icon icon{};
  for (int i = 0; i < Icon::kSize * Icon::kSize; ++i) icon.pixels[i] = art::kIconPixels[i];
  return icon;
}

}  // namespace

// The first call builds both sheets, whichever one the traits select.
const Surface& BuiltInSheet(const EditionTraits& traits) {
  static const Surface withoutLed = Build(false);
  static const Surface withLed = Build(true);
  return traits.ledCounters ? withLed : withoutLed;
}

const Surface& BuiltInSheet(Edition edition) { return BuiltInSheet(TraitsOf(edition)); }

const Icon& ProgramIcon() {
  static const Icon icon = BuildIcon();
  return icon;
}

}  // namespace varnelle
