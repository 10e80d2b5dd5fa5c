#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "shell/board_accessible.h"
#include "shell/game_window.h"
#include "shell/key_map.h"
#include "rules/menu_tree.h"

namespace varnelle {
namespace {

// Every accessibility event sent while a test runs.
struct Heard {
  QAccessible::Event type;
  QAccessibleInterface* target;
};
std::vector<Heard> heard;
void Record(QAccessibleEvent* event) {
  heard.push_back({event->type(), event->accessibleInterface()});
}

struct KeyboardFixture : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;
  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    window->boardView()->setFocus();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(window->boardView(), key, m);
  }
  Game& game() { return window->game(); }
};

TEST_P(KeyboardFixture, ArrowsShowThenMoveTheOutlineAndThePictureStaysUntouched) {
  BoardView* view = window->boardView();
  const QImage before = view->Picture();
  EXPECT_FALSE(view->cursorOutline().has_value());
  Key(Qt::Key_Down);
  ASSERT_TRUE(view->cursorOutline().has_value());
  EXPECT_EQ(view->cursorOutline()->box, QRect(10, 44, 20, 10)) << "cell 0, apex down";
  Key(Qt::Key_Right);
  Key(Qt::Key_Down);
  EXPECT_EQ(view->cursorOutline()->box, QRect(20, 55, 20, 10)) << "cell (1, 1)";
  EXPECT_FALSE(view->cursorOutline()->apexUp);
  EXPECT_EQ(view->Picture(), before) << "the outline is never drawn into the picture";
  const QImage shown = view->grab().toImage();
  EXPECT_EQ(shown.pixel(29, 54), kCursorDarkColour) << "a dark band right beside the triangle";
  EXPECT_EQ(shown.pixel(29, 53), kCursorColour) << "inside a light one";
  for (int k = 0; k < 10; ++k) {  // the apex-down triangle's rows
    for (int x = k; x <= 19 - k; ++x) {
      ASSERT_EQ(shown.pixel(20 + x, 55 + k), before.pixel(20 + x, 55 + k))
          << "the cursor's own triangle keeps its pixels, at " << x << ", " << k;
    }
  }
  window->RunMenuCommand(MenuItem::Menu_Times_Di);
  EXPECT_EQ(view->cursorOutline()->box, QRect(40, 110, 40, 20)) << "it follows the scale";
  EXPECT_EQ(view->cursorOutline()->scale, 2);
}

TEST_P(KeyboardFixture, KeysPlayAndThePointerHidesTheCursor) {
  Key(Qt::Key_Right);  // shows the cursor on cell 0
  Key(Qt::Key_F);
  EXPECT_EQ(game().board.CellMark[0], CellMark::Flag);
  EXPECT_EQ(game().MinesLeft, 6);
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  EXPECT_EQ(game().board.CellMark[0], CellMark::None);
  Key(Qt::Key_Space);
  EXPECT_EQ(game().board.CellOpen[0], CellOpen::Opened);

  QTest::mouseClick(window->boardView(), Qt::LeftButton, {}, QPoint(85, 50));
  EXPECT_FALSE(window->boardView()->cursorOutline().has_value());
  Key(Qt::Key_Space);  // only shows it again, on the pressed cell
  EXPECT_TRUE(window->boardView()->cursorOutline().has_value());
  EXPECT_EQ(CursorCell(game(), window->keyCursor()), 7);
}

TEST_P(KeyboardFixture, MenuShortcutsKeepTheirMeaning) {
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);
  ASSERT_EQ(game().board.CellOpen[0], CellOpen::Opened);
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_EQ(game().board.CellOpen[0], CellOpen::Closed) << "F2 still starts a new game";
  EXPECT_TRUE(window->boardView()->cursorOutline().has_value());
}

// The board as a screen reader sees it, through Qt's accessibility API.
TEST_P(KeyboardFixture, ScreenReadersHearTheCursorCellAndTheCaption) {
  const auto previous = SetBoardAnnouncer(Record);
  heard.clear();
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->boardView());
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->childCount(), 1);
  QAccessibleInterface* cell = board->child(0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_TRUE(cell->state().invisible) << "no cursor yet";
  EXPECT_EQ(board->text(QAccessible::Description), QString::fromUtf8("時間 0秒 残りの爆弾 7"));

  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_FALSE(cell->state().invisible);
  EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8("2行 1列 閉じたマス"));
  EXPECT_EQ(board->focusChild(), cell);
  const auto focusEvents = std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
    return h.type == QAccessible::Focus && h.target == cell;
  });
  EXPECT_EQ(focusEvents, 2) << "shown, then moved";

  heard.clear();
  Key(Qt::Key_F);
  EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8("2行 1列 旗"));
  EXPECT_EQ(board->text(QAccessible::Description), QString::fromUtf8("時間 0秒 残りの爆弾 6"));
  const auto renamed = std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
    return h.type == QAccessible::NameChanged && h.target == cell;
  });
  EXPECT_EQ(renamed, 1) << "the new look is announced";
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const Heard& h) {
    return h.type == QAccessible::DescriptionChanged;
  })) << "the mines count is announced";

  heard.clear();
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  Key(Qt::Key_Space);
  EXPECT_TRUE(cell->text(QAccessible::Name).startsWith(QString::fromUtf8("2行 1列 ")) &&
              cell->text(QAccessible::Name) != QString::fromUtf8("2行 1列 閉じたマス"))
      << cell->text(QAccessible::Name).toStdString();

  SetBoardAnnouncer(previous);
}

INSTANTIATE_TEST_SUITE_P(Editions, KeyboardFixture, ::testing::Values(Edition::A, Edition::B),
                         [](const auto& info) {
                           return std::string(info.param == Edition::A ? "A" : "B");
                         });

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool autoRepeat;
  std::optional<KeyCommand> command;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTest, MapsTheKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyCommandFor(c.key, c.modifiers, c.autoRepeat), c.command);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTest,
    ::testing::Values(
        KeyCase{"LeftArrow", Qt::Key_Left, Qt::NoModifier, false, KeyCommand::MoveLeft},
        KeyCase{"HeldDownArrowRepeats", Qt::Key_Down, Qt::NoModifier, true, KeyCommand::MoveDown},
        KeyCase{"KeypadUp", Qt::Key_Up, Qt::KeypadModifier, false, KeyCommand::MoveUp},
        KeyCase{"ShiftArrowIsNotOurs", Qt::Key_Right, Qt::ShiftModifier, false, std::nullopt},
        KeyCase{"SpaceOpens", Qt::Key_Space, Qt::NoModifier, false, KeyCommand::Open},
        KeyCase{"KeypadEnterOpens", Qt::Key_Enter, Qt::KeypadModifier, false, KeyCommand::Open},
        KeyCase{"HeldSpaceActsOnce", Qt::Key_Space, Qt::NoModifier, true, std::nullopt},
        KeyCase{"CtrlSpaceChords", Qt::Key_Space, Qt::ControlModifier, false, KeyCommand::Chord},
        KeyCase{"CtrlReturnChords", Qt::Key_Return, Qt::ControlModifier, false, KeyCommand::Chord},
        KeyCase{"CtrlShiftSpaceIsNotOurs", Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier,
                false, std::nullopt},
        KeyCase{"FMarks", Qt::Key_F, Qt::NoModifier, false, KeyCommand::Mark},
        KeyCase{"AltFIsLeftToTheMenus", Qt::Key_F, Qt::AltModifier, false, std::nullopt},
        KeyCase{"F2IsNotOurs", Qt::Key_F2, Qt::NoModifier, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither a menu's access key (with or without Alt) nor a shortcut of
// either edition is taken by keyboard play.
TEST(KeyMap, LeavesEveryAccessKeyAndShortcutToTheMenus) {
  for (Edition e : {Edition::A, Edition::B}) {
    std::vector<std::string_view> captions;
    std::vector<std::string_view> shortcuts;
    for (const MenuDef& def : MenuTree(e)) {
      captions.push_back(def.caption);
      for (const MenuEntry& entry : def.entries) {
        captions.push_back(entry.caption);
        if (!entry.shortcut.empty()) shortcuts.push_back(entry.shortcut);
      }
    }
    for (std::string_view caption : captions) {
      const size_t amp = caption.find('&');
      if (amp == std::string_view::npos || amp + 1 >= caption.size()) continue;
      const int key = QKeySequence(QString(QChar(caption[amp + 1])))[0].key();
      for (auto m : {Qt::NoModifier, Qt::AltModifier, Qt::ShiftModifier}) {
        EXPECT_EQ(KeyCommandFor(key, m, false), std::nullopt) << caption;
      }
    }
    for (std::string_view shortcut : shortcuts) {
      const QKeySequence seq(QString::fromUtf8(shortcut.data(), shortcut.size()));
      EXPECT_EQ(KeyCommandFor(seq[0].key(), seq[0].keyboardModifiers(), false), std::nullopt)
          << shortcut;
    }
  }
}

}  // namespace
}  // namespace varnelle
