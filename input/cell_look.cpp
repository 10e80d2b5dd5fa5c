#include "input/cell_look.h"

#include <array>

#include "rules/geometry.h"

namespace varnelle {

namespace {

constexpr std::array kLooks = {
    CellImage::Closed,   CellImage::Flag, CellImage::Question,
    CellImage::Exploded, CellImage::Mine, CellImage::WrongFlag,
};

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
      if ((sheet.At(mask.x + sx, mask.y + sy) & 0xFFFFFF) == 0) continue;
      const int x = box.x + sx * scale;
      const int y = box.y + sy * scale;
      if (x < 0 || y < 0 || x >= surface.Width() || y >= surface.Height()) return false;
      if ((surface.At(x, y) & 0xFFFFFF) != (sheet.At(src.x + sx, src.y + sy) & 0xFFFFFF)) {
        return false;
      }
      any = true;
    }
  }
  return any;
}

constexpr std::string_view kClosedName = "閉じたマス";
constexpr std::string_view kFlagName = "旗";
constexpr std::string_view kQuestionName = "はてな";
constexpr std::string_view kMineName = "爆弾";
constexpr std::string_view kExplodedName = "爆発した爆弾";
constexpr std::string_view kWrongFlagName = "間違った旗";
constexpr std::string_view kUnknownName = "不明";
constexpr std::array<std::string_view, 13> kNumberNames = {"0", "1", "2", "3",  "4",  "5", "6",
                                                           "7", "8", "9", "10", "11", "12"};

}  // namespace

std::optional<CellImage> ShownLook(const Game& game, const Surface& surface, const Surface& sheet,
                                   int16_t cell) {
  const Board& b = game.board;
  if (cell < 0 || cell >= b.CellCount) return std::nullopt;
  const int scale = static_cast<int>(game.ViewScale);
  if (scale < 1) return std::nullopt;
  const PixelRect box = CellBox(b, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
  const int o = OrientationOf(b, cell);
  for (CellImage look : kLooks) {
    if (Shows(surface, sheet, box, scale, o, look)) return look;
  }
  for (int n = 0; n <= 12; ++n) {
    if (Shows(surface, sheet, box, scale, o, NumberImage(n))) return NumberImage(n);
  }
  return std::nullopt;
}

std::string_view LookName(std::optional<CellImage> look) {
  if (!look) return kUnknownName;
  switch (*look) {
    case CellImage::Closed:
      return kClosedName;
    case CellImage::Flag:
      return kFlagName;
    case CellImage::Question:
      return kQuestionName;
    case CellImage::Mine:
      return kMineName;
    case CellImage::Exploded:
      return kExplodedName;
    case CellImage::WrongFlag:
      return kWrongFlagName;
    default:
      break;
  }
  const int x = static_cast<int>(*look);
  if (x >= 0 && x <= 240 && x % 20 == 0) return kNumberNames[x / 20];
  return kUnknownName;
}

std::string CellAnnouncement(const Game& game, int16_t cell, std::optional<CellImage> look) {
  const Board& b = game.board;
  return std::to_string(RowOf(b, cell) + 1) + "行 " + std::to_string(ColumnOf(b, cell) + 1) +
         "列 " + std::string(LookName(look));
}

std::string StatusAnnouncement(const Game& game) {
  std::string s = "時間 " + std::to_string(game.ElapsedTime) + "秒 残りの爆弾 " +
                  std::to_string(game.MinesLeft);
  if (game.GameState == 1) s += " 負け";
  if (game.GameState == 2) s += " 勝ち";
  return s;
}

}  // namespace varnelle
