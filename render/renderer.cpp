/*
 * Connects the game's drawing hooks to the render functions and tracks which parts of the surface
 * have changed. Each installed hook forwards to a drawing function with the same game and
 * renderer. FitSurface sizes the surface and ScaledRect turns unscaled positions into surface
 * pixels. SurfaceChanged clips a changed rectangle, then presents it at once or queues it in
 * pending. A resize in FitSurface empties that queue, because its rectangles were clipped to the
 * old size.
 */
#include "render/renderer.h"

#include <algorithm>

#include "render/cells.h"
#include "render/frame.h"
#include "render/sheet_load.h"
#include "render/sprite_sheet.h"
#include "rules/lifecycle.h"

namespace varnelle {

void InstallRenderHooks(Game& game, Renderer& r) {
  if (r.sheet.Width() == 0) r.sheet = BuiltInSheet(game.Traits());
  GameHooks& h = game.hooks;
  // The lambdas copy these pointers, so none of them refers to this call's own variables after it
  // returns.
  Game* g = &game;
  Renderer* rp = &r;
  h.ShowOpenedCell = [g, rp](int16_t cell) { ShowOpenedCell(*g, *rp, cell); };
  h.ShowCellMark = [g, rp](int16_t cell, CellMark newMark, int16_t overlay) {
    ShowCellMark(*g, *rp, cell, newMark, overlay);
  };
  h.ShowClosedCell = [g, rp](int16_t cell) { ShowClosedCell(*g, *rp, cell); };
  h.DrawFace = [g, rp](int16_t face) { DrawFace(*g, *rp, face); };
  h.DrawCounters = [g, rp] { DrawCounters(*g, *rp); };
  h.RepaintStatusPanel = [g, rp] { RepaintStatusPanel(*g, *rp); };
  h.RepaintWindow = [g, rp] { RepaintWindow(*g, *rp); };
  h.PaintNewBoard = [g, rp] { PaintNewBoard(*g, *rp); };
  h.RefreshSurface = [g, rp] { RefreshSurface(*g, *rp); };
  h.SheetLoad = [g, rp] { SheetLoad(*g, *rp); };
}

void FitSurface(const Game& game, Renderer& r) {
  const int w = PictureWidth(game);
  const int h = PictureHeight(game);
  // At an unchanged size both the pixels and the pending list stay as they are.
  if (r.surface.Width() != w || r.surface.Height() != h) {
    r.surface.Reset(w, h);
    r.pending.clear();
  }
}

// Position and extent are rounded separately: at scale 1.5, 3 becomes 4 (from 4.5) and 5 becomes 8
// (from 7.5).
PixelRect ScaledRect(const Game& game, int x, int y, int w, int h) {
  const double s = game.ViewScale;
  return {RoundHalfEven(x * s), RoundHalfEven(y * s), RoundHalfEven(w * s), RoundHalfEven(h * s)};
}

namespace {

// The part of r that lies on the surface.
PixelRect Clip(const Surface& s, const PixelRect& r) {
  const int x0 = std::max(r.x, 0);
  const int y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, s.Width());
  const int y1 = std::min(r.y + r.h, s.Height());
  // No overlap gives the all-zero rectangle, so SurfaceChanged need only test the width.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

constexpr size_t kMostPending = 1 << 14;

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void SurfaceChanged(const Game& game, Renderer& r, const PixelRect& rect) {
  const PixelRect c = Clip(r.surface, rect);
  if (c.w == 0) return;
  if (!game.Traits().keepsPicture) {
    game.platform.PresentPixels(r.surface.Memory(), r.surface.Width(), r.surface.Height(), c.x, c.y,
                                c.w, c.h);
  } else {
    // The next refresh shows what was drawn since the last one, rectangle
    // by rectangle (the window system shows them together); past very many
    // of them, their bounding box.
    if (r.pending.size() < kMostPending) {
      r.pending.push_back(c);
    } else {
      // The 16385th rectangle folds the list into a single box, after which new ones are pushed
      // singly again.
      PixelRect box = c;
      for (const PixelRect& p : r.pending) box = Union(box, p);
      r.pending.assign(1, box);
    }
  }
}

}  // namespace varnelle
