#pragma once
// Drawing single triangles of the board. A move never clears the board: a
// changed cell is replaced in place by XOR of the look it shows now (which
// turns exactly its triangle black, the sprites being black outside their
// masks) followed by OR of the new look. What a cell shows is read from the
// renderer's record, never from the game's state, so a caller may change the
// state before or after drawing.

#include <cstdint>
#include <optional>
#include <span>

#include "render/renderer.h"
#include "render/sprite_sheet.h"
#include "rules/game.h"

namespace varnelle {

// A closed cell becomes its content: empty, a number, or the exploded mine.
void ShowOpenedCell(Game& game, Renderer& renderer, int16_t cell);

// A closed cell shows another mark (overlay kOverlayNone: newMark) or an
// end-of-game overlay (kOverlayMine, kOverlayWrongFlag, kOverlayFlag).
void ShowCellMark(Game& game, Renderer& renderer, int16_t cell, CellMark newMark, int16_t overlay);

// Draws the cell from its state onto a black background.
void PaintCell(Game& game, Renderer& renderer, int16_t cell);

// Turns whatever the cell shows back into the plain closed look.
void ShowClosedCell(Game& game, Renderer& renderer, int16_t cell);

// Shows on screen what was drawn into the kept picture since the last
// refresh (nothing where drawing goes straight to the window).
void RefreshSurface(Game& game, Renderer& renderer);

// The looks a cell's state gives; nullopt where nothing is drawn. A full
// paint draws PaintLook; a change draws a mark, content or overlay look.
std::optional<CellImage> MarkLook(CellMark mark);
std::optional<CellImage> ContentLook(int16_t value);
std::optional<CellImage> PaintLook(const Game& game, int16_t cell);

// Copies look c onto the cell's box with op, without showing it; the
// building block of the operations above and of the full repaints.
void DrawCellLook(const Game& game, Renderer& renderer, int16_t cell, CellImage c, RasterOp op);

// Draws look (when there is one) into the cell of a cleared surface, without
// showing it, and records it as what the cell shows: one cell of a full paint.
void PaintCellLook(const Game& game, Renderer& renderer, int16_t cell,
                   std::optional<CellImage> look);

// Board row's cells of a full paint in one pass over its band (the whole
// width of the surface, from the row's boxes to the next row's): each pixel
// row of the band cleared to black and the triangle's columns of each cell's
// look (looks[i] for column i; nullopt draws nothing) ORed in while it is in
// the cache, from the looks stretched beforehand, and each look recorded as
// what its cell shows. The same pixels as clearing the band and ORing each
// look onto the cell's box, the looks being black outside their triangles.
// False, drawing nothing, where that does not hold: a sheet with pixels
// outside its triangles, a scale that is not whole, a box off the band.
bool PaintBandFromLooks(const Game& game, Renderer& renderer, int16_t row, const PixelRect& band,
                        std::span<const std::optional<CellImage>> looks);

}  // namespace varnelle
