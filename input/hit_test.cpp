#include "input/hit_test.h"

#include <cmath>

#include "rules/geometry.h"

namespace varnelle {

// Each 10 x 11 strip of a row is shared by an apex-down and an apex-up
// triangle, divided by a diagonal; the parity of strip + row tells which way
// the diagonal runs. The triangle height used is 10 of the row's 11 pixels,
// so the bottom line of a row always belongs to the apex-up triangle.
int16_t HitTest(const Game& game, double x, double y, double scale) {
  const double tx = game.PixelFactorX;
  const double ty = game.PixelFactorY;
  const int width = game.board.BoardWidth;
  const int height = game.board.BoardHeight;
  const double left = game.LeftMargin * scale * tx;
  const double top = game.TopMargin * scale * ty;
  if (y - top <= 0 || x - left <= 0 || scale <= 0) return -1;
  const auto strip = static_cast<int>(std::floor((x - left) / (tx * 10 * scale)));
  const auto row = static_cast<int>(std::floor((y - top) / (ty * 11 * scale)));
  const double xl = (x / tx - game.LeftMargin * scale) / scale;
  const double yl = (y / ty - game.TopMargin * scale) / scale;
  const auto dx = static_cast<int>(std::floor(xl - 10 * strip));
  const auto dy = static_cast<int>(std::floor(yl - 11 * row));
  if (row > height - 1 || strip > width) return -1;
  int column;
  if ((strip + row) % 2 == 0) {
    column = dy <= dx ? strip : strip - 1;
  } else {
    column = dy <= 9 - dx ? strip - 1 : strip;
  }
  if (column < 0 || column >= width) return -1;
  return CellAt(game.board, column, row);
}

}  // namespace varnelle
