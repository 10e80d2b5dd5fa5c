#include "render/cells.h"

#include "rules/geometry.h"
#include "rules/play.h"

namespace varnelle {

namespace {

PixelRect BoxOf(const Game& game, int16_t cell) {
  return CellBox(game.board, cell, game.ViewScale, game.LeftMargin, game.TopMargin);
}

// XOR the old look away, OR the new one, show the cell.
void Replace(Game& game, Renderer& r, int16_t cell, CellImage oldLook, CellImage newLook) {
  DrawCellLook(game, r, cell, oldLook, RasterOp::Xor);
  DrawCellLook(game, r, cell, newLook, RasterOp::Or);
  SurfaceChanged(game, r, BoxOf(game, cell));
}

bool Hidden(const Game& game) { return game.Checked(MenuItem::Menu_Game_BombVisi); }

// Edition B makes single-cell changes visible at once unless the player
// asked for whole moves to appear together.
void RefreshUnlessAllOpen(Game& game, Renderer& r) {
  if (game.edition == Edition::B && !game.Checked(MenuItem::Menu_Game_AllOpen)) {
    RefreshSurface(game, r);
  }
}

std::optional<CellImage> OverlayLook(int16_t newMark, int16_t overlay) {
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

std::optional<CellImage> MarkLook(int16_t mark) {
  switch (mark) {
    case kNoMark:
      return CellImage::Closed;
    case kFlagMark:
      return CellImage::Flag;
    case kQuestionMark:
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
  const Board& b = game.board;
  if (b.CellOpen[cell] == 0) {
    const auto oldLook = MarkLook(b.CellMark[cell]);
    const auto newLook = ContentLook(b.CellValue[cell]);
    if (oldLook && newLook) Replace(game, r, cell, *oldLook, *newLook);
  }
  RefreshUnlessAllOpen(game, r);
}

void ShowCellMark(Game& game, Renderer& r, int16_t cell, int16_t newMark, int16_t overlay) {
  const Board& b = game.board;
  if (b.CellOpen[cell] == 0) {
    const auto oldLook = MarkLook(b.CellMark[cell]);
    // An unknown new look would leave the triangle black: draw nothing.
    const auto newLook = OverlayLook(newMark, overlay);
    if (oldLook && newLook) Replace(game, r, cell, *oldLook, *newLook);
  }
  RefreshUnlessAllOpen(game, r);
}

std::optional<CellImage> PaintLook(const Game& game, int16_t cell) {
  const Board& b = game.board;
  if (b.CellOpen[cell] != 0) return ContentLook(b.CellValue[cell]);
  const int16_t mark = b.CellMark[cell];
  switch (game.GameState) {
    case kPlaying:
      return MarkLook(mark);
    case kLost: {
      if (game.edition == Edition::A && cell == game.ExplodedCell) return CellImage::Exploded;
      const bool mined = IsMined(b, cell);
      const bool hidden = Hidden(game);
      switch (mark) {
        case kNoMark:
          return (mined && !hidden) ? CellImage::Mine : CellImage::Closed;
        case kFlagMark:
          return (mined || hidden) ? CellImage::Flag : CellImage::WrongFlag;
        case kQuestionMark:
          return (mined && !hidden) ? CellImage::Mine : CellImage::Question;
        default:
          return std::nullopt;
      }
    }
    case kWon:
      return CellImage::Flag;
    default:
      return std::nullopt;
  }
}

void PaintCell(Game& game, Renderer& r, int16_t cell) {
  if (const auto look = PaintLook(game, cell)) {
    DrawCellLook(game, r, cell, *look, RasterOp::Or);
    SurfaceChanged(game, r, BoxOf(game, cell));
  }
}

std::optional<CellImage> ShownBeforeReset(const Game& game, int16_t cell) {
  const Board& b = game.board;
  const int16_t mark = b.CellMark[cell];
  // Marks as the player set them; mark 0 already shows Closed.
  const auto asMarked = [mark]() -> std::optional<CellImage> {
    return mark == kNoMark ? std::nullopt : MarkLook(mark);
  };
  const bool mined = IsMined(b, cell);
  // An opened mine is never marked opened by the rules; should one be, it
  // shows what ShowOpenedCell drew for it.
  if (b.CellOpen[cell] != 0) return ContentLook(b.CellValue[cell]);
  const bool revealed = game.MinesHiddenAtLoss == 0;
  if (mined) {
    switch (game.GameState) {
      case kLost:
        if (cell == game.ExplodedCell) return CellImage::Exploded;
        if (revealed) return mark == kFlagMark ? CellImage::Flag : CellImage::Mine;
        return asMarked();
      case kWon:
        return CellImage::Flag;
      default:
        return asMarked();
    }
  }
  if (game.GameState == kPlaying || !revealed) return asMarked();
  if (mark == kFlagMark) return CellImage::WrongFlag;
  return asMarked();
}

void ShowClosedCell(Game& game, Renderer& r, int16_t cell) {
  if (const auto shown = ShownBeforeReset(game, cell)) {
    Replace(game, r, cell, *shown, CellImage::Closed);
  }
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
