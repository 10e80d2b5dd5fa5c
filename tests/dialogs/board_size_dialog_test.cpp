#include "shell/dialogs/board_size_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <functional>

#include "shell/dialogs/form_scale.h"
#include "tests/dialogs/modal.h"

namespace varnelle {
namespace {

using testing::FontSize;
using testing::WhenModal;

// The controls of the open dialog, found by their names.
struct Form2 {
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

QString Label(const char* word, int value) {
  return QString::fromUtf8(word) + "\n " + (value >= 0 ? " " : "") + QString::number(value);
}

class BoardSizeDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog on start and lets step drive it.
  bool Run(BoardSizeChoice& choice, int16_t minWidth, std::function<void(Form2&)> step) {
    WhenModal([step](QWidget& d) {
      ASSERT_TRUE(HasAllControls(d));
      Form2 form(d);
      step(form);
    });
    return RunBoardSizeDialog(nullptr, choice, minWidth);
  }

  FontSize designedFont{9.75};
};

TEST_F(BoardSizeDialogTest, MinesBarEndsOneBelowTheCellsOnceMoved) {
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
  for (const Case& c : {Case{{63, 8, 8}, QAbstractSlider::SliderToMaximum, true},
                        Case{{63, 8, 8}, QAbstractSlider::SliderPageStepAdd, false},
                        Case{{24, 5, 5}, QAbstractSlider::SliderSingleStepAdd, false}}) {
    BoardSizeChoice choice = c.start;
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
    const QRect screen = d.screen()->geometry();
    EXPECT_EQ(d.pos(), QPoint((screen.width() - 215) / 2, (screen.height() - 118) / 2));

    EXPECT_EQ(d.focusWidget(), &f.ok);
    QWidget* expected[] = {&f.cancel, &f.mines, &f.width, &f.height, &f.ok};
    QWidget* w = &f.ok;
    for (QWidget* next : expected) {
      w = w->nextInFocusChain();
      while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
      EXPECT_EQ(w, next) << w->objectName().toStdString();
    }
    f.cancel.click();
  });
}

TEST_F(BoardSizeDialogTest, GrowsWithTheFont) {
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

}  // namespace
}  // namespace varnelle
