/*
 * Plays the game through the keyboard in a real window and checks three things: the board's state,
 * the outline drawn over the picture, and what a screen reader is told. The window tests run once
 * per edition. Each gets its own window and sends key clicks to the board view, then reads the
 * results back from the game, the view or Qt's accessibility objects. Accessibility events are
 * collected in a list shared by the whole program, so a test must install the recorder and empty
 * the list before it counts. The remaining tests need no window: they call the key mapping and the
 * change wording directly.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "rules/menu_tree.h"
#include "shell/board_accessible.h"
#include "shell/game_window.h"
#include "shell/key_map.h"

namespace varnelle {
namespace {

// Every accessibility event sent while a test runs.
struct Heard {
  QAccessible::Event type;
  // Kept after the event is gone and later called through, so it must point to an interface that
  // outlives the event.
  QAccessibleInterface* target;
};
// Entries stay from one test to the next, hence the clear before each stretch that is counted.
std::vector<Heard> heard;
void Record(QAccessibleEvent* event) {
  heard.push_back({event->type(), event->accessibleInterface()});
}

// The folder is declared before the window, so it is destroyed after it and still exists while the
// window closes.
struct KeyboardFixture : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;
  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
    window->show();
    // A fatal failure here makes googletest skip the test body, so no test plays in a window that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Qt gives a widget the keyboard focus only while its window is active, so activation comes
    // before setFocus.
    window->activateWindow();
    window->boardView()->setFocus();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(window->boardView(), key, m);
  }
  Game& game() { return window->game(); }
};

// At scale 1 the cell in column c, row r has its box at x = 10 + 10c, y = 44 + 11r, one pixel
// lower when c + r is odd (apex up). The first key only shows the outline on cell 0; Right and
// Down then reach (1, 1), whose box starts at 20, 55 and whose even sum means apex down.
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
  // The box's top row is y = 55, so y = 54 is the first row outside it and y = 53 the second; x =
  // 29 is near the middle of the top edge.
  EXPECT_EQ(shown.pixel(29, 54), kCursorDarkColour) << "a dark band right beside the triangle";
  EXPECT_EQ(shown.pixel(29, 53), kCursorColour) << "inside a light one";
  // Row k covers x = k to 19 - k: twenty pixels in row 0, only 9 and 10 in row 9.
  for (int k = 0; k < 10; ++k) {  // the apex-down triangle's rows
    for (int x = k; x <= 19 - k; ++x) {
      ASSERT_EQ(shown.pixel(20 + x, 55 + k), before.pixel(20 + x, 55 + k))
          << "the cursor's own triangle keeps its pixels, at " << x << ", " << k;
    }
  }
  // The cursor stays on cell (1, 1) while its box doubles from 20, 55, 20, 10.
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
  // The third press completes the cycle of marks, so Space below acts on an unmarked cell.
  Key(Qt::Key_F);
  EXPECT_EQ(game().board.CellMark[0], CellMark::None);
  Key(Qt::Key_Space);
  EXPECT_EQ(game().board.CellOpen[0], CellOpen::Opened);

  // The boxes of columns 6 and 7 overlap at x = 85. At y = 50 the apex-down triangle of column 6
  // is in its row 6 and ends at x = 83, so the click lands in column 7 of the top row, which is
  // cell 7.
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
  // Sent to the window, not the board view, and the cursor must still be shown after the new game.
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_EQ(game().board.CellOpen[0], CellOpen::Closed) << "F2 still starts a new game";
  EXPECT_TRUE(window->boardView()->cursorOutline().has_value());
}

// The board as a screen reader sees it, through Qt's accessibility API: a
// table of one lasting object per triangle; each move focuses the new one,
// and each change under the cursor is shown as a notification.
TEST_P(KeyboardFixture, ScreenReadersHearEveryMoveAndEveryChange) {
  // The earlier announcer is kept so that it can be put back at the end.
  const auto previous = SetBoardAnnouncer(Record);
  heard.clear();
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->boardView());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->role(), QAccessible::Table);
  QAccessibleTableInterface* table = board->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 8);
  EXPECT_EQ(table->columnCount(), 8);
  // "Time 0 seconds, mines left 7".
  EXPECT_EQ(board->text(QAccessible::Description), QString::fromUtf8("時間 0秒 残りの爆弾 7"));
  EXPECT_EQ(board->focusChild(), nullptr) << "no cursor yet";

  // One object per triangle, the same every time it is asked for.
  QAccessibleInterface* first = table->cellAt(0, 0);
  // cellAt takes the row first, so this is the second row's first cell; with eight columns its
  // child index is 1 * 8 + 0 = 8.
  QAccessibleInterface* second = table->cellAt(1, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(table->cellAt(1, 0), second);
  EXPECT_EQ(board->child(8), second) << "row by row";
  EXPECT_EQ(board->indexOfChild(second), 8);
  EXPECT_EQ(second->role(), QAccessible::Cell);
  QAccessibleTableCellInterface* place = second->tableCellInterface();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->rowIndex(), 1);
  EXPECT_EQ(place->columnIndex(), 0);
  // "Row 1, column 1, pointing down, closed cell": spoken places count from 1, while rowIndex and
  // columnIndex count from 0.
  EXPECT_EQ(first->text(QAccessible::Name), QString::fromUtf8("1行 1列 下向き 閉じたマス"));
  EXPECT_EQ(second->text(QAccessible::Name), QString::fromUtf8("2行 1列 上向き 閉じたマス"));

  // A null target matches events of that type from any object.
  auto count = [](QAccessible::Event type, QAccessibleInterface* target) {
    return std::count_if(heard.begin(), heard.end(), [&](const Heard& h) {
      return h.type == type && (target == nullptr || h.target == target);
    });
  };
  Key(Qt::Key_Down);  // shows the cursor on the first triangle
  Key(Qt::Key_Down);
  EXPECT_EQ(board->focusChild(), second);
  EXPECT_TRUE(second->state().focused);
  EXPECT_FALSE(first->state().focused);
  EXPECT_EQ(count(QAccessible::Focus, first), 1) << "shown";
  EXPECT_EQ(count(QAccessible::Focus, second), 1) << "then moved";
  EXPECT_EQ(count(QAccessible::ObjectShow, nullptr), 0) << "a move is no news";

  // A mark: the new look and the mine count, as a notification.
  heard.clear();
  Key(Qt::Key_F);
  EXPECT_EQ(second->text(QAccessible::Name), QString::fromUtf8("2行 1列 上向き 旗"));
  EXPECT_EQ(count(QAccessible::NameChanged, second), 1);
  const auto news = std::find_if(heard.begin(), heard.end(),
                                 [](const Heard& h) { return h.type == QAccessible::ObjectShow; });
  ASSERT_NE(news, heard.end());
  QAccessibleInterface* notification = news->target;
  EXPECT_EQ(notification->role(), QAccessible::Notification);
  EXPECT_EQ(notification->text(QAccessible::Name), QString::fromUtf8("旗 残りの爆弾 6"));
  EXPECT_EQ(board->text(QAccessible::Description), QString::fromUtf8("時間 0秒 残りの爆弾 6"));

  // Back to closed, then opened; a game that ends says how.
  Key(Qt::Key_F);
  Key(Qt::Key_F);
  // The two presses above bring news of their own, which must not be counted with the opening.
  heard.clear();
  Key(Qt::Key_Space);
  // Comparing with the earlier pointer also shows that the same notification object speaks again,
  // and only once.
  EXPECT_EQ(count(QAccessible::ObjectShow, notification), 1);
  const QString opened = notification->text(QAccessible::Name);
  EXPECT_FALSE(opened.isEmpty());
  EXPECT_FALSE(opened.startsWith(QString::fromUtf8("閉じたマス"))) << opened.toStdString();
  // What the cell holds is not fixed here, so the test ties the closing word, "win", to the game's
  // state in both directions.
  EXPECT_EQ(opened.endsWith(QString::fromUtf8("勝ち")), game().GameState == GameState::Won)
      << opened.toStdString();

  SetBoardAnnouncer(previous);
}

// What a change under the cursor says.
TEST(ChangeNewsTest, SaysTheNewLookTheMinesAndTheEnd) {
  BoardSpeech before;
  before.rows = 8;
  before.columns = 8;
  before.cursorShown = true;
  before.cell.look = QString::fromUtf8("閉じたマス");
  before.mines = 7;
  before.minesText = QString::fromUtf8("残りの爆弾 7");
  BoardSpeech now = before;
  EXPECT_EQ(ChangeNews(before, now), QString()) << "nothing changed";
  // "Exploded mine", with the ending "lost". The mine count stays at 7, so the news leaves it out.
  now.cell.look = QString::fromUtf8("爆発した爆弾");
  now.gameState = GameState::Lost;
  now.ending = QString::fromUtf8("負け");
  EXPECT_EQ(ChangeNews(before, now), QString::fromUtf8("爆発した爆弾 負け"));
  now.row = 1;
  EXPECT_EQ(ChangeNews(before, now), QString::fromUtf8("負け")) << "another cell: its look is "
                                                                   "said by the move";
  // With no earlier look to compare against, even a lost game is not announced.
  BoardSpeech first;
  EXPECT_EQ(ChangeNews(first, now), QString()) << "the first look at the board";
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
  // Empty means that keyboard play leaves the key alone.
  std::optional<KeyCommand> command;
};

class KeyMapTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTest, MapsTheKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyCommandFor(c.key, c.modifiers, c.autoRepeat), c.command);
}

// Arrows repeat while held, but opening does not. The keypad modifier makes no difference, Ctrl
// turns opening into a chord, and Shift or Alt leaves the key to others.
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
      // The access key is the character after the ampersand: "&Game" gives G. Captions without
      // one, or ending in one, are skipped.
      const size_t amp = caption.find('&');
      if (amp == std::string_view::npos || amp + 1 >= caption.size()) continue;
      const int key = QKeySequence(QString(QChar(caption[amp + 1])))[0].key();
      for (auto m : {Qt::NoModifier, Qt::AltModifier, Qt::ShiftModifier}) {
        EXPECT_EQ(KeyCommandFor(key, m, false), std::nullopt) << caption;
      }
    }
    for (std::string_view shortcut : shortcuts) {
      // The view's size is passed because a string_view need not end in a null. Parsing gives both
      // the key and its modifiers, so a shortcut is tested exactly as it would be pressed.
      const QKeySequence seq(QString::fromUtf8(shortcut.data(), shortcut.size()));
      EXPECT_EQ(KeyCommandFor(seq[0].key(), seq[0].keyboardModifiers(), false), std::nullopt)
          << shortcut;
    }
  }
}

}  // namespace
}  // namespace varnelle
