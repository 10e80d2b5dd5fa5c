#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "autopilot/autopilot.h"
#include "rules/lifecycle.h"
#include "rules/presets.h"
#include "shell/game_window.h"
#include "shell/menu_tree.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

struct WindowFixture : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;  // a program folder without a settings file
  std::unique_ptr<GameWindow> window;
  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
  }
  bool Checked(MenuItem item) { return window->action(item)->isChecked(); }
};

// The menus on screen, read back from the real menu bars, equal the tree.
TEST_P(WindowFixture, MenusShowTheTreeExactly) {
  const auto& tree = MenuTree(GetParam());
  std::vector<QMenu*> menus;
  for (QMenuBar* bar : window->menuRows()) {
    for (QAction* a : bar->actions()) menus.push_back(a->menu());
  }
  ASSERT_EQ(menus.size(), tree.size());
  for (size_t m = 0; m < tree.size(); ++m) {
    EXPECT_EQ(menus[m]->title(), Q(tree[m].caption));
    const auto actions = menus[m]->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(tree[m].entries.size())) << tree[m].name;
    for (size_t i = 0; i < tree[m].entries.size(); ++i) {
      const MenuEntry& e = tree[m].entries[i];
      QAction* a = actions[static_cast<qsizetype>(i)];
      EXPECT_EQ(a->objectName(), Q(e.name));
      if (e.caption == "-") {
        EXPECT_TRUE(a->isSeparator()) << e.name;
      } else {
        EXPECT_EQ(a->text(), Q(e.caption));
        EXPECT_EQ(a->shortcut().toString(), Q(e.shortcut)) << e.name;
        EXPECT_EQ(a->isCheckable(), e.checkable) << e.name;
      }
    }
  }
}

TEST(MenuTree, HasTheCaptionsAsWritten) {
  auto caption = [](Edition e, std::string_view name) {
    for (const auto& menu : MenuTree(e)) {
      for (const auto& entry : menu.entries) {
        if (entry.name == name) return std::string(entry.caption);
      }
    }
    return std::string("missing");
  };
  EXPECT_EQ(caption(Edition::A, "Menu_Times_Di"), "２倍(&D)");
  EXPECT_EQ(caption(Edition::A, "Menu_Times_Tri"), "３倍(&T)");
  EXPECT_EQ(caption(Edition::A, "Menu_Game_AutoRef"), "画面の自動ﾘﾌﾚｯｼｭ(&R)");
  EXPECT_EQ(caption(Edition::A, "Menu_Help_ManRef"), "画面の手動ﾘﾌﾚｯｼｭ(&R)");
  EXPECT_EQ(caption(Edition::B, "Menu_Game_AllOpen"), "一気に開く(&O)");
  EXPECT_EQ(caption(Edition::B, "Menu_Help_ManRef"), "missing");
  EXPECT_EQ(caption(Edition::B, "Menu_Game_AutoRef"), "missing");
  EXPECT_EQ(caption(Edition::A, "Menu_Game_Exit"), "Varnelleの終了(&X)");
}

TEST_P(WindowFixture, FirstStartChecksBeginnerAndSingleScaleOnly) {
  for (const auto& menu : MenuTree(GetParam())) {
    for (const auto& e : menu.entries) {
      if (!e.item || !e.checkable) continue;
      const bool expected =
          *e.item == MenuItem::Menu_Game_Begin || *e.item == MenuItem::Menu_Times_Mono;
      EXPECT_EQ(Checked(*e.item), expected) << e.name;
    }
  }
}

TEST_P(WindowFixture, ToggleItemsFlipTheirMarkAndNothingElse) {
  const Board before = window->game().board;
  for (MenuItem item :
       {MenuItem::Menu_Game_BombVisi, MenuItem::Menu_Game_Sound, MenuItem::Menu_Game_CTRLLOCK}) {
    window->action(item)->trigger();
    EXPECT_TRUE(Checked(item));
    window->action(item)->trigger();
    EXPECT_FALSE(Checked(item));
  }
  EXPECT_EQ(window->game().board.CellValue, before.CellValue);
}

TEST_P(WindowFixture, PresetsChooseTheBoardOnlyWhenNotChosenAlready) {
  Game& g = window->game();
  const auto cells = g.board.CellValue;
  window->action(MenuItem::Menu_Game_Begin)->trigger();  // checked already
  EXPECT_TRUE(Checked(MenuItem::Menu_Game_Begin));
  EXPECT_EQ(g.board.CellValue, cells);

  window->action(MenuItem::Menu_Game_Expert)->trigger();
  EXPECT_EQ(g.board.BoardWidth, 30);
  EXPECT_EQ(g.board.BoardHeight, 16);
  EXPECT_EQ(g.board.MineCount, 66);
  EXPECT_EQ(g.Difficulty, 3);
  EXPECT_TRUE(Checked(MenuItem::Menu_Game_Expert));
  EXPECT_FALSE(Checked(MenuItem::Menu_Game_Begin));
  EXPECT_EQ(window->clientWidth(), 330);
  EXPECT_EQ(window->clientHeight(), 231);
}

TEST_P(WindowFixture, FromACustomBoardBeginStartsTheBeginnerBoard) {
  Game& g = window->game();
  window->action(MenuItem::Menu_Game_Begin)->setChecked(false);
  window->action(MenuItem::Menu_Game_Change)->setChecked(true);
  SetBoardSize(g.board, 20, 10, 30);
  g.Difficulty = 4;
  window->action(MenuItem::Menu_Game_Begin)->trigger();
  EXPECT_EQ(g.board.BoardWidth, 8);
  EXPECT_EQ(g.board.MineCount, 7);
  EXPECT_EQ(g.Difficulty, 1);
  for (MenuItem item : kBoardChoiceItems) {
    EXPECT_EQ(Checked(item), item == MenuItem::Menu_Game_Begin);
  }
}

TEST_P(WindowFixture, ClientAreaIsExactlyThePicture) {
  EXPECT_EQ(window->clientWidth(), 110);
  EXPECT_EQ(window->clientHeight(), 143);
  EXPECT_EQ(window->boardView()->width(), 110);
  EXPECT_EQ(window->boardView()->height(), 143);
  // Narrower than the three menus: they flow onto more rows, none hidden.
  EXPECT_GE(window->menuRows().size(), 2u);
}

TEST_P(WindowFixture, ClientAreaStaysThePictureAtEveryScale) {
  const std::pair<MenuItem, int> scales[] = {
      {MenuItem::Menu_Times_Di, 2}, {MenuItem::Menu_Times_Tri, 3}, {MenuItem::Menu_Times_Mono, 1}};
  for (const auto& [item, scale] : scales) {
    window->action(item)->trigger();
    EXPECT_EQ(window->clientWidth(), 110 * scale);
    EXPECT_EQ(window->clientHeight(), 143 * scale);
    EXPECT_EQ(window->width(), 112 * scale);
    EXPECT_EQ(window->boardView()->width(), 110 * scale);
    EXPECT_EQ(window->boardView()->height(), 143 * scale);
  }
}

TEST_P(WindowFixture, ShortcutsReachTheirCommands) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  Game& g = window->game();
  g.board.CellOpen[0] = 1;
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_EQ(g.board.CellOpen[0], 0);  // a new game
  const int16_t before = g.ElapsedTime;
  QTest::keyClick(window.get(), Qt::Key_F4);
  EXPECT_EQ(g.ElapsedTime, before + 1000);  // the auto-pilot's penalty
}

// The real program start beside a settings file: the board comes from the
// file, the picture is drawn, the auto-pilot runs on its corner table, and no
// hook is left doing nothing. A wiring step left out of the window fails here.
TEST_P(WindowFixture, StartBesideASettingsFileRunsEverySubsystem) {
  QFile file(dir.filePath("Ostrel.INI"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Ostrel]\r\nHeight=9\r\nWidth=12\r\nMines=10\r\nDifficulty=4\r\n");
  file.close();
  GameWindow started(GetParam(), "", dir.path().toStdString());
  started.Start();
  Game& g = started.game();

  EXPECT_EQ(UnwiredHooks(g.hooks), std::vector<std::string_view>{});
  EXPECT_EQ(g.board.BoardWidth, 12);
  EXPECT_EQ(g.board.BoardHeight, 9);
  EXPECT_EQ(g.board.MineCount, 10);
  EXPECT_TRUE(started.action(MenuItem::Menu_Game_Change)->isChecked());
  EXPECT_NE(g.CornerTable[1][0], g.CornerTable[0][0]);  // filled at the first start

  const Surface& picture = started.renderer().surface;
  ASSERT_EQ(picture.Width(), PictureWidth(g));
  ASSERT_EQ(picture.Height(), PictureHeight(g));
  EXPECT_NE(picture.At(1, 1), 0u) << "the frame is drawn";

  started.RunMenuCommand(MenuItem::Menu_Help_AutoPilot);  // nothing to play yet
  EXPECT_EQ(started.windowTitle(), Q(kAutoPilotCaptions[2]));
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowFixture, ::testing::Values(Edition::A, Edition::B),
                         testing::EditionName());

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
