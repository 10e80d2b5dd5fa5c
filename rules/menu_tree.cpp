/*
 * Builds the menus of each edition as plain data, varying them by the edition's traits. MenuTree
 * makes all the trees on its first call, by running Build over kEditions, and afterwards hands out
 * references to them. The entries hold views of literals and of the static name table, so their
 * texts outlive the trees.
 */
#include "rules/menu_tree.h"

#include <array>

namespace varnelle {

namespace {

using M = MenuItem;

// An item's name comes from kMenuItemNames.
MenuEntry Item(M item, std::string_view caption, bool checkable = false,
               std::string_view shortcut = {}) {
  return {NameOf(item), caption, shortcut, item, checkable};
}

MenuEntry Sep(std::string_view name) { return {name, "-", {}, std::nullopt, false}; }

std::vector<MenuDef> Build(const EditionTraits& t) {
  MenuDef game{"Menu_Game", "ゲーム(&G)", {}};
  auto& g = game.entries;
  g.push_back(Item(M::Menu_Game_New, "スタート(&N)", false, "F2"));
  g.push_back(Sep("Menu_Game_Sep1"));
  g.push_back(Item(M::Menu_Game_Begin, "初級(&B)", true));
  g.push_back(Item(M::Menu_Game_Imme, "中級(&I)", true));
  g.push_back(Item(M::Menu_Game_Expert, "上級(&E)", true));
  g.push_back(Item(M::Menu_Game_Change, "盤面の変更(&C)...", true));
  g.push_back(Sep("Menu_Game_Sep2"));
  g.push_back(Item(M::Menu_Game_High, "ハイスコア(&T)..."));
  g.push_back(Sep("Menu_Game_Sep3"));
  g.push_back(Item(M::Menu_Game_BombVisi, "爆弾の非表示(&V)", true));
  g.push_back(Sep("Menu_Game_Sep4"));
  const MenuEntry sound = Item(M::Menu_Game_Sound, "音を鳴らす(&S)", true);
  // An edition gets one of these two items, never both; any refreshItem other than
  // Menu_Game_AutoRef gives Menu_Game_AllOpen.
  const MenuEntry refresh = t.refreshItem == M::Menu_Game_AutoRef
                                ? Item(M::Menu_Game_AutoRef, "画面の自動ﾘﾌﾚｯｼｭ(&R)", true)
                                : Item(M::Menu_Game_AllOpen, "一気に開く(&O)", true);
  // The two items trade places around the fixed separator: with refreshItemBeforeSound the refresh
  // item comes first, otherwise sound.
  g.push_back(t.refreshItemBeforeSound ? refresh : sound);
  g.push_back(Sep("Menu_Game_Sep5"));
  g.push_back(t.refreshItemBeforeSound ? sound : refresh);
  g.push_back(Sep("Menu_Game_Sep6"));
  g.push_back(Item(M::Menu_Game_CTRLLOCK, "CTRLキーロック(&L)", true));
  g.push_back(Sep("Menu_Game_Sep7"));
  g.push_back(Item(M::Menu_Game_Exit, "Varnelleの終了(&X)"));

  MenuDef times{"Menu_Times", "倍率(&T)", {}};
  times.entries.push_back(Item(M::Menu_Times_Mono, "等倍(&M)", true));
  times.entries.push_back(Item(M::Menu_Times_Di, "２倍(&D)", true));
  times.entries.push_back(Item(M::Menu_Times_Tri, "３倍(&T)", true));

  MenuDef help{"Menu_Help", "ヘルプ(&H)", {}};
  auto& h = help.entries;
  h.push_back(Item(M::Menu_Help_AutoPilot, "自動操縦(&P)", false, "F4"));
  h.push_back(Sep("Menu_Help_Sep1"));
  // The separator is added together with its item, so that leaving the item out does not put two
  // separators in a row.
  if (t.offersManualRefresh) {
    h.push_back(Item(M::Menu_Help_ManRef, "画面の手動ﾘﾌﾚｯｼｭ(&R)", false, "F5"));
    h.push_back(Sep("Menu_Help_Sep2"));
  }
  h.push_back(Item(M::Menu_Help_About, "バージョン情報(&A)..."));
  return {game, times, help};
}

}  // namespace

const std::vector<MenuDef>& MenuTree(Edition edition) {
  static const std::array<std::vector<MenuDef>, kEditions.size()> trees = [] {
    std::array<std::vector<MenuDef>, kEditions.size()> built;
    for (size_t i = 0; i < kEditions.size(); ++i) built[i] = Build(kEditions[i]);
    return built;
  }();
  // The edition's number is the index, so kEditions must list its rows in the order of the Edition
  // values.
  return trees[static_cast<size_t>(edition)];
}

}  // namespace varnelle
