#pragma once
// The editions' rows and one row no program has, for the tests whose cases
// follow from the rows' fields rather than from an edition's name: the
// mixed row proves that the code reads the fields and nothing else.

#include <string>
#include <vector>

#include "rules/edition.h"

namespace varnelle::testing {

// A retained picture shown step by step, as edition B keeps it, with
// edition A's LED counters, its kept exploded cell, its face button that
// undoes a game in place and its scale change that keeps the game.
inline constexpr EditionTraits kMixedTraits = [] {
  EditionTraits t = kEditions[static_cast<size_t>(Edition::B)];
  t.ledCounters = true;
  t.recordsExplodedCell = true;
  t.faceResetsInPlace = true;
  t.scaleKeepsGame = true;
  return t;
}();

struct EditionRow {
  const char* name;
  const EditionTraits* traits;
};

inline void PrintTo(const EditionRow& row, std::ostream* os) { *os << row.name; }

inline const EditionRow kEditionRows[] = {
    {"A", &kEditions[static_cast<size_t>(Edition::A)]},
    {"B", &kEditions[static_cast<size_t>(Edition::B)]},
    {"Mixed", &kMixedTraits},
};

// The rows that have the behaviour `field`.
inline std::vector<EditionRow> RowsWhere(bool EditionTraits::*field) {
  std::vector<EditionRow> rows;
  for (const EditionRow& row : kEditionRows) {
    if (row.traits->*field) rows.push_back(row);
  }
  return rows;
}

// For INSTANTIATE_TEST_SUITE_P over kEditionRows.
struct EditionRowName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};

}  // namespace varnelle::testing
