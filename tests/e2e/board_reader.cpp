// Reads a screenshot of the board picture back into cells for the keyboard
// end-to-end test, and names the moves the numbers allow:
//   board_reader SHOT.png X Y A|B WIDTH HEIGHT
// X, Y: where the picture's top-left corner is in the screenshot (scale 1).
// The cursor's black and orange bands lie over the edges of the triangles
// around it: those pixels are left out of the comparison (the art has
// neither inside a triangle).
// Prints one line of cells per row (. closed, F flag, ? question, 0-9 a b c
// numbers, * mine, x exploded, w wrong flag, # unknown), then the moves:
//   flag C R    a closed cell that must hold a mine, not yet flagged
//   chord C R   a number whose flags match it, with closed cells around
//   guess C R   a closed cell the numbers say nothing against

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "input/cell_look.h"
#include "render/sprite_sheet.h"
#include "rules/geometry.h"
#include "tests/support/fake_platform.h"

using namespace varnelle;

namespace {

// The look with no mismatch on the pixels that are not the cursor's,
// and the most matches.
std::optional<CellImage> ReadLook(const Game& game, const Surface& surface, const Surface& sheet,
                                  int16_t cell) {
  const PixelRect box = CellBox(game.board, cell, 1);
  const int o = OrientationOf(game.board, cell);
  const PixelRect mask = CellSpriteRect(CellImage::Closed, o);
  std::optional<CellImage> best;
  int bestMatches = -1;
  for (const NamedLook& named : kNamedLooks) {
    const CellImage look = named.look;
    const PixelRect src = CellSpriteRect(look, o);
    int matches = 0;
    bool bad = false;
    for (int y = 0; y < 10 && !bad; ++y) {
      for (int x = 0; x < 20; ++x) {
        if ((sheet.At(mask.x + x, mask.y + y) & 0xFFFFFF) == 0) continue;
        const uint32_t seen = surface.At(box.x + x, box.y + y) & 0xFFFFFF;
        if (seen == 0xFF8000 || seen == 0) continue;
        if (seen != (sheet.At(src.x + x, src.y + y) & 0xFFFFFF)) {
          bad = true;
          break;
        }
        ++matches;
      }
    }
    if (!bad && matches > bestMatches) {
      best = look;
      bestMatches = matches;
    }
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: board_reader SHOT.png X Y A|B WIDTH HEIGHT\n");
    return 2;
  }
  const QImage shot(QString::fromLocal8Bit(argv[1]));
  const int ox = std::atoi(argv[2]);
  const int oy = std::atoi(argv[3]);
  const Edition edition = argv[4][0] == 'B' ? Edition::B : Edition::A;
  testing::FakePlatform platform;
  Game game(platform, edition);
  Board& b = game.board;
  b.BoardWidth = static_cast<int16_t>(std::atoi(argv[5]));
  b.BoardHeight = static_cast<int16_t>(std::atoi(argv[6]));
  b.CellCount = static_cast<int16_t>(b.BoardWidth * b.BoardHeight);
  if (shot.isNull() || b.BoardWidth < 1 || b.BoardHeight < 1 || b.CellCount > CellCapacity) {
    return 2;
  }
  const int w = 10 * (b.BoardWidth + 1) + 20;
  const int h = 11 * b.BoardHeight + 60;
  Surface surface(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (shot.valid(ox + x, oy + y)) surface.Set(x, y, shot.pixel(ox + x, oy + y) & 0xFFFFFF);
    }
  }
  const Surface& sheet = BuiltInSheet(edition);
  std::vector<char> cells(b.CellCount);
  for (int16_t c = 0; c < b.CellCount; ++c) {
    const auto look = ReadLook(game, surface, sheet, c);
    char ch = '#';
    if (look) {
      switch (*look) {
        case CellImage::Closed:
          ch = '.';
          break;
        case CellImage::Flag:
          ch = 'F';
          break;
        case CellImage::Question:
          ch = '?';
          break;
        case CellImage::Mine:
          ch = '*';
          break;
        case CellImage::Exploded:
          ch = 'x';
          break;
        case CellImage::WrongFlag:
          ch = 'w';
          break;
        default:
          ch = "0123456789abc"[static_cast<int>(*look) / 20];
          break;
      }
    }
    cells[c] = ch;
  }
  for (int r = 0; r < b.BoardHeight; ++r) {
    std::printf("%s\n", std::string(&cells[r * b.BoardWidth], b.BoardWidth).c_str());
  }
  const auto number = [](char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'c') return ch - 'a' + 10;
    return -1;
  };
  const auto closed = [](char ch) { return ch == '.' || ch == '?' || ch == 'F'; };
  std::vector<bool> mine(b.CellCount, false);
  std::vector<bool> safe(b.CellCount, false);
  for (int16_t c = 0; c < b.CellCount; ++c) {
    const int n = number(cells[c]);
    if (n < 0) continue;
    int around = 0;
    int flags = 0;
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      const int16_t m = NeighbourOf(b, c, d);
      if (m < 0 || !closed(cells[m])) continue;
      ++around;
      if (cells[m] == 'F') ++flags;
    }
    for (int16_t d = 0; d < kDirectionCount; ++d) {
      const int16_t m = NeighbourOf(b, c, d);
      if (m < 0 || !closed(cells[m]) || cells[m] == 'F') continue;
      if (around == n) mine[m] = true;
      if (flags == n) safe[m] = true;
    }
    if (flags == n && around > flags) {
      std::printf("chord %d %d\n", ColumnOf(b, c), RowOf(b, c));
    }
  }
  for (int16_t c = 0; c < b.CellCount; ++c) {
    if (mine[c]) std::printf("flag %d %d\n", ColumnOf(b, c), RowOf(b, c));
  }
  for (int16_t c = 0; c < b.CellCount; ++c) {
    if (closed(cells[c]) && cells[c] != 'F' && !mine[c]) {
      std::printf("guess %d %d\n", ColumnOf(b, c), RowOf(b, c));
    }
  }
  return 0;
}
