#include "render/frame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "render/cells.h"
#include "rules/lifecycle.h"
#include "rules/options.h"
#include "rules/play.h"
#include "rules/presets.h"

namespace varnelle {

namespace {

// The panel's rows follow from the top margin that holds it.
constexpr int kPanelTop = 0;
constexpr int kPanelMiddleTop = kTopMargin - 33;
constexpr int kPanelMiddleHeight = 22;
constexpr int kBoardFrameTop = kTopMargin - 11;
constexpr int kBandHeight = 11;
constexpr int kPieceWidth = 20;
constexpr int kDigitWidth = 10;
constexpr int kDigitHeight = 20;

bool ApexUp(int column, int row) { return (column + row) % 2 == 1; }

int RightPieceX(const Board& b) { return 10 * b.BoardWidth + 10; }
int MiddleWidth(const Board& b) { return 10 * (b.BoardWidth - 1); }
int BoardFrameBottom(const Board& b) { return kTopMargin + 11 * b.BoardHeight; }

PiecePlacement Left(FramePiece p, int y, int h) { return {p, {0, y, kPieceWidth, h}}; }
PiecePlacement Middle(const Board& b, FramePiece p, int y, int h) {
  return {p, {kPieceWidth, y, MiddleWidth(b), h}};
}
PiecePlacement Right(const Board& b, FramePiece p, int y, int h) {
  return {p, {RightPieceX(b), y, kPieceWidth, h}};
}

PixelRect Scaled(const Game& game, const PixelRect& r) {
  return ScaledRect(game, r.x, r.y, r.w, r.h);
}

void Put(const Game& game, Renderer& r, const PiecePlacement& p, RasterOp op) {
  StretchCopy(r.surface, Scaled(game, p.dest), r.sheet, FramePieceRect(p.piece), op);
}

int16_t FaceFor(GameState gameState) {
  switch (gameState) {
    case GameState::Playing:
      return kFaceSmile;
    case GameState::Lost:
      return kFaceLost;
    case GameState::Won:
      return kFaceWon;
  }
  return 0;  // no face
}

// The drawing steps without showing anything; the public operations show
// what they changed once at their end.
PixelRect FaceArea(const Game& game) { return Scaled(game, FacePosition(game.board)); }

void CopyFace(const Game& game, Renderer& r, int16_t face) {
  if (face < 1 || face > 5) return;
  StretchCopy(r.surface, FaceArea(game), r.sheet, FaceRect(face), RasterOp::Copy);
}

void CopyLedDigit(const Game& game, Renderer& r, int x, int16_t digit) {
  if (digit < 0 || digit > 10) return;
  StretchCopy(r.surface, ScaledRect(game, x, kDigitTop, kDigitWidth, kDigitHeight), r.sheet,
              LedDigitRect(digit), RasterOp::Copy);
}

PixelRect TimeCounterArea(const Game& game) {
  return ScaledRect(game, TimeDigitX()[0], kDigitTop, 3 * kDigitWidth, kDigitHeight);
}
PixelRect MinesCounterArea(const Game& game) {
  return ScaledRect(game, MinesDigitX(game.board)[0], kDigitTop, 3 * kDigitWidth, kDigitHeight);
}

void CopyCounters(const Game& game, Renderer& r) {
  const auto time = TimeDigitX();
  const auto mines = MinesDigitX(game.board);
  for (int n = 1; n <= 3; ++n) {
    CopyLedDigit(game, r, time[3 - n], DecimalDigit(game.ElapsedTime, static_cast<int16_t>(n)));
  }
  for (int n = 1; n <= 3; ++n) {
    CopyLedDigit(game, r, mines[3 - n], DecimalDigit(game.MinesLeft, static_cast<int16_t>(n)));
  }
}

void ShowCounters(const Game& game, Renderer& r) {
  SurfaceChanged(game, r, TimeCounterArea(game));
  SurfaceChanged(game, r, MinesCounterArea(game));
}

// The frame's pieces ORed onto the cleared surface, with the face copied
// between them.
void DrawFrame(const Game& game, Renderer& r, int16_t face) {
  const auto pieces = FramePieces(LayoutOf(game.board));
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i == kPiecesBeforeFace) CopyFace(game, r, face);
    Put(game, r, pieces[i], RasterOp::Or);
  }
}

PixelRect WholeSurface(const Renderer& r) { return {0, 0, r.surface.Width(), r.surface.Height()}; }

// The rows of the board: band j runs across the whole picture, from row j's
// cell boxes to the next row's, and nothing but row j's cells and fillers is
// drawn into it. The bands tile the board's rows exactly when every scaled
// position is a whole number, that is at a whole scale.
bool BoardRowsAreBands(const Game& game) {
  return game.TopMargin == kTopMargin &&
         (game.ViewScale == 1 || game.ViewScale == 2 || game.ViewScale == 3);
}

PixelRect RowBand(const Game& game, const Renderer& r, int16_t row) {
  PixelRect band = ScaledRect(game, 0, kTopMargin + 11 * row, 0, kBandHeight);
  band.w = r.surface.Width();
  return band;
}

// Clears the whole picture to black for a full paint. Where the board's
// rows are bands, their part is left to DrawBoard, which clears each band
// just before it ORs that row's cells in: the same pixels, but each band is
// still in the cache when its cells read it back.
bool ClearForFullPaint(const Game& game, Renderer& r) {
  // Nothing below reads a pixel before writing it.
  r.surface.Renew();
  if (!BoardRowsAreBands(game)) {
    FillBlack(r.surface, WholeSurface(r));
    return false;
  }
  const PixelRect top = ScaledRect(game, 0, 0, 0, kTopMargin);
  const PixelRect bottom = ScaledRect(game, 0, BoardFrameBottom(game.board), 0, 0);
  FillBlack(r.surface, {0, 0, r.surface.Width(), top.h});
  FillBlack(r.surface, {0, bottom.y, r.surface.Width(), r.surface.Height() - bottom.y});
  return true;
}

// One board row's cells, each followed by its row's filler when it is the
// first or last of the row.
template <typename LookOf>
void DrawRow(const Game& game, Renderer& r, int16_t j, LookOf lookOf) {
  const Board& b = game.board;
  for (int16_t i = 0; i < b.BoardWidth; ++i) {
    const int16_t cell = CellAt(b, i, j);
    PaintCellLook(game, r, cell, lookOf(cell));
    if (i == 0) Put(game, r, LeftFiller(b, j), RasterOp::Or);
    if (i == b.BoardWidth - 1) Put(game, r, RightFiller(b, j), RasterOp::Or);
  }
}

// The board's cells row by row (DrawRow); clearRows clears each row's band
// first. Every piece here is ORed onto the cleared picture and none of them is
// shown on its own, so the order cannot change a pixel; row by row, the half
// box a cell shares with its left neighbour is still in the cache from that
// neighbour's copy. A cleared band is drawn in one pass where the looks
// allow it (PaintBandFromLooks), its fillers after it; then it is final for
// the full paint, which presents the whole picture at its end, so the window
// system may copy it while the next bands are drawn. True when every row
// was drawn in one pass: then every cell's triangle holds exactly its look.
template <typename LookOf>
bool DrawBoard(const Game& game, Renderer& r, bool clearRows, LookOf lookOf) {
  const Board& b = game.board;
  bool inOnePass = clearRows;
  std::vector<std::optional<CellImage>> looks(
      static_cast<size_t>(std::max<int16_t>(0, b.BoardWidth)));
  for (int16_t j = 0; j < b.BoardHeight; ++j) {
    if (clearRows) {
      for (int16_t i = 0; i < b.BoardWidth; ++i) looks[i] = lookOf(CellAt(b, i, j));
      const PixelRect band = RowBand(game, r, j);
      if (PaintBandFromLooks(game, r, j, band, looks)) {
        Put(game, r, LeftFiller(b, j), RasterOp::Or);
        Put(game, r, RightFiller(b, j), RasterOp::Or);
      } else {
        FillBlack(r.surface, band);
        DrawRow(game, r, j, lookOf);
        inOnePass = false;
      }
      game.platform.PixelsReady(r.surface.Memory(), r.surface.Width(), r.surface.Height(), band.x,
                                band.y, band.w, band.h);
      continue;
    }
    DrawRow(game, r, j, lookOf);
  }
  return inOnePass;
}

// After a full paint: what its board drawing knows about the cells, for
// the changes that follow.
void KnowCellsAfterFullPaint(Renderer& r, bool inOnePass) {
  if (inOnePass) {
    KeepExact(r);
  } else {
    r.exact.known = false;
  }
}

// Drawing into the status panel, which holds no cell, keeps what is known
// about the cells.
template <typename Draw>
void InPanel(Renderer& r, Draw draw) {
  const bool kept = ExactHolds(r);
  draw();
  if (kept) KeepExact(r);
}

}  // namespace

FrameLayout LayoutOf(const Board& b) {
  const int w = b.BoardWidth;
  const int h = b.BoardHeight;
  const int bottom = BoardFrameBottom(b);
  FrameLayout l;
  l.panelTopLeft = Left(kPanelTopLeft, kPanelTop, kBandHeight);
  l.panelTopEdge = Middle(b, kPanelTopEdge, kPanelTop, kBandHeight);
  l.panelTopRight = Right(b, kPanelTopRight, kPanelTop, kBandHeight);
  l.panelLeftEdge = Left(kPanelLeftEdge, kPanelMiddleTop, kPanelMiddleHeight);
  l.panelMiddle = Middle(b, kPanelMiddle, kPanelMiddleTop, kPanelMiddleHeight);
  l.panelRightEdge = Right(b, kPanelRightEdge, kPanelMiddleTop, kPanelMiddleHeight);
  l.boardTopLeft = Left(kBoardTopLeft, kBoardFrameTop, kBandHeight);
  l.boardTopEdge = Middle(b, kBoardTopEdge, kBoardFrameTop, kBandHeight);
  l.boardTopRight =
      Right(b, ApexUp(w - 1, 0) ? kTopRightUp : kTopRightDown, kBoardFrameTop, kBandHeight);
  l.boardBottomEdge = Middle(b, kBoardBottomEdge, bottom, kBandHeight);
  l.boardBottomLeft = Left(ApexUp(0, h - 1) ? kBottomLeftUp : kBottomLeftDown, bottom, kBandHeight);
  l.boardBottomRight =
      Right(b, ApexUp(w - 1, h - 1) ? kBottomRightUp : kBottomRightDown, bottom, kBandHeight);
  return l;
}

std::array<PiecePlacement, 12> FramePieces(const FrameLayout& l) {
  return {l.panelTopLeft, l.panelTopEdge,   l.panelTopRight,    l.panelLeftEdge,
          l.panelMiddle,  l.panelRightEdge, l.boardBottomEdge,  l.boardTopLeft,
          l.boardTopEdge, l.boardTopRight,  l.boardBottomRight, l.boardBottomLeft};
}

PiecePlacement LeftFiller(const Board&, int16_t row) {
  return Left(ApexUp(0, row) ? kLeftFillerUp : kLeftFillerDown, kTopMargin + 11 * row, kBandHeight);
}

PiecePlacement RightFiller(const Board& b, int16_t row) {
  return Right(b, ApexUp(b.BoardWidth - 1, row) ? kRightFillerUp : kRightFillerDown,
               kTopMargin + 11 * row, kBandHeight);
}

PixelRect FacePosition(const Board& b) {
  return {FaceLeft(b), kPanelMiddleTop, 20, kPanelMiddleHeight};
}

std::array<int, 3> TimeDigitX() { return {10, 20, 30}; }

std::array<int, 3> MinesDigitX(const Board& b) {
  const int x = RightPieceX(b);
  return {x - 21, x - 11, x - 1};
}

int16_t DecimalDigit(int16_t value, int16_t n) {
  // A negative value sticks at -1 and never ends the loop by itself; only
  // reaching digit n does, so an n below 1 must not enter it.
  if (n < 1) return 0;
  int16_t k = 1;
  int v = value;
  while (v != 0) {
    const int last = v;
    v = static_cast<int>(std::floor(v / 10.0));
    if (k == n) return static_cast<int16_t>(last % 10);  // sign of last, as C++ gives
    ++k;
  }
  return 0;
}

void RepaintWindow(Game& game, Renderer& r) {
  FitSurface(game, r);
  // The whole window is cleared; the surface is exactly its client area.
  const bool clearRows = ClearForFullPaint(game, r);
  DrawFrame(game, r, FaceFor(game.GameState));
  const bool inOnePass =
      DrawBoard(game, r, clearRows, [&](int16_t cell) { return PaintLook(game, cell); });
  // A lost board is now drawn by the option as it stands; the face button
  // counts the looks to undo by that.
  if (game.Traits().faceResetsInPlace && game.GameState == GameState::Lost) {
    game.MinesHiddenAtLoss = game.Checked(MenuItem::Menu_Game_BombVisi);
  }
  if (game.Traits().ledCounters) CopyCounters(game, r);
  KnowCellsAfterFullPaint(r, inOnePass);
  SurfaceChanged(game, r, WholeSurface(r));
  // A whole repaint into a kept picture is shown at once, as a new board is.
  if (game.Traits().keepsPicture) RefreshSurface(game, r);
}

void RepaintStatusPanel(Game& game, Renderer& r) {
  const FrameLayout l = LayoutOf(game.board);
  InPanel(r, [&] {
    for (const auto& p : {l.panelLeftEdge, l.panelMiddle, l.panelRightEdge}) {
      Put(game, r, p, RasterOp::Copy);
    }
    CopyFace(game, r, FaceFor(game.GameState));
    if (game.Traits().ledCounters) CopyCounters(game, r);
  });
  PixelRect band = ScaledRect(game, 0, kPanelMiddleTop, 0, kPanelMiddleHeight);
  band.w = r.surface.Width();
  SurfaceChanged(game, r, band);
  if (game.Traits().refreshesEachStep) RefreshSurface(game, r);
}

void DrawFace(Game& game, Renderer& r, int16_t face) {
  if (face >= 1 && face <= 5) {
    InPanel(r, [&] { CopyFace(game, r, face); });
    SurfaceChanged(game, r, FaceArea(game));
  }
  if (game.Traits().refreshesEachStep) RefreshSurface(game, r);
}

void DrawCounters(Game& game, Renderer& r) {
  // Without the counters the sheet has no digits and the panel shows none.
  if (!game.Traits().ledCounters) return;
  InPanel(r, [&] { CopyCounters(game, r); });
  ShowCounters(game, r);
  if (game.Traits().refreshesEachStep) RefreshSurface(game, r);
}

void PaintNewBoard(Game& game, Renderer& r) {
  FitSurface(game, r);
  const bool clearRows = ClearForFullPaint(game, r);
  const bool inOnePass = DrawBoard(
      game, r, clearRows, [](int16_t) { return std::optional<CellImage>(CellImage::Closed); });
  DrawFrame(game, r, kFaceSmile);
  KnowCellsAfterFullPaint(r, inOnePass);
  SurfaceChanged(game, r, WholeSurface(r));
  RefreshSurface(game, r);
}

void ChooseScale(Game& game, Renderer& r, int scale) {
  if (scale < 1 || scale > 3) return;
  const MenuItem chosen = kScaleItems[scale - 1];
  if (game.Checked(chosen)) return;
  SetScale(game, static_cast<int16_t>(scale));
  if (game.Traits().scaleKeepsGame) {
    SizeWindowWidth(game);
    SizeWindowHeight(game);
    RepaintWindow(game, r);
  } else {
    NewGame(game);
  }
}

void ManualRefresh(Game& game, Renderer& r) { RepaintWindow(game, r); }

void WindowExposed(Game& game, Renderer& r) {
  if (!game.Traits().keepsPicture) FitSurface(game, r);
  const PixelRect whole = WholeSurface(r);
  PartsExposed(game, r, std::span(&whole, 1));
}

void PartsExposed(Game& game, Renderer& r, std::span<const PixelRect> parts) {
  const bool automatic = !game.Traits().keepsPicture && game.Checked(MenuItem::Menu_Game_AutoRef);
  if (automatic) {
    RepaintWindow(game, r);
    return;
  }
  if (!game.Traits().keepsPicture) FitSurface(game, r);
  for (const PixelRect& p : parts) {
    const int left = std::max(p.x, 0), top = std::max(p.y, 0);
    const int right = std::min(p.x + p.w, r.surface.Width());
    const int bottom = std::min(p.y + p.h, r.surface.Height());
    if (left >= right || top >= bottom) continue;
    const PixelRect shown{left, top, right - left, bottom - top};
    if (game.Traits().keepsPicture) {
      game.platform.PresentPixels(r.surface.Data(), r.surface.Width(), r.surface.Height(), shown.x,
                                  shown.y, shown.w, shown.h);
      continue;
    }
    for (int y = top; y < bottom; ++y) {
      std::fill_n(r.surface.Data() + static_cast<size_t>(y) * r.surface.Width() + left, shown.w,
                  kWindowBackground);
    }
    SurfaceChanged(game, r, shown);
  }
}

}  // namespace varnelle
