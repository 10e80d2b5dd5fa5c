/*
 * Opens the board size dialog through RunBoardSizeDialog and checks what it shows, how the sizes
 * and the mines limit each other, and what is written back to the caller's choice. A test hands
 * Run a step; Run arms WhenModal and then enters the dialog, so the step runs from a timer while
 * Run is still blocked. The step reads and moves the controls through Form2 and closes the dialog,
 * and only then does Run return for the checks on the result. The fixture fixes the application
 * font, because the layout scales with it.
 */
#include "shell/dialogs/board_size_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <functional>

#include "shell/dialogs/form_scale.h"
#include "tests/dialogs/modal.h"

namespace varnelle {
namespace {

using testing::FontSize;
using testing::WhenModal;

// The controls of the open dialog, found by their names.
struct Form2 {
  // Dereferences the lookups unchecked, so HasAllControls must have passed for the same dialog.
  // The references are good only while the dialog exists, that is, within the step.
  explicit Form2(QWidget& d)
      : dialog(d),
        mines(*d.findChild<QScrollBar*>("VScroll1")),
        width(*d.findChild<QScrollBar*>("VScroll2")),
        height(*d.findChild<QScrollBar*>("VScroll3")),
        minesLabel(*d.findChild<QLabel*>("Label1")),
        widthLabel(*d.findChild<QLabel*>("Label2")),
        heightLabel(*d.findChild<QLabel*>("Label3")),
        ok(*d.findChild<QPushButton*>("Command3")),
        cancel(*d.findChild<QPushButton*>("Command4")) {}
  QWidget& dialog;
  QScrollBar& mines;
  QScrollBar& width;
  QScrollBar& height;
  QLabel& minesLabel;
  QLabel& widthLabel;
  QLabel& heightLabel;
  QPushButton& ok;
  QPushButton& cancel;
};

// findChild gives null when either the name or the type does not match, so a control of another
// class counts as missing too.
bool HasAllControls(QWidget& d) {
  for (const char* name : {"VScroll1", "VScroll2", "VScroll3"}) {
    if (d.findChild<QScrollBar*>(name) == nullptr) return false;
  }
  for (const char* name : {"Label1", "Label2", "Label3"}) {
    if (d.findChild<QLabel*>(name) == nullptr) return false;
  }
  return d.findChild<QPushButton*>("Command3") != nullptr &&
         d.findChild<QPushButton*>("Command4") != nullptr;
}

// A number that is not negative gets a second space where its sign would stand: 7 follows two
// spaces, -7 would follow one.
QString Label(const char* word, int value) {
  return QString::fromUtf8(word) + "\n " + (value >= 0 ? " " : "") + QString::number(value);
}

class BoardSizeDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog on start and lets step drive it.
  bool Run(BoardSizeChoice& choice, int16_t minWidth, std::function<void(Form2&)> step) {
    // Must come before RunBoardSizeDialog, which returns only after the dialog is closed. A failed
    // ASSERT leaves just this lambda; WhenModal then finds the dialog still open and closes it.
    WhenModal([step](QWidget& d) {
      ASSERT_TRUE(HasAllControls(d));
      Form2 form(d);
      step(form);
    });
    return RunBoardSizeDialog(nullptr, choice, minWidth);
  }

  // Set before the test body and undone after it. At 9.75 points the form scale is 1, so tests can
  // give the geometry as designed.
  FontSize designedFont{9.75};
};

TEST_F(BoardSizeDialogTest, MinesBarEndsOneBelowTheCellsOnceMoved) {
  // The order is mines, width, height. The bar's maximum starts as the cell count, 8 times 5 or
  // 40, and is expected to drop to 39 with the first move, so a jump to the end leaves one cell
  // free.
  BoardSizeChoice choice{7, 8, 5};
  const bool accepted = Run(choice, 8, [](Form2& f) {
    EXPECT_EQ(f.mines.maximum(), 40);  // after the load
    EXPECT_EQ(f.mines.minimum(), 1);
    EXPECT_EQ(f.mines.value(), 7);
    EXPECT_EQ(f.minesLabel.text(), Label("爆弾", 7));
    EXPECT_EQ(f.widthLabel.text(), Label("横幅", 8));
    EXPECT_EQ(f.heightLabel.text(), Label("縦幅", 5));
    f.mines.triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(f.mines.maximum(), 39);
    EXPECT_EQ(f.mines.value(), 39);
    EXPECT_EQ(f.minesLabel.text(), Label("爆弾", 39));
    f.ok.click();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(choice.mines, 39);
  EXPECT_EQ(choice.width, 8);
  EXPECT_EQ(choice.height, 5);
}

TEST_F(BoardSizeDialogTest, NarrowingBelowTheMinesKeepsOneLessThanTheBarShows) {
  BoardSizeChoice choice{200, 16, 16};
  Run(choice, 8, [](Form2& f) {
    // The new board has fewer cells than the 200 mines. The bar is expected at 127 while the label
    // and the stored result say 126, so the two cannot be checked against one shared number.
    f.width.setValue(8);  // one drag from 16 to 8: 128 cells
    EXPECT_EQ(f.mines.value(), 127);
    EXPECT_EQ(f.mines.maximum(), 128);
    EXPECT_EQ(f.minesLabel.text(), Label("爆弾", 126));
    EXPECT_EQ(f.widthLabel.text(), Label("横幅", 8));
    f.ok.click();
  });
  EXPECT_EQ(choice.mines, 126);
  EXPECT_EQ(choice.width, 8);
  EXPECT_EQ(choice.height, 16);
}

TEST_F(BoardSizeDialogTest, RaisingASizeNeverChangesTheMines) {
  struct Case {
    BoardSizeChoice start;
    QAbstractSlider::SliderAction action;
    bool onWidth;
  };
  // Each start has a single free cell, 63 mines of 64 cells or 24 of 25, so mines recomputed from
  // the new size would differ from the start.
  for (const Case& c : {Case{{63, 8, 8}, QAbstractSlider::SliderToMaximum, true},
                        Case{{63, 8, 8}, QAbstractSlider::SliderPageStepAdd, false},
                        Case{{24, 5, 5}, QAbstractSlider::SliderSingleStepAdd, false}}) {
    BoardSizeChoice choice = c.start;
    // A narrowest width of 5 lets the 5 by 5 start stand. With 8 the dialog would widen it on
    // opening, and the size check below could pass without the action doing anything.
    Run(choice, 5, [&c](Form2& f) {
      (c.onWidth ? f.width : f.height).triggerAction(c.action);
      EXPECT_EQ(f.mines.value(), c.start.mines);
      f.ok.click();
    });
    EXPECT_EQ(choice.mines, c.start.mines);
    EXPECT_GT(choice.width * choice.height, c.start.width * c.start.height);
  }
}

TEST_F(BoardSizeDialogTest, LargestBoardTakesAllButOneCell) {
  // 50 by 50 is 2500 cells. The bar's end lies one above the starting value, yet going there must
  // still store 2499.
  BoardSizeChoice choice{2499, 50, 50};
  Run(choice, 8, [](Form2& f) {
    EXPECT_EQ(f.width.maximum(), 50);
    EXPECT_EQ(f.height.maximum(), 50);
    EXPECT_EQ(f.mines.maximum(), 2500);
    f.mines.triggerAction(QAbstractSlider::SliderToMaximum);
    f.ok.click();
  });
  EXPECT_EQ(choice.mines, 2499);
  EXPECT_EQ(choice.width, 50);
  EXPECT_EQ(choice.height, 50);
}

TEST_F(BoardSizeDialogTest, NarrowestWidthDependsOnTheEdition) {
  // The same 5 by 5 start is opened with both limits. With 8 the width is raised on opening and
  // stored by Ok although no bar was moved; the 24 mines stay, as they also fit 40 cells.
  for (const auto& [minWidth, shown] : {std::pair<int16_t, int>{8, 8}, {5, 5}}) {
    BoardSizeChoice choice{24, 5, 5};
    Run(choice, minWidth, [shown](Form2& f) {
      EXPECT_EQ(f.width.value(), shown);
      EXPECT_EQ(f.width.minimum(), shown);
      EXPECT_EQ(f.widthLabel.text(), Label("横幅", shown));
      f.ok.click();
    });
    EXPECT_EQ(choice.width, shown);
    EXPECT_EQ(choice.height, 5);
    EXPECT_EQ(choice.mines, 24);
  }
}

TEST_F(BoardSizeDialogTest, CancelAndCloseBoxChangeNothing) {
  for (bool closeBox : {false, true}) {
    BoardSizeChoice choice{10, 9, 9};
    const bool accepted = Run(choice, 8, [closeBox](Form2& f) {
      // Both values leave the start first, so an unchanged choice shows that the edits were
      // dropped. 30 by 9 is 270 cells, room enough for 100 mines.
      f.width.setValue(30);
      f.mines.setValue(100);
      if (closeBox) {
        f.dialog.close();
      } else {
        f.cancel.click();
      }
    });
    EXPECT_FALSE(accepted) << closeBox;
    EXPECT_EQ(choice.mines, 10);
    EXPECT_EQ(choice.width, 9);
    EXPECT_EQ(choice.height, 9);
  }
}

TEST_F(BoardSizeDialogTest, OpensCentredWithOkFocusedAndTheDesignedLayout) {
  BoardSizeChoice choice{7, 8, 8};
  Run(choice, 8, [](Form2& f) {
    QWidget& d = f.dialog;
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("盤面の変更"));
    EXPECT_EQ(f.ok.text(), "Ok");
    EXPECT_EQ(f.cancel.text(), "Cancel");
    EXPECT_EQ(FontScaleOf(f.minesLabel), 1.0f);
    EXPECT_EQ(d.size(), QSize(215, 118));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.mines.geometry(), QRect(8, 64, 17, 49));
    EXPECT_EQ(f.heightLabel.geometry(), QRect(96, 0, 33, 49));
    EXPECT_EQ(f.cancel.geometry(), QRect(144, 32, 61, 21));
    // What the player sees, frame and all, is centred on the screen.
    const QRect screen = d.screen()->geometry();
    // Includes the window frame, unlike size(). The width check below makes sure the two differ,
    // or centring the bare contents would pass as well.
    const QRect frame = d.frameGeometry();
    EXPECT_GT(frame.width(), 215);  // the offscreen platform draws a frame too
    EXPECT_EQ(frame.topLeft(),
              QPoint((screen.width() - frame.width()) / 2, (screen.height() - frame.height()) / 2));

    EXPECT_EQ(d.focusWidget(), &f.ok);
    QWidget* expected[] = {&f.cancel, &f.mines, &f.width, &f.height, &f.ok};
    QWidget* w = &f.ok;
    for (QWidget* next : expected) {
      // The focus chain also holds widgets that Tab passes over, so those without a focus policy
      // are skipped before comparing.
      w = w->nextInFocusChain();
      while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
      EXPECT_EQ(w, next) << w->objectName().toStdString();
    }
    f.cancel.click();
  });
}

// Screen readers name each bar by its label's word, not by its value alone.
TEST_F(BoardSizeDialogTest, BarsAreNamedByTheirLabels) {
  BoardSizeChoice choice{7, 8, 8};
  Run(choice, 8, [](Form2& f) {
    const std::pair<QScrollBar*, const char*> bars[] = {
        {&f.mines, "爆弾"}, {&f.width, "横幅"}, {&f.height, "縦幅"}};
    for (const auto& [bar, word] : bars) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->role(), QAccessible::ScrollBar);
      // The label's text also carries a line break and the number; the accessible name must be the
      // bare word.
      EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(word));
    }
    f.cancel.click();
  });
}

TEST_F(BoardSizeDialogTest, GrowsWithTheFont) {
  // Twice 9.75, so the designed numbers double: 215 by 118 becomes 430 by 236. It must be set
  // before Run opens the dialog.
  FontSize doubled(19.5);
  BoardSizeChoice choice{7, 8, 8};
  Run(choice, 8, [](Form2& f) {
    EXPECT_EQ(FontScaleOf(f.minesLabel), 2.0f);
    EXPECT_EQ(f.dialog.size(), QSize(430, 236));
    EXPECT_EQ(f.mines.geometry(), QRect(16, 128, 34, 98));
    EXPECT_EQ(f.ok.geometry(), QRect(288, 16, 122, 42));
    f.cancel.click();
  });
}

// Enter after the player tabbed to a control: a focused button is pressed,
// anywhere else "Ok" is, never "Cancel".
struct EnterCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  int tabs;  // from "Ok": 1 Cancel, 2 to 4 the three bars, 5 "Ok" again
  bool accepted;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// The base is already a Test, so only the parameter interface is added; TestWithParam would bring
// in a second Test.
class EnterKeyTest : public BoardSizeDialogTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKeyTest, PressesTheFocusedButtonOrElseOk) {
  const EnterCase& c = GetParam();
  BoardSizeChoice choice{10, 9, 9};
  const bool accepted = Run(choice, 8, [&c](Form2& f) {
    // Makes the outcome visible in the result: 20 if accepted, the old 9 if not.
    f.width.setValue(20);
    // The keyboard focus belongs to the active window, so the test waits for that before sending
    // keys.
    f.dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f.dialog));
    for (int i = 0; i < c.tabs; ++i) QTest::keyClick(f.dialog.focusWidget(), Qt::Key_Tab);
    QTest::keyClick(f.dialog.focusWidget(), Qt::Key_Return);
    if (f.dialog.isVisible()) {
      ADD_FAILURE() << "Enter left the dialog open";
      f.dialog.close();
    }
  });
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(choice.width, c.accepted ? 20 : 9);
}

// The bar cases pass through Cancel on the way, so they also check that a button which has lost
// the focus no longer takes Enter.
INSTANTIATE_TEST_SUITE_P(FocusedControls, EnterKeyTest,
                         ::testing::Values(EnterCase{"Ok", 0, true}, EnterCase{"Cancel", 1, false},
                                           EnterCase{"MinesBarAfterCancel", 2, true},
                                           EnterCase{"WidthBar", 3, true},
                                           EnterCase{"HeightBar", 4, true},
                                           EnterCase{"OkAfterTheBars", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Asks the style where the thumb lies. The option is filled by hand because the bar's own
// initStyleOption is protected; the orientation must be set, as it defaults to horizontal.
QRect Thumb(const QScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  option.upsideDown = bar.invertedAppearance();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                     &bar);
}

QRect Track(const QScrollBar& bar) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove,
                                     &bar);
}

// Each bar's thumb is shorter than its track and moves along it with the
// value, so the bar shows where its value lies.
TEST_F(BoardSizeDialogTest, ThumbsShowWhereTheValuesLie) {
  BoardSizeChoice choice{7, 8, 8};
  Run(choice, 8, [](Form2& f) {
    for (QScrollBar* bar : {&f.mines, &f.width, &f.height}) {
      SCOPED_TRACE(bar->objectName().toStdString());
      const QRect track = Track(*bar);
      bar->setValue(bar->minimum());
      const QRect top = Thumb(*bar);
      // The limits are read again at each step, because moving a bar can change them, as it does
      // the maximum for the mines. For the width, 8 to 50, the middle is 29.
      bar->setValue((bar->minimum() + bar->maximum()) / 2);
      const QRect middle = Thumb(*bar);
      bar->setValue(bar->maximum());
      const QRect bottom = Thumb(*bar);
      EXPECT_LT(top.height(), track.height() / 2);
      EXPECT_EQ(top.top(), track.top());
      EXPECT_EQ(bottom.bottom(), track.bottom());
      EXPECT_GT(middle.top(), top.top());
      EXPECT_LT(middle.top(), bottom.top());
    }
    f.cancel.click();
  });
}

// The bar with the keyboard focus looks different from the same bar without.
TEST_F(BoardSizeDialogTest, TheFocusedBarShowsItsFocus) {
  BoardSizeChoice choice{7, 8, 8};
  Run(choice, 8, [](Form2& f) {
    f.width.setFocus();
    // Lets the focus change be handled before the picture is taken.
    QApplication::processEvents();
    ASSERT_TRUE(f.width.hasFocus());
    const QImage focused = f.width.grab().toImage();
    f.height.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(f.width.hasFocus());
    // The width's value was not touched in between, so a difference comes from the focus.
    EXPECT_NE(f.width.grab().toImage(), focused);
    f.cancel.click();
  });
}

}  // namespace
}  // namespace varnelle
