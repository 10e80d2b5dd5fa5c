/*
 * Turns a menu item into one call on the shared Game; the renderer goes along only for scale
 * changes and the manual refresh. The result says whether the front end keeps running, not whether
 * the command succeeded.
 */
#include "wiring/menu_command.h"

#include "autopilot/autopilot.h"
#include "render/frame.h"
#include "rules/lifecycle.h"
#include "rules/options.h"
#include "settings/records.h"

namespace varnelle {

bool RunMenuItem(Game& g, Renderer& renderer, MenuItem item) {
  switch (item) {
    case MenuItem::Menu_Game_New:
      NewGame(g);
      break;
    case MenuItem::Menu_Game_Begin:
      ChoosePreset(g, 1);
      break;
    case MenuItem::Menu_Game_Imme:
      ChoosePreset(g, 2);
      break;
    case MenuItem::Menu_Game_Expert:
      ChoosePreset(g, 3);
      break;
    case MenuItem::Menu_Game_Change:
      ChangeBoard(g);
      break;
    case MenuItem::Menu_Game_High:
      ShowBestTimes(g);
      break;
    // These five share one call, so ToggleOption must tell them apart by the item it receives.
    case MenuItem::Menu_Game_BombVisi:
    case MenuItem::Menu_Game_AllOpen:
    case MenuItem::Menu_Game_Sound:
    case MenuItem::Menu_Game_AutoRef:
    case MenuItem::Menu_Game_CTRLLOCK:
      ToggleOption(g, item);
      break;
    case MenuItem::Menu_Game_Exit:
      return false;
    case MenuItem::Menu_Times_Mono:
      ChooseScale(g, renderer, 1);
      break;
    case MenuItem::Menu_Times_Di:
      ChooseScale(g, renderer, 2);
      break;
    case MenuItem::Menu_Times_Tri:
      ChooseScale(g, renderer, 3);
      break;
    case MenuItem::Menu_Help_AutoPilot:
      RunAutoPilot(g);
      break;
    case MenuItem::Menu_Help_ManRef:
      ManualRefresh(g, renderer);
      break;
    case MenuItem::Menu_Help_About:
      ShowAboutBox(g);
      break;
    // The count of items, not a command; it sizes arrays indexed by MenuItem. Without a default
    // label, compilers can warn when a new item has no case here.
    case MenuItem::kCount:
      break;
  }
  return true;
}

}  // namespace varnelle
