#pragma once
// What the board drawing keeps between calls: the drawing surface and the
// sprite sheet, plus the hook wiring that lets the rules draw through them.
//
// Without a kept picture (Traits().keepsPicture) the drawing goes straight to
// the window: the surface mirrors the client area and every drawing
// operation shows its rectangle at once. With one, the drawing goes into the
// board picture, shown only on RefreshSurface.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/sprite_sheet.h"
#include "render/surface.h"
#include "rules/game.h"
#include "rules/geometry.h"

namespace varnelle {

// The cell looks of a sheet stretched to one scale, made once so that a
// cell's change is one plain pass over its box (cells.cpp).
struct ScaledCells {
  uint64_t sheetGeneration = 0;  // of the renderer's sheet when made
  int scale = 0;                 // 0: not made
  // Every cell look is black outside its triangle, as the built-in sheets
  // are: a change then touches the triangle's pixels only.
  bool blackOutside = false;
  Surface looks;  // the sheet's cell area at the scale; empty: not usable
  // Per orientation (0 apex down, 1 apex up), the triangle's columns in
  // each row of a cell's box at the scale.
  std::array<std::array<RowSpan, 30>, 2> triangle{};
  // Per orientation, look shown and look replacing it (by sheet column):
  // the part of a cell's box, from its corner, where the two differ inside
  // the triangle; found when first asked (w < 0: not yet), w == 0 where the
  // two looks are alike there.
  static constexpr int kLooks = 19;
  std::array<PixelRect, 2 * kLooks * kLooks> changed{};
};

struct Renderer {
  // The window's client area, or the kept board picture.
  Surface surface;
  // The sprite sheet in use: the built-in one of the edition until "/L"
  // replaces it.
  Surface sheet;
  // With a kept picture: the rectangles drawn since the last refresh, as
  // they were drawn, which the refresh shows (past very many of them, their
  // bounding box instead).
  std::vector<PixelRect> pending;
  // The look last drawn into each cell (nullopt: none yet). A change XORs
  // this look away and ORs the new one, so the drawing never derives what a
  // cell shows from the game's state. A full paint sets every entry.
  std::array<std::optional<CellImage>, CellCapacity> shown{};
  ScaledCells scaled;
  // The cells whose triangle holds exactly the stretched look in shown,
  // known from a full paint that drew each row in one pass and kept since by
  // every change of a cell and of the panel. It holds while the surface and
  // the sheet are at these generations: any other write voids it until the
  // next such paint. A change then touches only where the looks differ.
  struct ExactCells {
    bool known = false;
    uint64_t surface = 0;
    uint64_t sheet = 0;
    std::bitset<CellCapacity> cells;
  } exact;
};

// Whether what exact records still holds.
inline bool ExactHolds(const Renderer& r) {
  return r.exact.known && r.exact.surface == r.surface.Generation() &&
         r.exact.sheet == r.sheet.Generation();
}
// After a write that keeps what exact records (it wrote only where it
// knows the result), from the surface's state now.
inline void KeepExact(Renderer& r) {
  r.exact.known = true;
  r.exact.surface = r.surface.Generation();
  r.exact.sheet = r.sheet.Generation();
}

// The colour a lost window content shows until the next full repaint: the
// panel's silver.
inline constexpr uint32_t kWindowBackground = 0xC0C0C0;

// Points every drawing hook of the game at this renderer. An empty sheet is
// replaced by the edition's built-in sheet (tests may install their own
// sheet first). Both objects must outlive the game's use of the hooks.
void InstallRenderHooks(Game& game, Renderer& renderer);

// Gives the surface the picture's size for the board and scale in force
// (cleared to black when it changes).
void FitSurface(const Game& game, Renderer& renderer);

// A rectangle in unscaled picture pixels, scaled and rounded (halves to
// even) the way every drawing position is.
PixelRect ScaledRect(const Game& game, int x, int y, int w, int h);

// Reports that rectangle r of the surface has changed: shown at once on a
// window drawn directly, added to what the next refresh shows of a kept
// picture.
void SurfaceChanged(const Game& game, Renderer& renderer, const PixelRect& r);

}  // namespace varnelle
