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

// Where a game stands: in play (before or after the first opening), or ended.
enum class GameState : int16_t { Playing = 0, Lost = 1, Won = 2 };

inline constexpr int16_t kNoCell = -1;
inline constexpr int16_t kTimeCap = 10000;  // ElapsedTime never passes it
inline constexpr int NameLength = 40;

// Operations of later subsystems that the rules call at fixed points. The
// program wires them all to drawing, sound, settings and records at start-up
// (InstallGameHooks, wiring/wiring.h); tests replace them with a recorder.
// Every hook defaults to doing nothing, and UnwiredHooks names those that
// still do.
//
// The one list of the hooks, as HOOK(name, signature): it declares the
// members of GameHooks and drives GameHooks::ForEach, so a hook cannot be
// added to one and missed by the other.
#define VARNELLE_GAME_HOOKS(HOOK)                                           \
  HOOK(ShowOpenedCell, void(int16_t cell))                                  \
  HOOK(ShowCellMark, void(int16_t cell, CellMark newMark, int16_t overlay)) \
  HOOK(ShowClosedCell, void(int16_t cell))                                  \
  HOOK(DrawFace, void(int16_t face))                                        \
  HOOK(DrawCounters, void())                                                \
  HOOK(RepaintStatusPanel, void())                                          \
  HOOK(RepaintWindow, void())                                               \
  HOOK(PaintNewBoard, void())                                               \
  HOOK(RefreshSurface, void())                                              \
  HOOK(SheetLoad, void())                                                   \
  HOOK(LoadSettings, void())                                                \
  HOOK(FillCornerTable, void())                                             \
  HOOK(PlaySoundCue, void(int16_t cue, bool soundOn))                       \
  HOOK(CheckBestTime, void(int16_t time))

struct GameHooks {
#define VARNELLE_DECLARE_HOOK(name, signature) std::function<signature> name;
  VARNELLE_GAME_HOOKS(VARNELLE_DECLARE_HOOK)
#undef VARNELLE_DECLARE_HOOK

  GameHooks();

  // Calls visit(name, hook) for every hook above, in the list's order; read
  // by the defaults, by UnwiredHooks and by the wiring's tests.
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
#define VARNELLE_VISIT_HOOK(name, signature) visit(#name, h.name);
    VARNELLE_GAME_HOOKS(VARNELLE_VISIT_HOOK)
#undef VARNELLE_VISIT_HOOK
  }
};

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
  // A game whose behaviours come from traits, which must outlive it.
  Game(Platform& platform, const EditionTraits& traits);
  // The wired hooks hold this object's address: a copy would draw, play and
  // save through the original, so there is none.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform& platform;
  const Edition edition;  // names the program; the behaviours come from Traits()

  Board board;

  varnelle::GameState GameState = GameState::Playing;
  int16_t ElapsedTime = 0;
  int16_t MinesLeft = 0;
  int16_t OpenedCount = 0;
  bool FacePressed = false;
  int16_t ExplodedCell = kNoCell;  // recorded where Traits().recordsExplodedCell
  // How the lost board was drawn (the mines hidden), kept where the loss
  // draws straight to the window, so that the face button counts the looks
  // to undo by what is on screen even if the option changes afterwards.
  bool MinesHiddenAtLoss = false;
  bool FirstLoadDone = false;
  float ViewScale = 1;
  int16_t Difficulty = 0;  // 0 none yet, 1..3 presets, 4 custom
  int PixelFactorX = 1;
  int PixelFactorY = 1;
  int16_t LeftMargin = kLeftMargin;
  int16_t TopMargin = kTopMargin;
  bool DialogAccepted = false;  // the board-size dialog's last answer
  std::string ProgramDirectory;
  SettingsLocation settingsFile;
  // Where the window system has no window positions: Xpos and Ypos as the
  // settings file held them, for the save to write back unchanged.
  std::array<std::string, 2> StoredPosition;

  // Rows of five directions around each corner point, filled at first start.
  std::array<std::array<int16_t, 5>, 6> CornerTable{};

  // Best times by preset 1..3 (index 0 unused); names NameLength characters.
  std::array<int16_t, 4> BestTime{0, kTimeCap, kTimeCap, kTimeCap};
  std::array<std::string, 4> BestName;

  Rng rng;
  GameHooks hooks;

  bool Checked(MenuItem item) const { return platform.IsChecked(item); }
  const EditionTraits& Traits() const { return traits_; }
  // Lost or won: only a new game starts play again.
  bool Ended() const { return GameState == GameState::Lost || GameState == GameState::Won; }

 private:
  const EditionTraits& traits_;
};

}  // namespace varnelle
