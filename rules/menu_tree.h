#pragma once
// The menu tree of each edition, as data: the window builds its menus from
// it and the tests compare against it. A caption "-" is a separator line; an
// ampersand marks the access key.

#include <optional>
#include <string_view>
#include <vector>

#include "rules/game.h"
#include "rules/platform.h"

namespace varnelle {

struct MenuEntry {
  std::string_view name;         // e.g. "Menu_Game_New", "Menu_Game_Sep1"
  std::string_view caption;      // "-" for a separator
  std::string_view shortcut;     // "F2", or empty
  std::optional<MenuItem> item;  // empty for separators
  bool checkable = false;
};

struct MenuDef {
  std::string_view name;
  std::string_view caption;
  std::vector<MenuEntry> entries;
};

const std::vector<MenuDef>& MenuTree(Edition edition);

}  // namespace varnelle
