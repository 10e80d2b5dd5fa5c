#include "render/cells.h"

#include "rules/geometry.h"
#include "rules/play.h"

namespace varnelle {

namespace {

PixelRect BoxOf(const Game& game, int16_t cell) {
  return CellBox(game.board, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
}

// XOR the look the cell shows away, OR the new one, record it and show the
// cell. A cell with nothing recorded is left alone: its pixels are unknown.
void Replace(Game& game, Renderer& r, int16_t cell, CellImage newLook) {
  const std::optional<CellImage> shown = r.shown[cell];
  if (!shown) return;
  DrawCellLook(game, r, cell, *shown, RasterOp::Xor);
  DrawCellLook(game, r, cell, newLook, RasterOp::Or);
  r.shown[cell] = newLook;
  SurfaceChanged(game, r, BoxOf(game, cell));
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
  PixelRect& p = r.pending;
  if (p.w > 0 && p.h > 0) {
    game.platform.PresentPixels(r.surface.Data(), r.surface.Width(), r.surface.Height(), p.x, p.y,
                                p.w, p.h);
  }
  p = PixelRect{};
}

}  // namespace varnelle
