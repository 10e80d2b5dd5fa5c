#include "render/sheet_load.h"

#include <algorithm>
#include <string>
#include <utility>

#include "render/sprite_sheet.h"
#include "rules/platform.h"
#include "rules/texts.h"

namespace varnelle {

namespace {

// Pictures are untrusted input: the size must be positive and the pixels
// must all be there. The largest side accepted is far beyond any sheet but
// keeps the pixel count within int.
constexpr int kMaxSide = 16384;

bool Usable(const PixelImage& image) {
  return image.width > 0 && image.height > 0 && image.width <= kMaxSide &&
         image.height <= kMaxSide &&
         image.pixels.size() >= static_cast<size_t>(image.width) * image.height;
}

}  // namespace

void SheetLoad(Game& game, Renderer& r) {
  PixelImage image;
  if (!game.platform.ReadImage(std::string(text::kSheetFile), image) || !Usable(image)) return;
  const int height =
      game.Traits().ledCounters ? image.height : std::min(image.height, kSheetHeightWithoutLed);
  Surface sheet(image.width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Only colour counts: whatever a reader puts in the top byte, black
      // must stay all-zero for the OR and XOR drawing.
      sheet.Set(x, y, image.pixels[static_cast<size_t>(y) * image.width + x] & 0x00FFFFFFu);
    }
  }
  r.sheet = std::move(sheet);
}

}  // namespace varnelle
