#pragma once
// Shared by the drawing tests: a synthetic sprite sheet whose every pixel
// tells which sprite it came from, a small game wired to a real renderer,
// and ways to read back what a cell shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "render/cells.h"
#include "render/frame.h"
#include "render/renderer.h"
#include "render/sprite_sheet.h"
#include "rules/game.h"
#include "rules/geometry.h"
#include "rules/presets.h"
#include "tests/support/board_picture.h"
#include "tests/support/fake_platform.h"

namespace varnelle::testing {

// A sheet with the exact layout and masks of the real one, but with pixel
// values that encode sprite, row and column, so that any misplaced copy
// shows up. White where nothing is read.
inline Surface SyntheticSheet(const EditionTraits& traits, uint32_t salt = 0) {
  Surface s(kSheetWidth, traits.ledCounters ? kSheetHeightWithLed : kSheetHeightWithoutLed,
            0xFFFFFF);
  // Scrambled, so that a wrong XOR followed by an OR cannot happen to give
  // the right colour; never black.
  const auto code = [salt](int kind, int a, int b, int c) {
    uint64_t z = (static_cast<uint64_t>(kind) << 48 | static_cast<uint64_t>(a) << 32 |
                  static_cast<uint64_t>(b) << 16 | static_cast<uint64_t>(c)) +
                 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    const uint32_t v = static_cast<uint32_t>(z ^ (z >> 31) ^ salt) & 0xFFFFFF;
    return v == 0 ? 1u : v;
  };
  for (int look = 0; look < 19; ++look) {
    for (int k = 0; k < 10; ++k) {
      for (int x = 0; x < 20; ++x) {
        const bool up = x >= 9 - k && x <= 10 + k;
        const bool down = x >= k && x <= 19 - k;
        s.Set(20 * look + x, k, up ? code(1, look, k, x) : 0);
        s.Set(20 * look + x, 10 + k, down ? code(2, look, k, x) : 0);
      }
    }
  }
  for (int piece = 0; piece < 20; ++piece) {
    const int px = 380 + 20 * (piece / 2);
    const int py = 11 * (piece % 2);
    for (int k = 0; k < 11; ++k) {
      for (int x = 0; x < 20; ++x) {
        bool painted = true;
        if (px == 380 && py == 0) painted = x <= 9 + k;
        if (px == 380 && py == 11) painted = x <= 19 - k;
        if (px == 400 && py == 0) painted = x >= 10 - k;
        if (px == 400 && py == 11) painted = x >= k;
        s.Set(px + x, py + k, painted ? code(3, piece, k, x) : 0);
      }
    }
  }
  for (int face = 1; face <= 5; ++face) {
    for (int y = 0; y < 22; ++y) {
      for (int x = 0; x < 20; ++x) s.Set(560 + 20 * face + x, y, code(4, face, y, x));
    }
  }
  if (traits.ledCounters) {
    for (int d = 0; d <= 10; ++d) {
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x) s.Set(10 * d + x, 22 + y, code(5, d, y, x));
      }
    }
  }
  return s;
}

inline Surface SyntheticSheet(Edition edition, uint32_t salt = 0) {
  return SyntheticSheet(TraitsOf(edition), salt);
}

// Keeps every presented rectangle and, in `screen`, what the player sees:
// the presented pixels copied the way the window shows them. With
// readsLater it reads them only later, as the real window does, and keeps
// no screen: the drawing may wait until the pixels are read.
class PresentRecorder : public FakePlatform {
 public:
  std::vector<PixelRect> rects;
  Surface screen;
  bool readsLater = false;
  bool ReadsPresentedPixelsLater() const override { return readsLater; }
  void PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x, int y,
                     int w, int h) override {
    FakePlatform::PresentPixels(pixels, surfaceWidth, surfaceHeight, x, y, w, h);
    rects.push_back({x, y, w, h});
    if (readsLater) return;
    if (screen.Width() != surfaceWidth || screen.Height() != surfaceHeight) {
      screen.Reset(surfaceWidth, surfaceHeight, 0x123456);  // never presented
    }
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col) {
        screen.Set(col, row, pixels[static_cast<size_t>(row) * surfaceWidth + col]);
      }
    }
  }
};

inline MenuItem ScaleItem(int scale) { return kScaleItems[scale - 1]; }

// A game on a board from a picture, drawn completely, with the renderer's
// hooks installed (the other hooks do nothing).
struct DrawnGame {
  PresentRecorder platform;
  Game game;
  Renderer renderer;

  DrawnGame(Edition edition, const std::vector<std::string_view>& rows, int scale = 1)
      : DrawnGame(TraitsOf(edition), rows, scale) {}
  DrawnGame(const EditionTraits& traits, const std::vector<std::string_view>& rows, int scale = 1)
      : game(platform, traits) {
    platform.checks[ScaleItem(scale)] = true;
    game.ViewScale = static_cast<float>(scale);
    SetBoardFromPicture(game, rows);
    renderer.sheet = SyntheticSheet(traits);
    InstallRenderHooks(game, renderer);
    FullPaint();
    platform.rects.clear();
  }

  // Paints the whole picture the way a new game of the row does.
  void FullPaint() {
    if (game.Traits().newBoardPaint == NewBoardPaint::WholeWindowAfter) {
      RepaintWindow(game, renderer);
    } else {
      PaintNewBoard(game, renderer);
    }
  }

  int Scale() const { return static_cast<int>(game.ViewScale); }
  int16_t Cell(int column, int row) const { return CellAt(game.board, column, row); }
  const Surface& Pixels() const { return renderer.surface; }
};

// The source pixel of the sheet that destination pixel (x, y) of the cell's
// box shows for look c; 0 outside the triangle.
inline uint32_t SpritePixel(const DrawnGame& d, int16_t cell, CellImage c, int x, int y) {
  const int s = d.Scale();
  const PixelRect src = CellSpriteRect(c, OrientationOf(d.game.board, cell));
  return d.renderer.sheet.At(src.x + x / s, src.y + y / s);
}

// True when surface pixel (px, py) lies inside the cell's triangle.
inline bool InsideCell(const DrawnGame& d, int16_t cell, int px, int py) {
  const PixelRect box =
      CellBox(d.game.board, cell, d.game.ViewScale, d.game.LeftMargin, d.game.TopMargin);
  if (px < box.x || py < box.y || px >= box.x + box.w || py >= box.y + box.h) return false;
  return SpritePixel(d, cell, CellImage::Closed, px - box.x, py - box.y) != 0;
}

// The look the cell's triangle shows now, exactly; nullopt for anything else
// (black, a mix, garbage).
inline std::optional<CellImage> LookAt(const DrawnGame& d, int16_t cell) {
  const PixelRect box =
      CellBox(d.game.board, cell, d.game.ViewScale, d.game.LeftMargin, d.game.TopMargin);
  for (int look = 0; look < 19; ++look) {
    const auto c = static_cast<CellImage>(20 * look);
    bool all = true;
    for (int y = 0; y < box.h && all; ++y) {
      for (int x = 0; x < box.w && all; ++x) {
        const uint32_t want = SpritePixel(d, cell, c, x, y);
        if (want != 0 && d.Pixels().At(box.x + x, box.y + y) != want) all = false;
      }
    }
    if (all) return c;
  }
  return std::nullopt;
}

// Pixels that differ between two surfaces of the same size, within r.
inline std::vector<std::pair<int, int>> Differences(const Surface& a, const Surface& b,
                                                    PixelRect r = {}) {
  if (r.w == 0) r = {0, 0, a.Width(), a.Height()};
  std::vector<std::pair<int, int>> out;
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) {
      if (a.At(x, y) != b.At(x, y)) out.emplace_back(x, y);
    }
  }
  return out;
}

// The picture below the status panel: the board frame and the cells.
inline PixelRect BoardArea(const DrawnGame& d) {
  const int top = 33 * d.Scale();
  return {0, top, d.Pixels().Width(), d.Pixels().Height() - top};
}

// The rectangle of the sheet a piece comes from, as a surface of its own.
inline Surface SheetPart(const Surface& sheet, const PixelRect& r) {
  Surface out(r.w, r.h);
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) out.Set(x, y, sheet.At(r.x + x, r.y + y));
  }
  return out;
}

// Whether the surface's rectangle dest shows sheet rectangle src stretched
// by the scale, pixel for pixel.
inline bool ShowsSprite(const DrawnGame& d, const PixelRect& dest, const PixelRect& src) {
  const int s = d.Scale();
  for (int y = 0; y < dest.h; ++y) {
    for (int x = 0; x < dest.w; ++x) {
      if (d.Pixels().At(dest.x + x, dest.y + y) !=
          d.renderer.sheet.At(src.x + x / s, src.y + y / s))
        return false;
    }
  }
  return true;
}

}  // namespace varnelle::testing
