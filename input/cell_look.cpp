/*
 * Finds out what a cell shows by comparing its drawn pixels with the sprites of the sheet, and
 * puts the result into Japanese phrases to be spoken. ShownLook produces the look, and a caller
 * hands it on to CellAnnouncement, which names it through LookName; the other phrases come from
 * the game's counters alone. The comparison holds only while the surface was drawn with the scale
 * and margins the game has now.
 */
#include "input/cell_look.h"

#include "rules/geometry.h"

namespace varnelle {

namespace {

// Every pixel of the triangle, at the sprite's resolution: the sprite's own
// pixels, sampled from the top-left screen pixel of each scaled block. The
// triangle is where the closed look is not black (every cell sprite is black
// outside its triangle, and neighbours never share a pixel of it).
bool Shows(const Surface& surface, const Surface& sheet, const PixelRect& box, int scale,
           int orientation, CellImage look) {
  const PixelRect mask = CellSpriteRect(CellImage::Closed, orientation);
  const PixelRect src = CellSpriteRect(look, orientation);
  if (src.x + src.w > sheet.Width() || src.y + src.h > sheet.Height()) return false;
  if (mask.x + mask.w > sheet.Width() || mask.y + mask.h > sheet.Height()) return false;
  bool any = false;
  for (int sy = 0; sy < src.h; ++sy) {
    for (int sx = 0; sx < src.w; ++sx) {
      // The closed sprite decides which pixels count, not the look being tested, whose own black
      // pixels inside the triangle must still be compared.
      if ((sheet.At(mask.x + sx, mask.y + sy) & 0xFFFFFF) == 0) continue;
      // At scale 3, sprite pixel (4, 2) is read 12 pixels right of and 6 below the box's corner.
      const int x = box.x + sx * scale;
      const int y = box.y + sy * scale;
      if (x < 0 || y < 0 || x >= surface.Width() || y >= surface.Height()) return false;
      if ((surface.At(x, y) & 0xFFFFFF) != (sheet.At(src.x + sx, src.y + sy) & 0xFFFFFF)) {
        return false;
      }
      any = true;
    }
  }
  // If the closed sprite were wholly black, nothing would have been compared; returning true then
  // would make the first look match any surface.
  return any;
}

constexpr std::string_view kUnknownName = "不明";

}  // namespace

std::optional<CellImage> ShownLook(const Game& game, const Surface& surface, const Surface& sheet,
                                   int16_t cell) {
  const Board& b = game.board;
  if (cell < 0 || cell >= b.CellCount) return std::nullopt;
  const int scale = static_cast<int>(game.ViewScale);
  // A scale of 0 would sample every sprite pixel from the same screen pixel.
  if (scale < 1) return std::nullopt;
  const PixelRect box = CellBox(b, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
  const int o = OrientationOf(b, cell);
  // The first match wins, so if a sheet draws two looks alike, the earlier one in the table is
  // reported.
  for (const NamedLook& named : kNamedLooks) {
    if (Shows(surface, sheet, box, scale, o, named.look)) return named.look;
  }
  return std::nullopt;
}

std::string_view LookName(std::optional<CellImage> look) {
  if (!look) return kUnknownName;
  for (const NamedLook& named : kNamedLooks) {
    if (named.look == *look) return named.name;
  }
  return kUnknownName;
}

// The cell must be on the board, as its range is not checked here. On a board 10 wide, cell 12 is
// read out as row 2, column 3.
std::string CellAnnouncement(const Game& game, int16_t cell, std::optional<CellImage> look) {
  const Board& b = game.board;
  return std::to_string(RowOf(b, cell) + 1) + "行 " + std::to_string(ColumnOf(b, cell) + 1) +
         "列 " + (OrientationOf(b, cell) == 1 ? "上向き " : "下向き ") +
         std::string(LookName(look));
}

std::string MinesAnnouncement(const Game& game) {
  return "残りの爆弾 " + std::to_string(game.MinesLeft);
}

// The views point to string literals, so they stay valid after the game is gone.
std::string_view EndingWord(const Game& game) {
  if (game.GameState == GameState::Lost) return "負け";
  if (game.GameState == GameState::Won) return "勝ち";
  return {};
}

std::string StatusAnnouncement(const Game& game) {
  std::string s = "時間 ";
  s += std::to_string(game.ElapsedTime);
  s += "秒 ";
  s += MinesAnnouncement(game);
  // The space goes in only with an ending, as in "時間 42秒 残りの爆弾 6 負け".
  if (game.Ended()) {
    s += ' ';
    s += EndingWord(game);
  }
  return s;
}

}  // namespace varnelle
