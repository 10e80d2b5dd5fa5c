#pragma once
// The game context: one explicit object for the board, the game state and
// counters, the view scale, the records and the edition. Operations are free
// functions over it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/edition.h"
#include "rules/geometry.h"
#include "rules/platform.h"
#include "rules/random.h"

namespace varnelle {

// The values of Game::GameState.
enum GameStateValue : int16_t { kPlaying = 0, kLost = 1, kWon = 2 };

inline constexpr int16_t kNoCell = -1;
inline constexpr int16_t kTimeCap = 10000;  // ElapsedTime never passes it
inline constexpr int NameLength = 40;

// Operations of later subsystems that the rules call at fixed points. The
// program wires them all to drawing, sound, settings and records at start-up
// (InstallGameHooks, wiring/wiring.h); tests replace them with a recorder.
// Every hook defaults to doing nothing, and UnwiredHooks names those that
// still do.
struct GameHooks {
  std::function<void(int16_t cell)> ShowOpenedCell;
  std::function<void(int16_t cell, int16_t newMark, int16_t overlay)> ShowCellMark;
  std::function<void(int16_t cell)> ShowClosedCell;  // edition A
  std::function<void(int16_t face)> DrawFace;
  std::function<void()> DrawCounters;        // edition A
  std::function<void()> RepaintStatusPanel;  // edition A
  std::function<void()> RepaintWindow;       // edition A
  std::function<void()> PaintNewBoard;       // edition B
  std::function<void()> RefreshSurface;      // edition B
  std::function<void()> SheetLoad;
  std::function<void()> LoadSettings;
  std::function<void()> FillCornerTable;
  std::function<void(int16_t cue, bool soundOn)> PlaySoundCue;
  std::function<void(int16_t time)> CheckBestTime;

  GameHooks();

  // Calls visit(name, hook) for every hook above, in order: the one list of
  // the hooks, read by the defaults and by UnwiredHooks.
  template <class Visit>
  void ForEach(Visit&& visit) {
    ForEachOf(*this, visit);
  }
  template <class Visit>
  void ForEach(Visit&& visit) const {
    ForEachOf(*this, visit);
  }

 private:
  template <class Self, class Visit>
  static void ForEachOf(Self& h, Visit& visit) {
    visit("ShowOpenedCell", h.ShowOpenedCell);
    visit("ShowCellMark", h.ShowCellMark);
    visit("ShowClosedCell", h.ShowClosedCell);
    visit("DrawFace", h.DrawFace);
    visit("DrawCounters", h.DrawCounters);
    visit("RepaintStatusPanel", h.RepaintStatusPanel);
    visit("RepaintWindow", h.RepaintWindow);
    visit("PaintNewBoard", h.PaintNewBoard);
    visit("RefreshSurface", h.RefreshSurface);
    visit("SheetLoad", h.SheetLoad);
    visit("LoadSettings", h.LoadSettings);
    visit("FillCornerTable", h.FillCornerTable);
    visit("PlaySoundCue", h.PlaySoundCue);
    visit("CheckBestTime", h.CheckBestTime);
  }
};

// A hook added above without its line in ForEachOf would escape the
// defaults and the wiring check; every hook has the size of one function.
static_assert(sizeof(GameHooks) == 14 * sizeof(std::function<void()>),
              "list every hook in GameHooks::ForEachOf");

// The hooks that still hold their do-nothing default, by name.
std::vector<std::string_view> UnwiredHooks(const GameHooks& hooks);

// Where the settings file lives, chosen once by the program at start-up.
// Empty paths mean the file beside the program.
struct SettingsLocation {
  std::string read;         // read by the first new game of the run
  std::string write;        // written by every save
  bool makeFolder = false;  // the save first creates the write file's folder (mode 0700)
  // No folder the player may write is known (an installed program without a
  // home folder): every save fails and says so.
  bool nowhere = false;
  // Set by the first load when a file was not a regular file or too large:
  // it was not read, the start said so, and saves leave it alone.
  bool leftAlone = false;
};

struct Game {
  Game(Platform& platform, Edition edition);

  Platform& platform;
  const Edition edition;

  Board board;

  int16_t GameState = kPlaying;  // a GameStateValue
  int16_t ElapsedTime = 0;
  int16_t MinesLeft = 0;
  int16_t OpenedCount = 0;
  bool FacePressed = false;
  int16_t ExplodedCell = kNoCell;  // edition A
  int16_t MinesHiddenAtLoss = 0;   // edition A: -1 hidden, 0 shown
  bool FirstLoadDone = false;
  float ViewScale = 1;
  int16_t Difficulty = 0;  // 0 none yet, 1..3 presets, 4 custom
  int PixelFactorX = 1;
  int PixelFactorY = 1;
  int16_t LeftMargin = kLeftMargin;
  int16_t TopMargin = kTopMargin;
  int16_t DialogResult = 0;
  std::string ProgramDirectory;
  SettingsLocation settingsFile;

  // Rows of five directions around each corner point, filled at first start.
  std::array<std::array<int16_t, 5>, 6> CornerTable{};

  // Best times by preset 1..3 (index 0 unused); names NameLength characters.
  std::array<int16_t, 4> BestTime{0, kTimeCap, kTimeCap, kTimeCap};
  std::array<std::string, 4> BestName;

  Rng rng;
  GameHooks hooks;

  bool Checked(MenuItem item) const { return platform.IsChecked(item); }
  const EditionTraits& Traits() const { return TraitsOf(edition); }
  // Lost or won: only a new game starts play again.
  bool Ended() const { return GameState == kLost || GameState == kWon; }
};

}  // namespace varnelle
