#pragma once
// The sprite sheet: one picture holding every look the board surface shows.
// This header fixes the layout (where each sprite lies); the pixel art of
// the built-in sheets is authored as text in render/art/ and embedded at
// build time.

#include <cstdint>

#include "render/surface.h"
#include "rules/game.h"

namespace varnelle {

inline constexpr int kSheetWidth = 680;
inline constexpr int kSheetHeightWithLed = 42;  // with the LED digits
inline constexpr int kSheetHeightWithoutLed = 22;

// Cell looks by the x of their column in the sheet. Number n lies at 20 n.
enum class CellImage : int {
  Empty = 0,
  Number1 = 20,
  Number12 = 240,
  Mine = 260,
  Closed = 280,
  Flag = 300,
  Exploded = 320,
  Question = 340,
  WrongFlag = 360,
};

constexpr CellImage NumberImage(int value) { return static_cast<CellImage>(20 * value); }

// Cell look c for orientation o (1 apex up: rows 0-9; 0 apex down: rows 10-19).
inline PixelRect CellSpriteRect(CellImage c, int orientation) {
  return {static_cast<int>(c), 10 * (1 - orientation), 20, 10};
}

// Frame pieces, 20 x 11, by their sheet position.
struct FramePiece {
  int x;
  int y;
};
inline constexpr FramePiece kLeftFillerDown{380, 0};
inline constexpr FramePiece kLeftFillerUp{380, 11};
inline constexpr FramePiece kRightFillerDown{400, 0};
inline constexpr FramePiece kRightFillerUp{400, 11};
inline constexpr FramePiece kBottomLeftDown{420, 0};
inline constexpr FramePiece kBottomRightDown{420, 11};
inline constexpr FramePiece kBottomLeftUp{440, 0};
inline constexpr FramePiece kBottomRightUp{440, 11};
inline constexpr FramePiece kBoardTopEdge{460, 0};
inline constexpr FramePiece kBoardBottomEdge{460, 11};
inline constexpr FramePiece kTopRightUp{480, 0};
inline constexpr FramePiece kTopRightDown{480, 11};
inline constexpr FramePiece kBoardTopLeft{500, 0};
inline constexpr FramePiece kUnusedPiece{500, 11};
inline constexpr FramePiece kPanelMiddle{520, 0};
inline constexpr FramePiece kPanelLeftEdge{520, 11};
inline constexpr FramePiece kPanelTopLeft{540, 0};
inline constexpr FramePiece kPanelTopEdge{540, 11};
inline constexpr FramePiece kPanelTopRight{560, 0};
inline constexpr FramePiece kPanelRightEdge{560, 11};

inline PixelRect FramePieceRect(FramePiece p) { return {p.x, p.y, 20, 11}; }

// Face in FaceState s (1..5): 20 x 22 at y 0.
inline PixelRect FaceRect(int s) { return {560 + 20 * s, 0, 20, 22}; }

// LED digit d (0..9, 10 the colon): 10 x 20 at y 22 (sheets with LED digits).
inline PixelRect LedDigitRect(int d) { return {10 * d, 22, 10, 20}; }

// The built-in sheet: 680 x 42 with the LED digits, 680 x 22 without.
const Surface& BuiltInSheet(const EditionTraits& traits);
const Surface& BuiltInSheet(Edition edition);

// The program's icon: 32 x 32, 0xAARRGGBB with alpha 0 where transparent.
struct Icon {
  static constexpr int kSize = 32;
  uint32_t pixels[kSize * kSize];
};
const Icon& ProgramIcon();

}  // namespace varnelle
