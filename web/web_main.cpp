// The browser edition's program: one game on the web platform, driven by
// the page's events through the calls below. Every call ends with what the
// keyboard cursor and the screen reader's words have become.

#include <emscripten/emscripten.h>
#include <wasm_simd128.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "input/cell_look.h"
#include "input/keyboard.h"
#include "input/pointer.h"
#include "render/frame.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "rules/menu_tree.h"
#include "rules/options.h"
#include "settings/records.h"
#include "settings/settings.h"
#include "settings/settings_texts.h"
#include "shell/dialogs/dialog_texts.h"
#include "web/page_calls.h"
#include "web/web_platform.h"
#include "wiring/menu_command.h"
#include "wiring/wiring.h"

namespace varnelle {
namespace {

struct WebGame {
  WebGame(Edition edition, std::string commandLine)
      : platform(std::move(commandLine)), game(platform, edition) {
    platform.Attach(game);
    InstallGameHooks(game, renderer);
    // The name window cannot wait inside the winning move: the record is
    // noted at once and the page asks for the name, whose answer then runs
    // the record's usual course (CheckBestTime) with the name given.
    game.hooks.CheckBestTime = [this](int16_t t) {
      if (!IsBestTime(game, t)) return;
      pendingTime = t;
      game.BestTime[game.Difficulty] = t;
      vn_name_dialog(Trimmed(game.BestName[game.Difficulty]).c_str());
    };
  }

  WebPlatform platform;
  Game game;
  Renderer renderer;
  KeyCursor cursor;
  int16_t pendingTime = -1;
  std::string cellWords;
  std::string statusWords;
};

// The one game of the page, made by vn_start.
std::unique_ptr<WebGame> page;

void Sync() {
  WebGame& w = *page;
  const Game& g = w.game;
  const Board& b = g.board;
  if (b.CellCount <= 0) {
    vn_cursor(0, 0, 0, 0, 0, 0, 1);
    return;
  }
  const int16_t cell = CursorCell(g, w.cursor);
  const PixelRect box = CellBox(b, cell, g.ViewScale, g.LeftMargin, g.TopMargin);
  vn_cursor(w.cursor.shown ? 1 : 0, box.x, box.y, box.w, box.h, OrientationOf(b, cell) == 1,
            static_cast<int>(g.ViewScale));
  w.cellWords = CellAnnouncement(g, cell, ShownLook(g, w.renderer.surface, w.renderer.sheet, cell));
  w.statusWords = StatusAnnouncement(g);
  vn_speech(w.cellWords.c_str(), w.statusWords.c_str(), w.cursor.shown ? 1 : 0,
            static_cast<int>(g.GameState));
}

// One event from the page: the clock read at its start; at its end what it
// presented goes to the canvas and the cursor and words follow.
struct Event {
  Event() { page->platform.BeginEvent(); }
  ~Event() {
    page->renderer.surface.Draw();  // the move's waiting cells, in memory order
    page->platform.EndEvent();
    Sync();
  }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
};

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace
}  // namespace varnelle

using namespace varnelle;

extern "C" {

// Starts the first game of edition 0 (A) or 1 (B) with the command line's
// switches; the seed's two halves start the mine draws.
EMSCRIPTEN_KEEPALIVE void vn_start(int edition, const char* commandLine, uint32_t seedHigh,
                                   uint32_t seedLow) {
  page = std::make_unique<WebGame>(edition == 1 ? Edition::B : Edition::A, commandLine);
  // The page is the program: the about box looks for the program's file in
  // the current folder and shows the icon when it is there.
  if (std::FILE* f = std::fopen(std::string(page->game.Traits().programFile).c_str(), "w")) {
    std::fclose(f);
  }
  page->game.rng = Rng((static_cast<uint64_t>(seedHigh) << 32) | seedLow);
  const Event event;
  NewGame(page->game);
}

// The menu tree of the page's edition as JSON: menus with name, caption and
// entries (name, caption, shortcut, item number or -1, checkable).
EMSCRIPTEN_KEEPALIVE const char* vn_menu_tree_of(int edition) {
  static std::string out;
  out = "[";
  for (const MenuDef& menu : MenuTree(edition == 1 ? Edition::B : Edition::A)) {
    if (out.size() > 1) out += ',';
    out += "{\"name\":";
    AppendJsonString(out, menu.name);
    out += ",\"caption\":";
    AppendJsonString(out, menu.caption);
    out += ",\"entries\":[";
    bool first = true;
    for (const MenuEntry& e : menu.entries) {
      if (!first) out += ',';
      first = false;
      out += "{\"name\":";
      AppendJsonString(out, e.name);
      out += ",\"caption\":";
      AppendJsonString(out, e.caption);
      out += ",\"shortcut\":";
      AppendJsonString(out, e.shortcut);
      out += ",\"item\":" + std::to_string(e.item ? static_cast<int>(*e.item) : -1);
      out += std::string(",\"checkable\":") + (e.checkable ? "true" : "false") + "}";
    }
    out += "]}";
  }
  out += "]";
  return out.c_str();
}

// The texts and limits the page's dialogs show and keep, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vn_texts() {
  static std::string out;
  out = "{";
  const auto add = [](std::string_view key, std::string_view value) {
    if (out.size() > 1) out += ',';
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, value);
  };
  add("boardCaption", text::kBoardSizeCaption);
  add("mines", text::kMinesWord);
  add("width", text::kWidthWord);
  add("height", text::kHeightWord);
  add("ok", text::kBoardSizeOk);
  add("cancel", text::kBoardSizeCancel);
  add("nameCaption", text::kNameCaption);
  add("namePrompt", text::kNamePrompt);
  add("nameOk", text::kNameOk);
  add("writeFailed", text::kWriteFailed);
  add("settingsFile", text::kSettingsFile);
  out += ",\"maxSide\":" + std::to_string(kMaxBoardSide);
  out += ",\"minSide\":" + std::to_string(kMinBoardSide) + "}";
  return out.c_str();
}

// Runs a menu item; 0 for Exit, which the page carries out.
EMSCRIPTEN_KEEPALIVE int vn_menu(int item) {
  const Event event;
  const bool ran = RunMenuItem(page->game, page->renderer, static_cast<MenuItem>(item));
  return ran ? 1 : 0;
}

// What the board-size dialog starts from: mines, width, height and the
// narrowest width.
EMSCRIPTEN_KEEPALIVE void vn_board_choice(int* out) {
  const Board& b = page->game.board;
  out[0] = b.MineCount;
  out[1] = b.BoardWidth;
  out[2] = b.BoardHeight;
  out[3] = page->game.Traits().minBoardWidth;
}

// The board-size dialog closed: runs the menu item with its answer.
EMSCRIPTEN_KEEPALIVE void vn_board_answer(int ok, int mines, int width, int height) {
  const Event event;
  page->platform.AnswerBoardSize(ok ? std::optional<BoardSizeChoice>(BoardSizeChoice{
                                          static_cast<int16_t>(mines), static_cast<int16_t>(width),
                                          static_cast<int16_t>(height)})
                                    : std::nullopt);
  ChangeBoard(page->game);
  page->platform.AnswerBoardSize(std::nullopt);
}

// The name window closed, with OK or Enter (ok) or without.
EMSCRIPTEN_KEEPALIVE void vn_name_answer(int ok, const char* name) {
  const Event event;
  WebGame& w = *page;
  if (w.pendingTime < 0) return;
  w.platform.AnswerName(ok ? std::optional<std::string>(name) : std::nullopt);
  const int16_t t = w.pendingTime;
  w.pendingTime = -1;
  CheckBestTime(w.game, t);
  w.platform.AnswerName(std::nullopt);
}

// A pointer press on the board at (x, y) in its pixels; button 0 left,
// 1 right, 2 middle.
EMSCRIPTEN_KEEPALIVE void vn_press(int button, int shift, int ctrl, int alt, double x, double y) {
  const Event event;
  WebGame& w = *page;
  const Button b = button == 1 ? Button::Right : button == 2 ? Button::Middle : Button::Left;
  PointerUsed(w.game, w.cursor, x, y);
  PointerPress(w.game, b, Modifiers{shift != 0, ctrl != 0, alt != 0}, x, y);
}

EMSCRIPTEN_KEEPALIVE void vn_release() {
  const Event event;
  PointerRelease(page->game);
}

// A left click on the page's window outside the board.
EMSCRIPTEN_KEEPALIVE void vn_window_click() {
  const Event event;
  WindowClick(page->game);
  page->cursor.shown = false;
}

// A key of keyboard play (KeyCommand's order).
EMSCRIPTEN_KEEPALIVE void vn_key(int command) {
  const Event event;
  RunKeyCommand(page->game, page->cursor, static_cast<KeyCommand>(command));
}

// The canvas's copy of rows of the picture: RGBA bytes (0xAABBGGRR read
// as a word). Converts the rectangle (x, y, w, h) of the picture, sw
// pixels wide, into a buffer of w x h pixels and returns it, for the page
// to show without another copy. The page asks for bands of rows that fit
// in a core's cache, so the canvas reads each band while it is still
// there. The buffer keeps its place while no band is larger, so a move
// allocates nothing.
EMSCRIPTEN_KEEPALIVE const uint32_t* vn_canvas_rows(const uint32_t* pixels, int sw, int x, int y,
                                                    int w, int h) {
  static std::vector<uint32_t> rgba;
  const size_t size = static_cast<size_t>(w) * h;
  if (rgba.size() < size) rgba.resize(size);
  // Each pixel's bytes B, G, R, 0 become R, G, B, 255: one byte shuffle
  // for four pixels at a time.
  const v128_t opaque = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  for (int row = 0; row < h; ++row) {
    const uint32_t* from = pixels + static_cast<size_t>(y + row) * sw + x;
    uint32_t* to = rgba.data() + static_cast<size_t>(row) * w;
    int i = 0;
    for (; i + 4 <= w; i += 4) {
      const v128_t p = wasm_v128_load(from + i);
      const v128_t q =
          wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
      wasm_v128_store(to + i, wasm_v128_or(q, opaque));
    }
    for (; i < w; ++i) {
      const uint32_t p = from[i];  // 0x00RRGGBB
      to[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
  return rgba.data();
}

EMSCRIPTEN_KEEPALIVE void vn_tick() {
  const Event event;
  TimerTick(page->game);
}

// The page is shown again after it was hidden, as a window restored.
EMSCRIPTEN_KEEPALIVE void vn_exposed() {
  const Event event;
  if (page->game.Traits().redrawsOnExpose) WindowExposed(page->game, page->renderer);
}

// Writes the settings file, as the desktop does when the program ends.
EMSCRIPTEN_KEEPALIVE void vn_save() { SaveSettings(page->game); }

EMSCRIPTEN_KEEPALIVE const char* vn_settings_path() {
  static std::string path;
  path = SettingsPath(page->game);
  return path.c_str();
}

// Tests: the generator's state and a fixed clock, so that the page draws
// the same mines as the core on the desktop for the same seed.
EMSCRIPTEN_KEEPALIVE void vn_test_fix(uint32_t seedHigh, uint32_t seedLow, int hour, int minute,
                                      int second) {
  page->game.rng = Rng((static_cast<uint64_t>(seedHigh) << 32) | seedLow);
  page->platform.FixTime(TimeOfDay{hour, minute, second});
}

// Tests: the cell at (column, row), and its point on the board that the
// keys press at, in the picture's pixels.
EMSCRIPTEN_KEEPALIVE int vn_test_cell(int column, int row, double* point) {
  const int16_t cell = CellAt(page->game.board, column, row);
  const SurfacePoint p = CellPoint(page->game, cell);
  point[0] = p.x;
  point[1] = p.y;
  return cell;
}

EMSCRIPTEN_KEEPALIVE int vn_test_state() { return static_cast<int>(page->game.GameState); }

EMSCRIPTEN_KEEPALIVE int vn_test_mines() { return page->game.board.MineCount; }

}  // extern "C"
