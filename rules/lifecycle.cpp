/*
 * Starts, restarts and times a game, and sizes window and picture from the board. NewGame and
 * ResetBoard both reset the counters, clear the cells, size the window and then place mines; the
 * clearing must come first because PlaceMines adds to what the cells hold. Both start the timer
 * that drives TimerTick. State lives in the shared Game, which reaches the window through its
 * Platform and the drawing through its hooks.
 */
#include "rules/lifecycle.h"

#include "rules/geometry.h"
#include "rules/mines.h"
#include "rules/play.h"
#include "rules/presets.h"
#include "rules/texts.h"

namespace varnelle {

namespace {

// The default of every hook: one function per signature, so that a hook
// still holding it can be recognised.
template <typename... Args>
void DoNothing(Args...) {}

template <typename... Args>
void SetDefault(std::function<void(Args...)>& hook) {
  hook = &DoNothing<Args...>;
}

template <typename... Args>
bool IsDefault(const std::function<void(Args...)>& hook) {
  using Pointer = void (*)(Args...);
  // target gives null unless the stored callable has exactly this pointer type, so a lambda counts
  // as wired; a plain function of the same signature is told apart by its address.
  const Pointer* target = hook.template target<Pointer>();
  return target != nullptr && *target == &DoNothing<Args...>;
}

}  // namespace

GameHooks::GameHooks() {
  ForEach([](std::string_view, auto& hook) { SetDefault(hook); });
}

std::vector<std::string_view> UnwiredHooks(const GameHooks& hooks) {
  std::vector<std::string_view> names;
  hooks.ForEach([&names](std::string_view name, const auto& hook) {
    if (IsDefault(hook)) names.push_back(name);
  });
  return names;
}

Game::Game(Platform& p, Edition e) : Game(p, TraitsOf(e)) {}

Game::Game(Platform& p, const EditionTraits& traits)
    : platform(p), edition(traits.edition), traits_(traits) {
  for (size_t i = 0; i < BestName.size(); ++i) {
    BestName[i] = std::string(text::kDefaultBestNames[i]);
    // Pads with spaces, or cuts a longer name, so that each entry is NameLength long.
    BestName[i].resize(NameLength, ' ');
  }
}

std::string NumberText(int value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

int PictureWidth(const Game& game) {
  // At scale 2 a board 10 cells wide gives 2 * (10 * 10 + 30) = 260; a fraction is cut off.
  return static_cast<int>(game.ViewScale * (10 * game.board.BoardWidth + 30));
}

int PictureHeight(const Game& game) {
  return static_cast<int>(game.ViewScale * (11 * game.board.BoardHeight + 55));
}

void SizeWindowWidth(Game& game) {
  const Board& b = game.board;
  // Two columns take 20 units: at scale 1 a width of 10 gives 12 / 2.0 * 20 = 120, plus LeftMargin
  // and 2. The fraction is cut before the pixel factor is applied.
  const double width = game.ViewScale * ((b.BoardWidth + 2) / 2.0 * 20 + game.LeftMargin + 2);
  game.platform.SetOuterWidth(static_cast<int>(width) * game.PixelFactorX);
}

void SizeWindowHeight(Game& game) {
  const Board& b = game.board;
  const int client = static_cast<int>(game.ViewScale * (b.BoardHeight * 11 + game.TopMargin + 11)) *
                     game.PixelFactorY;
  // Outer minus client height is what surrounds the client area; adding it lets the client area
  // itself come out at the computed height.
  const Extent outer = game.platform.OuterSize();
  const Extent inner = game.platform.ClientSize();
  game.platform.SetOuterHeight(client + outer.height - inner.height);
}

namespace {

void ApplyFirstStartDefaults(Game& game) {
  Platform& p = game.platform;
  game.ViewScale = 1;
  game.hooks.FillCornerTable();
  p.SetChecked(MenuItem::Menu_Game_Begin, true);
  p.SetChecked(kScaleItems[0], true);
  p.SetChecked(MenuItem::Menu_Game_BombVisi, false);
  p.SetChecked(MenuItem::Menu_Game_Sound, false);
  p.SetChecked(MenuItem::Menu_Game_CTRLLOCK, false);
  p.SetChecked(game.Traits().refreshItem, false);
  // Comes last, so that the defaults above cannot overwrite what the hook sets.
  game.hooks.LoadSettings();
}

void ResetCounters(Game& game) {
  // ChangeBoard tests this flag after its dialog; clearing it here keeps an earlier Ok from
  // counting for a later Cancel.
  game.DialogAccepted = false;
  game.MinesLeft = game.board.MineCount;
  game.OpenedCount = 0;
  game.GameState = GameState::Playing;
  game.ElapsedTime = 0;
  game.FacePressed = false;
  game.ExplodedCell = kNoCell;
}

void ClearBoard(Board& b) {
  for (int16_t i = 0; i < b.CellCount; ++i) {
    b.CellValue[i] = 0;
    b.CellMark[i] = CellMark::None;
    b.CellOpen[i] = CellOpen::Closed;
  }
}

void StartTimer(Platform& p) {
  p.SetTimerInterval(1000);
  p.SetTimerEnabled(true);
}

}  // namespace

void NewGame(Game& game) {
  Platform& p = game.platform;
  p.SetCaption(std::string(text::kTitle));
  game.PixelFactorX = p.PixelFactorX();
  game.PixelFactorY = p.PixelFactorY();
  StartTimer(p);
  game.ProgramDirectory = p.ProgramDirectory();
  const bool firstStart = !game.FirstLoadDone;
  if (firstStart) ApplyFirstStartDefaults(game);
  const std::string commandLine = p.CommandLine();
  if (commandLine == text::kSwitchSheet) game.hooks.SheetLoad();
  game.LeftMargin = kLeftMargin;
  game.TopMargin = kTopMargin;
  ResetCounters(game);
  // Every way to a new board validates it already; should one slip through,
  // the game goes on with the nearest valid board rather than fail.
  if (!BoardIsValid(game.board)) ClampBoard(game.board);
  ClearBoard(game.board);
  // A window drawn on directly and a kept picture alike take the picture's
  // size, which the drawing side reads from the game.
  for (int pass = 0; pass < (firstStart ? 2 : 1); ++pass) {
    SizeWindowWidth(game);
    SizeWindowHeight(game);
  }
  game.FirstLoadDone = true;
  if (game.Traits().newBoardPaint == NewBoardPaint::FreshPictureFirst) game.hooks.PaintNewBoard();
  PlaceMines(game);
  if (commandLine == text::kSwitchPomu) {
    p.MessageBox(std::string(text::kPomuLine1) + text::kLineBreak +
                 std::string(game.Traits().pomuLine2));
  }
  if (commandLine == text::kSwitchDump) p.MessageBox(BoardDump(game.board));
  if (game.Traits().newGameShowsWindow) p.ShowWindow();
  if (game.Traits().newBoardPaint == NewBoardPaint::WholeWindowAfter) game.hooks.RepaintWindow();
}

void ResetBoard(Game& game) {
  Board& b = game.board;
  // Runs before ClearBoard, while the cells still hold the old game's marks and opened states.
  for (int16_t column = 0; column < b.BoardWidth; ++column) {
    for (int16_t row = 0; row < b.BoardHeight; ++row) {
      game.hooks.ShowClosedCell(CellAt(b, column, row));
    }
  }
  StartTimer(game.platform);
  ResetCounters(game);
  game.platform.SetCaption(std::string(text::kTimePrefix) + NumberText(0) +
                           std::string(text::kMinesPrefix) + NumberText(game.MinesLeft));
  ClearBoard(b);
  SizeWindowWidth(game);
  SizeWindowHeight(game);
  PlaceMines(game);
  game.hooks.DrawCounters();
  game.hooks.DrawFace(kFaceSmile);
  game.platform.ShowWindow();
}

void TimerTick(Game& game) {
  Platform& p = game.platform;
  // After a win or loss the next tick only switches the timer off, leaving the final caption in
  // place; StartTimer turns it on again for the next board.
  if (game.GameState != GameState::Playing) {
    p.SetTimerEnabled(false);
    return;
  }
  if (p.IsMinimised()) return;
  // The clock waits for the first opened cell and stays at kTimeCap once there. Time spent
  // minimised is not counted, because of the return above.
  if (game.OpenedCount != 0) {
    game.ElapsedTime =
        game.ElapsedTime < kTimeCap ? static_cast<int16_t>(game.ElapsedTime + 1) : kTimeCap;
  }
  p.SetCaption(TimeCaption(game));
  if (game.Traits().ledCounters) game.hooks.DrawCounters();
}

std::string BoardDump(const Board& b) {
  std::string out;
  for (int16_t i = 0; i < b.CellCount; ++i) {
    // Drops the sign position of NumberText: 3 gives " 3", then "3", then "03" and a comma.
    std::string digits = NumberText(b.CellValue[i]).substr(1);
    if (digits.size() == 1) digits = "0" + digits;
    out += digits;
    out += ',';
    if ((i + 1) % b.BoardWidth == 0) out += text::kLineBreak;
  }
  return out;
}

}  // namespace varnelle
