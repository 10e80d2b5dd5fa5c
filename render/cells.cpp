#include "render/cells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "rules/geometry.h"
#include "rules/play.h"

namespace varnelle {

namespace {

PixelRect BoxOf(const Game& game, int16_t cell) {
  return CellBox(game.board, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
}

// The sheet's cell looks: 19 columns of 20 x 10 sprites, apex up in rows
// 0-9 and apex down in rows 10-19.
constexpr int kCellsWidth = static_cast<int>(CellImage::WrongFlag) + 20;
constexpr int kCellsHeight = 20;

// Row k of a triangle (unscaled): columns [lo, hi) of its 20 x 10 box.
RowSpan TriangleRow(int k, int16_t orientation) {
  return orientation == 1 ? RowSpan{9 - k, 11 + k} : RowSpan{k, 20 - k};
}

bool BlackOutsideTriangles(const Surface& sheet) {
  for (int y = 0; y < kCellsHeight; ++y) {
    const int k = y % 10;
    const RowSpan inside = TriangleRow(k, y < 10 ? 1 : 0);
    for (int x = 0; x < kCellsWidth; ++x) {
      const int at = x % 20;
      if ((at < inside.lo || at >= inside.hi) && sheet.At(x, y) != 0) return false;
    }
  }
  return true;
}

// The cell looks stretched to scale n (1 to 3), made again when the sheet
// or the scale has changed since; nullptr when the sheet has no whole cell
// area.
ScaledCells* ScaledLooks(Renderer& r, int n) {
  ScaledCells& c = r.scaled;
  if (c.scale != n || c.sheetGeneration != r.sheet.Generation()) {
    r.surface.Draw();  // what waits reads the old looks
    c.scale = n;
    c.sheetGeneration = r.sheet.Generation();
    c.looks = Surface();
    c.blackOutside = false;
    if (r.sheet.Width() >= kCellsWidth && r.sheet.Height() >= kCellsHeight) {
      c.looks.Reset(kCellsWidth * n, kCellsHeight * n);
      StretchCopy(c.looks, {0, 0, kCellsWidth * n, kCellsHeight * n}, r.sheet,
                  {0, 0, kCellsWidth, kCellsHeight}, RasterOp::Copy);
      c.blackOutside = BlackOutsideTriangles(r.sheet);
      c.changed.fill(PixelRect{0, 0, -1, -1});
      for (int16_t o : {0, 1}) {
        for (int j = 0; j < 10 * n; ++j) {
          const RowSpan k = TriangleRow(j / n, o);
          c.triangle[o][j] = {k.lo * n, k.hi * n};
        }
      }
    }
  }
  return c.looks.Width() > 0 ? &c : nullptr;
}

// The top left corner of a look stretched to scale n, for a cell of
// orientation o (apex up in the looks' top half).
const uint32_t* LookCorner(const ScaledCells& c, int n, int16_t o, CellImage look) {
  return c.looks.Data() + (o == 1 ? 0 : 10) * n * int64_t{c.looks.Width()} +
         static_cast<int>(look) * n;
}

// Where, from the corner of a cell's box of orientation o, the stretched
// looks a and b differ inside the triangle: what a replacement of a by b
// changes when the box shows a. Found once per pair and kept.
PixelRect ChangedPart(ScaledCells& c, int n, int16_t o, CellImage a, CellImage b) {
  const int ia = static_cast<int>(a) / 20, ib = static_cast<int>(b) / 20;
  PixelRect& part = c.changed[(o * ScaledCells::kLooks + ia) * ScaledCells::kLooks + ib];
  if (part.w >= 0) return part;
  const int64_t stride = c.looks.Width();
  const uint32_t* const cornerA = LookCorner(c, n, o, a);
  const uint32_t* const cornerB = LookCorner(c, n, o, b);
  int x0 = 20 * n, x1 = 0, y0 = 10 * n, y1 = 0;
  for (int j = 0; j < 10 * n; ++j) {
    const uint32_t* pa = cornerA + j * stride;
    const uint32_t* pb = cornerB + j * stride;
    for (int x = c.triangle[o][j].lo; x < c.triangle[o][j].hi; ++x) {
      if (pa[x] == pb[x]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
      y0 = std::min(y0, j);
      y1 = j + 1;
    }
  }
  part = x1 > x0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{0, 0, 0, 0};
  return part;
}

// One row of a look ORed onto the picture over the columns [lo, hi).
inline void OrRow(uint32_t* __restrict row, const uint32_t* __restrict look, int64_t lo,
                  int64_t hi) {
  for (int64_t i = lo; i < hi; ++i) row[i] |= look[i];
}

// XOR of the old look and OR of the new one in one pass over the box, from
// the looks stretched beforehand; false where that cannot be done (a scale
// that is not whole, a box off the surface), and the caller copies twice.
// Where each look is black outside its triangle only the triangle's columns
// are touched (spansOnly). Where besides the triangle is known to hold
// exactly the old look (exact), only the part of the box where the two
// looks differ is touched, nothing where they are alike: elsewhere the
// result is the pixel as it is. changed becomes what the replacement
// changes: that part, or the box.
bool ReplaceInOnePass(const Game& game, Renderer& r, int16_t cell, const PixelRect& box,
                      CellImage oldLook, CellImage newLook, bool exact, PixelRect& changed,
                      bool& spansOnly) {
  const int n = box.w / 20;
  if (n < 1 || n > 3 || box.w != 20 * n || box.h != 10 * n) return false;
  ScaledCells* looks = ScaledLooks(r, n);
  if (!looks) return false;
  const int16_t o = OrientationOf(game.board, cell);
  const int y = (o == 1 ? 0 : 10) * n;
  const int ax = static_cast<int>(oldLook) * n, bx = static_cast<int>(newLook) * n;
  if (!looks->blackOutside) {
    return XorThenOr(r.surface, box, looks->looks, ax, y, bx, y, nullptr);
  }
  // The two steps change nothing where both looks are black: only the
  // triangle's columns of each row are touched, and no two cells share a
  // pixel there, so a move's cells may be drawn together in any order.
  spansOnly = true;
  const RowSpan* spans = looks->triangle[o].data();
  PixelRect part{0, 0, box.w, box.h};
  if (exact) {
    part = ChangedPart(*looks, n, o, oldLook, newLook);
    changed = {box.x + part.x, box.y + part.y, part.w, part.h};
    if (part.w == 0) return true;
  }
  if (!game.platform.ReadsPresentedPixelsLater() || box.x < 0 || box.y < 0 ||
      box.x + box.w > r.surface.Width() || box.y + box.h > r.surface.Height()) {
    return XorThenOr(r.surface, box, looks->looks, ax, y, bx, y, spans);
  }
  const int64_t stride = looks->looks.Width();
  const uint32_t* from = looks->looks.Data() + (y + part.y) * stride + part.x;
  r.surface.Wait({{box.x + part.x, box.y + part.y, part.w, part.h},
                  from + ax,
                  from + bx,
                  stride,
                  spans + part.y,
                  part.x});
  return true;
}

}  // namespace

bool PaintBandFromLooks(const Game& game, Renderer& r, int16_t row, const PixelRect& band,
                        std::span<const std::optional<CellImage>> looks) {
  const Board& b = game.board;
  const int n = static_cast<int>(game.ViewScale);
  if (n < 1 || n > 3 || n != game.ViewScale || looks.size() != static_cast<size_t>(b.BoardWidth) ||
      band.x != 0 || band.w != r.surface.Width() || band.y < 0 || band.h <= 0 ||
      band.y + band.h > r.surface.Height()) {
    return false;
  }
  ScaledCells* scaled = ScaledLooks(r, n);
  if (!scaled || !scaled->blackOutside) return false;
  struct Placed {
    int x, top;
    const uint32_t* look;  // the look's top left corner; nullptr: nothing drawn
    const RowSpan* spans;
  };
  std::vector<Placed> cells;
  cells.reserve(looks.size());
  const int64_t lookStride = scaled->looks.Width();
  for (int16_t i = 0; i < b.BoardWidth; ++i) {
    const int16_t cell = CellAt(b, i, row);
    const PixelRect box = BoxOf(game, cell);
    if (box.w != 20 * n || box.h != 10 * n || box.x < 0 || box.x + box.w > band.w ||
        box.y < band.y || box.y + box.h > band.y + band.h) {
      return false;
    }
    const int16_t o = OrientationOf(b, cell);
    const uint32_t* look = looks[i] ? LookCorner(*scaled, n, o, *looks[i]) : nullptr;
    cells.push_back({box.x, box.y, look, scaled->triangle[o].data()});
  }
  uint32_t* const data = r.surface.DataFor(band);
  const int64_t stride = r.surface.Width();
  for (int y = band.y; y < band.y + band.h; ++y) {
    uint32_t* const line = data + y * stride;
    std::memset(line, 0, static_cast<size_t>(band.w) * sizeof(uint32_t));
    for (const Placed& c : cells) {
      const int j = y - c.top;
      if (!c.look || j < 0 || j >= 10 * n) continue;
      OrRow(line + c.x, c.look + j * lookStride, c.spans[j].lo, c.spans[j].hi);
    }
  }
  for (int16_t i = 0; i < b.BoardWidth; ++i) {
    const int16_t cell = CellAt(b, i, row);
    r.shown[cell] = looks[i];
    r.exact.cells[cell] = looks[i].has_value();
  }
  return true;
}

namespace {

// XOR the look the cell shows away, OR the new one, record it and show the
// cell. A cell with nothing recorded is left alone: its pixels are unknown.
// A cell whose triangle held exactly its look holds exactly the new one.
void Replace(Game& game, Renderer& r, int16_t cell, CellImage newLook) {
  const std::optional<CellImage> shown = r.shown[cell];
  if (!shown) return;
  const PixelRect box = BoxOf(game, cell);
  const bool kept = ExactHolds(r);
  const bool exact = kept && r.exact.cells[cell];
  PixelRect changed = box;
  bool spansOnly = false;
  if (!ReplaceInOnePass(game, r, cell, box, *shown, newLook, exact, changed, spansOnly)) {
    DrawCellLook(game, r, cell, *shown, RasterOp::Xor);
    DrawCellLook(game, r, cell, newLook, RasterOp::Or);
  }
  r.shown[cell] = newLook;
  r.exact.cells[cell] = exact;
  // Only this cell's triangle was touched: every other cell is as it was.
  if (kept && spansOnly) KeepExact(r);
  if (changed.w > 0 && changed.h > 0) SurfaceChanged(game, r, changed);
}

bool Hidden(const Game& game) { return game.Checked(MenuItem::Menu_Game_BombVisi); }

// A step-by-step refresh makes single-cell changes visible at once unless
// the player asked for whole moves to appear together.
void RefreshUnlessAllOpen(Game& game, Renderer& r) {
  if (game.Traits().refreshesEachStep && !game.Checked(MenuItem::Menu_Game_AllOpen)) {
    RefreshSurface(game, r);
  }
}

std::optional<CellImage> OverlayLook(CellMark newMark, int16_t overlay) {
  switch (overlay) {
    case kOverlayNone:
      return MarkLook(newMark);
    case kOverlayMine:
      return CellImage::Mine;
    case kOverlayWrongFlag:
      return CellImage::WrongFlag;
    case kOverlayFlag:
      return CellImage::Flag;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<CellImage> MarkLook(CellMark mark) {
  switch (mark) {
    case CellMark::None:
      return CellImage::Closed;
    case CellMark::Flag:
      return CellImage::Flag;
    case CellMark::Question:
      return CellImage::Question;
    default:
      return std::nullopt;
  }
}

std::optional<CellImage> ContentLook(int16_t value) {
  if (IsMineValue(value)) return CellImage::Exploded;
  if (value >= 0) return NumberImage(value);
  return std::nullopt;
}

void DrawCellLook(const Game& game, Renderer& r, int16_t cell, CellImage c, RasterOp op) {
  const int16_t o = OrientationOf(game.board, cell);
  StretchCopy(r.surface, BoxOf(game, cell), r.sheet, CellSpriteRect(c, o), op);
}

void ShowOpenedCell(Game& game, Renderer& r, int16_t cell) {
  // A cell that shows its content already stays as it is.
  const auto newLook = ContentLook(game.board.CellValue[cell]);
  if (newLook && r.shown[cell] != newLook) Replace(game, r, cell, *newLook);
  RefreshUnlessAllOpen(game, r);
}

void ShowCellMark(Game& game, Renderer& r, int16_t cell, CellMark newMark, int16_t overlay) {
  if (game.board.CellOpen[cell] == CellOpen::Closed) {
    // An unknown new look would leave the triangle black: draw nothing.
    const auto newLook = OverlayLook(newMark, overlay);
    if (newLook) Replace(game, r, cell, *newLook);
  }
  RefreshUnlessAllOpen(game, r);
}

std::optional<CellImage> PaintLook(const Game& game, int16_t cell) {
  const Board& b = game.board;
  if (b.CellOpen[cell] == CellOpen::Opened) return ContentLook(b.CellValue[cell]);
  const CellMark mark = b.CellMark[cell];
  switch (game.GameState) {
    case GameState::Playing:
      return MarkLook(mark);
    case GameState::Lost: {
      if (game.Traits().recordsExplodedCell && cell == game.ExplodedCell) {
        return CellImage::Exploded;
      }
      const bool mined = IsMined(b, cell);
      const bool hidden = Hidden(game);
      switch (mark) {
        case CellMark::None:
          return (mined && !hidden) ? CellImage::Mine : CellImage::Closed;
        case CellMark::Flag:
          return (mined || hidden) ? CellImage::Flag : CellImage::WrongFlag;
        case CellMark::Question:
          return (mined && !hidden) ? CellImage::Mine : CellImage::Question;
        default:
          return std::nullopt;
      }
    }
    case GameState::Won:
      return CellImage::Flag;
    default:
      return std::nullopt;
  }
}

void PaintCellLook(const Game& game, Renderer& r, int16_t cell, std::optional<CellImage> look) {
  if (look) DrawCellLook(game, r, cell, *look, RasterOp::Or);
  r.shown[cell] = look;
}

void PaintCell(Game& game, Renderer& r, int16_t cell) {
  const auto look = PaintLook(game, cell);
  PaintCellLook(game, r, cell, look);
  if (look) SurfaceChanged(game, r, BoxOf(game, cell));
}

void ShowClosedCell(Game& game, Renderer& r, int16_t cell) {
  if (r.shown[cell] != CellImage::Closed) Replace(game, r, cell, CellImage::Closed);
}

void RefreshSurface(Game& game, Renderer& r) {
  for (const PixelRect& part : r.pending) {
    game.platform.PresentPixels(r.surface.Memory(), r.surface.Width(), r.surface.Height(), part.x,
                                part.y, part.w, part.h);
  }
  r.pending.clear();
}

}  // namespace varnelle
