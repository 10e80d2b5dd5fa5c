#pragma once
// Shared set-up of the auto-pilot tests: a game on the recording fake with
// the corner table filled and every hook recorded into the fake's log.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/either_or.h"
#include "rules/game.h"
#include "tests/support/board_picture.h"
#include "tests/support/fake_platform.h"

namespace varnelle::testing {

class PilotGame : public FakeGame {
 public:
  explicit PilotGame(Edition edition = Edition::A) : PilotGame(TraitsOf(edition)) {}
  explicit PilotGame(const EditionTraits& traits) : FakeGame(traits) {
    FillCornerTable(game);
    RecordHooks(game, platform.log);
  }

  void Set(const std::vector<std::string_view>& rows) { Load(rows); }

  // Cells drawn as opened, in the order they were drawn.
  std::vector<int16_t> OpenedInOrder() const {
    std::vector<int16_t> cells;
    for (const std::string& line : platform.LogStartingWith("ShowOpenedCell ")) {
      cells.push_back(static_cast<int16_t>(std::stoi(line.substr(15))));
    }
    return cells;
  }

  int16_t CountOpened() const {
    int16_t n = 0;
    for (int16_t i = 0; i < game.board.CellCount; ++i)
      n += game.board.CellOpen[i] == CellOpen::Opened;
    return n;
  }
};

}  // namespace varnelle::testing
