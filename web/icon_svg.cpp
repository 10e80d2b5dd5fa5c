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
  // One rectangle per run of equal pixels in a row.
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n;) {
      const unsigned p = icon.pixels[y * n + x];
      int end = x + 1;
      while (end < n && icon.pixels[y * n + end] == p) ++end;
      if ((p >> 24) != 0) {
        std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n", x,
                     y, end - x, p & 0xFFFFFFu);
      }
      x = end;
    }
  }
  std::fprintf(out, "</svg>\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
