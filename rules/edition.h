#pragma once
// What differs between the editions, as one constant row of data each: one
// named field per behaviour. The code reads those fields at the call sites
// and never the edition's name, so another edition, or one that mixes the
// behaviours differently, is one more row.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/platform.h"
#include "rules/texts.h"

namespace varnelle {

enum class Edition { A, B };

// How a new game first puts its board on screen.
enum class NewBoardPaint : int8_t {
  // A fresh closed board drawn into the picture and shown, before the mines
  // are placed.
  FreshPictureFirst,
  // The whole window repainted from the game's state once the board is
  // ready (and the window shown first).
  WholeWindowAfter,
};

struct EditionTraits {
  Edition edition;

  // --- Drawing ---
  // Drawing goes into a board picture of its own, shown on RefreshSurface
  // and whenever the window needs its content back; without one, every
  // drawing goes straight to the window, which can lose it.
  bool keepsPicture;
  // The picture is shown after each step of a move (a cell, a mark, the
  // face, the panel, each auto-pilot flag) unless the player asked for whole
  // moves at once; only worth setting with keepsPicture.
  bool refreshesEachStep;
  // LED counters of time and mines in the panel (the sheet then holds the
  // digits); without them, time and mines show only in the caption.
  bool ledCounters;
  NewBoardPaint newBoardPaint;
  // The window's content is lost when it is covered and is drawn again (in
  // full or in part, by the repaint option) when it shows.
  bool redrawsOnExpose;

  // --- Losing and starting again ---
  // The mine that lost stays drawn as the exploded one through a repaint.
  bool recordsExplodedCell;
  // The face button undoes the looks of a game with few changed cells in
  // place (counting the mines the loss showed) and starts a new game only
  // past that; without it, the face always starts a new game.
  bool faceResetsInPlace;
  // A click on the window outside the board starts a new game.
  bool windowClickStartsNewGame;
  // A scale change keeps the game and repaints it at the new size; without
  // it, the change starts a new game.
  bool scaleKeepsGame;

  // --- The window and its menus ---
  // The first new game shows the window itself, before its first repaint;
  // without it, the program shows the window once the game is ready.
  bool newGameShowsWindow;
  // The option the first start unchecks beside the shared ones: automatic
  // repaint, or opening a whole move at once. Of the settings keys that
  // store such an option, the edition reads and writes only this one's.
  MenuItem refreshItem;
  // The Game menu offers refreshItem before the sound (else after it).
  bool refreshItemBeforeSound;
  // The Help menu offers a manual repaint (F5).
  bool offersManualRefresh;
  // The board-size dialog's smallest width.
  int16_t minBoardWidth;
  std::string_view aboutTitle;
  // Looked for in the current directory for the about box's icon.
  std::string_view programFile;
  // The "/pomu" box's second line.
  std::string_view pomuLine2;
};

// clang-format off
inline constexpr std::array<EditionTraits, 2> kEditions = {{
    {.edition = Edition::A,
     .keepsPicture = false, .refreshesEachStep = false, .ledCounters = true,
     .newBoardPaint = NewBoardPaint::WholeWindowAfter, .redrawsOnExpose = true,
     .recordsExplodedCell = true, .faceResetsInPlace = true, .windowClickStartsNewGame = false,
     .scaleKeepsGame = true, .newGameShowsWindow = true,
     .refreshItem = MenuItem::Menu_Game_AutoRef, .refreshItemBeforeSound = false,
     .offersManualRefresh = true, .minBoardWidth = 8, .aboutTitle = text::kAboutTitleA,
     .programFile = text::kProgramFileA, .pomuLine2 = text::kPomuLine2A},
    {.edition = Edition::B,
     .keepsPicture = true, .refreshesEachStep = true, .ledCounters = false,
     .newBoardPaint = NewBoardPaint::FreshPictureFirst, .redrawsOnExpose = false,
     .recordsExplodedCell = false, .faceResetsInPlace = false, .windowClickStartsNewGame = true,
     .scaleKeepsGame = false, .newGameShowsWindow = false,
     .refreshItem = MenuItem::Menu_Game_AllOpen, .refreshItemBeforeSound = true,
     .offersManualRefresh = false, .minBoardWidth = 5, .aboutTitle = text::kAboutTitleB,
     .programFile = text::kProgramFileB, .pomuLine2 = text::kPomuLine2B},
}};
// clang-format on

static_assert(kEditions[0].edition == Edition::A && kEditions[1].edition == Edition::B,
              "kEditions is indexed by Edition");

inline const EditionTraits& TraitsOf(Edition edition) {
  return kEditions[static_cast<size_t>(edition)];
}

}  // namespace varnelle
