#pragma once
// What differs between the editions, as one constant row of data each. The
// code reads the row at the call sites and never branches on the edition's
// name, so another edition would be one more row.

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/platform.h"
#include "rules/texts.h"

namespace varnelle {

enum class Edition { A, B };

struct EditionTraits {
  Edition edition;
  // Keeps a board picture of its own and shows it on RefreshSurface; without
  // one, every drawing goes straight to the window, which can lose it.
  bool retainedPicture;
  // LED counters of time and mines in the panel (the sheet then holds the
  // digits); without them, time and mines show only in the caption.
  bool ledCounters;
  // The option the first start unchecks beside the shared ones: automatic
  // repaint, or opening a whole move at once. Of the settings keys that
  // store such an option, the edition reads and writes only this one's.
  MenuItem refreshItem;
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
    // edition, retained picture, LED counters, refresh item, min width, about, file, "/pomu"
    {Edition::A, false, true,  MenuItem::Menu_Game_AutoRef, 8, text::kAboutTitleA,
     text::kProgramFileA, text::kPomuLine2A},
    {Edition::B, true,  false, MenuItem::Menu_Game_AllOpen, 5, text::kAboutTitleB,
     text::kProgramFileB, text::kPomuLine2B},
}};
// clang-format on

static_assert(kEditions[0].edition == Edition::A && kEditions[1].edition == Edition::B,
              "kEditions is indexed by Edition");

inline const EditionTraits& TraitsOf(Edition edition) {
  return kEditions[static_cast<size_t>(edition)];
}

}  // namespace varnelle
