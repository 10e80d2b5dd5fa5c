// Writes the program icon of the built-in art as an SVG of square pixels,
// the page's icon and its manifest's:  icon_svg OUT.svg

#include <cstdio>

#include "render/sprite_sheet.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.svg\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  constexpr int n = varnelle::Icon::kSize;
  std::fprintf(out,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" "
               "shape-rendering=\"crispEdges\">\n",
               n, n);
  const varnelle::Icon& icon = varnelle::ProgramIcon();
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const unsigned p = icon.pixels[y * n + x];
      if ((p >> 24) == 0) continue;
      std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"1\" height=\"1\" fill=\"#%06x\"/>\n", x, y,
                   p & 0xFFFFFFu);
    }
  }
  std::fprintf(out, "</svg>\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
