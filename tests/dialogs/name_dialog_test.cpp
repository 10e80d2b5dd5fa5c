/*
 * Drives the name window through RunNameDialog and checks what it stores, how it is laid out and
 * that its prompt is drawn whole. Run arms a step that works the text box and the OK button from
 * inside the modal window, then returns whether a name was stored; the string passed in is both
 * the name first shown and the place for the result. The prompt is tested in two ways:
 * PlacePromptLines with plain numbers, and the real drawing by its pixels at two font sizes.
 */
#include "shell/dialogs/name_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <limits>

#include "shell/dialogs/dialog_texts.h"
#include "shell/dialogs/form_scale.h"
#include "shell/dialogs/prompt_label.h"
#include "tests/dialogs/modal.h"

namespace varnelle {
namespace {

using testing::FontSize;
using testing::WhenModal;

class NameDialogTest : public ::testing::Test {
 protected:
  // Opens the window for name over the main window and lets step drive its
  // text box and OK button.
  bool Run(std::string& name, std::function<void(QWidget&, QLineEdit&, QPushButton&)> step) {
    WhenModal([step](QWidget& d) {
      auto* text = d.findChild<QLineEdit*>("Text1");
      auto* ok = d.findChild<QPushButton*>("Command1");
      ASSERT_NE(text, nullptr);
      ASSERT_NE(ok, nullptr);
      step(d, *text, *ok);
    });
    return RunNameDialog(&mainWindow, name);
  }

  FontSize designedFont{9.75};
  // Declared after the font, so it is built with that font set and destroyed before the old one
  // returns.
  QWidget mainWindow;
};

TEST_F(NameDialogTest, OkStoresTheTextThatReplacedTheSelectedName) {
  std::string name = "Moriv";
  const bool stored = Run(name, [](QWidget& d, QLineEdit& text, QPushButton& ok) {
    EXPECT_EQ(text.text(), "Moriv");
    EXPECT_EQ(text.selectedText(), "Moriv");
    EXPECT_EQ(d.focusWidget(), &text);
    text.insert(QString::fromUtf8("ハナ子"));  // typing replaces the selection
    ok.click();
  });
  EXPECT_TRUE(stored);
  EXPECT_EQ(name, "ハナ子");
}

// The prompt is the text box's label for screen readers: its name, and the
// label relation that points at the prompt.
TEST_F(NameDialogTest, PromptLabelsTheTextBox) {
  std::string name = "Moriv";
  Run(name, [](QWidget& d, QLineEdit& text, QPushButton& ok) {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&text);
    ASSERT_NE(box, nullptr);
    // text::kNamePrompt still finds the namespace although the parameter is called text too, since
    // the lookup before :: ignores variables. The length is passed, so no closing zero is needed.
    EXPECT_EQ(box->text(QAccessible::Name),
              QString::fromUtf8(text::kNamePrompt.data(),
                                static_cast<qsizetype>(text::kNamePrompt.size())));
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), d.findChild<QLabel*>("Label1"));
    ok.click();
  });
}

TEST_F(NameDialogTest, EnterStoresTheText) {
  for (Qt::KeyboardModifier keypad : {Qt::NoModifier, Qt::KeypadModifier}) {
    std::string name = "Pelbo";
    const bool stored = Run(name, [keypad](QWidget&, QLineEdit& text, QPushButton&) {
      // End drops the selection; without it the typed text would replace the name and leave just a
      // space and the 2.
      QTest::keyClick(&text, Qt::Key_End);
      QTest::keyClicks(&text, " 2");
      // No button is clicked: the key alone must close the window, or WhenModal reports a failure.
      QTest::keyClick(&text, keypad == Qt::NoModifier ? Qt::Key_Return : Qt::Key_Enter, keypad);
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(name, "Pelbo 2");
  }
}

TEST_F(NameDialogTest, CloseBoxStoresNothing) {
  std::string name = "Zotto";
  const bool stored = Run(name, [](QWidget& d, QLineEdit& text, QPushButton&) {
    // Changed first, so that the old name afterwards shows the edit was dropped.
    text.setText("Ann");
    d.close();
  });
  EXPECT_FALSE(stored);
  EXPECT_EQ(name, "Zotto");
}

TEST_F(NameDialogTest, TextHasNoLengthLimit) {
  std::string name;
  const std::string longName(300, 'n');
  Run(name, [&longName](QWidget&, QLineEdit& text, QPushButton& ok) {
    EXPECT_EQ(text.text(), "");
    text.setText(QString::fromStdString(longName));
    ok.click();
  });
  EXPECT_EQ(name, longName);
}

TEST_F(NameDialogTest, OpensAtTheMainWindowsCornerWithTheDesignedLayout) {
  mainWindow.move(120, 90);
  mainWindow.resize(300, 200);
  mainWindow.show();
  std::string name = "Pelbo";
  Run(name, [this](QWidget& d, QLineEdit& text, QPushButton& ok) {
    // pos() counts the window frame in both windows, so the outer corners are compared.
    EXPECT_EQ(d.pos(), mainWindow.pos());
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("ハイスコア！"));
    auto* label = d.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("ハイスコアです。名前を入力してください。"));
    EXPECT_EQ(ok.text(), "&OK");
    EXPECT_EQ(FontScaleOf(*label), 1.0f);
    EXPECT_EQ(d.size(), QSize(182, 80));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(label->geometry(), QRect(0, 0, 169, 25));
    EXPECT_EQ(text.geometry(), QRect(8, 32, 145, 19));
    EXPECT_EQ(ok.geometry(), QRect(48, 56, 65, 17));
    // QLineEdit stops at 32767 characters by default, which a name of 300 would not reach, so the
    // limit itself is checked.
    EXPECT_EQ(text.maxLength(), std::numeric_limits<int>::max());
    EXPECT_EQ(text.nextInFocusChain(), &ok);
    d.close();
  });
}

TEST_F(NameDialogTest, TextBoxKeepsItsHeightWhenTheFontGrows) {
  FontSize doubled(19.5);
  std::string name = "Pelbo";
  Run(name, [](QWidget& d, QLineEdit& text, QPushButton& ok) {
    EXPECT_EQ(FontScaleOf(*d.findChild<QLabel*>("Label1")), 2.0f);
    EXPECT_EQ(d.size(), QSize(364, 160));
    // Position and width double from 8, 32 and 145, but the height stays at 19, unlike the
    // button's, which goes from 17 to 34.
    EXPECT_EQ(text.geometry(), QRect(16, 64, 290, 19));
    EXPECT_EQ(ok.geometry(), QRect(96, 112, 130, 34));
    d.close();
  });
}

struct PlaceCase {
  const char* name;
  // All but lineCount are in pixel rows; inkAbove and inkBelow are the rows of ink on either side
  // of the baseline.
  int labelHeight, lineCount, inkAbove, inkBelow, lineSpacing;
  PromptLines expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlacePromptLinesTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlacePromptLinesTest, PutsTheInkFromTheTopAndSharesTheHeight) {
  const PlaceCase& c = GetParam();
  const PromptLines got =
      PlacePromptLines(c.labelHeight, c.lineCount, c.inkAbove, c.inkBelow, c.lineSpacing);
  EXPECT_EQ(got.firstBaseline, c.expected.firstBaseline);
  EXPECT_EQ(got.pitch, c.expected.pitch);
}

// The expected pitches fit one rule: the height left after one line's ink, shared among the gaps,
// but at most the line spacing and at least the ink less one row. Height 25 with 13 rows of ink
// gives 12; 60 would give 48 and is held to 14; 20 would give 8 and is raised to 11; three lines
// in 40 share 28 over two gaps, 14 each.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacePromptLinesTest,
    ::testing::Values(
        // 9 points: 12 rows of ink in a 23-pixel label; the second line's
        // tops share one row with the first line's feet, and all fits.
        PlaceCase{"NinePoints", 23, 2, 10, 2, 14, {10, 11}},
        PlaceCase{"DesignedSize", 25, 2, 11, 2, 15, {11, 12}},
        PlaceCase{"RoomToSpareKeepsTheLineSpacing", 60, 2, 10, 2, 14, {10, 14}},
        PlaceCase{"NeverCloserThanOneRowOfOverlap", 20, 2, 10, 2, 14, {10, 11}},
        PlaceCase{"OneLineKeepsTheLineSpacing", 23, 1, 10, 2, 14, {10, 14}},
        PlaceCase{"ThreeLinesShareTheHeight", 40, 3, 10, 2, 14, {10, 14}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of image that hold anything but transparent pixels.
std::pair<int, int> InkRows(const QImage& image) {
  // Both stay -1 if nothing is drawn, which the caller checks before using the rows.
  int first = -1, last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

// At the designed font and at 9 points the whole prompt, drawn on a canvas
// with room above and below, lies inside the label's height: no glyph loses
// its top or its foot. The label on screen draws exactly that.
class PromptTest : public NameDialogTest, public ::testing::WithParamInterface<double> {};

TEST_P(PromptTest, ShowsEveryGlyphWhole) {
  FontSize size(GetParam());
  std::string name = "Pelbo";
  Run(name, [](QWidget& d, QLineEdit&, QPushButton&) {
    auto* label = d.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    const QSize box = label->size();
    // Three label heights, with the painter moved down by one: a label 25 high owns rows 25 to 49,
    // and ink that would be cut off on screen still lands where InkRows finds it.
    QImage canvas(box.width(), 3 * box.height(), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
      // The braces end the painter before the image is read.
      QPainter painter(&canvas);
      painter.translate(0, box.height());
      PromptLabel::Paint(painter, label->text(), label->font(), box);
    }
    const auto [top, bottom] = InkRows(canvas);
    ASSERT_GE(top, 0) << "nothing drawn";
    EXPECT_GE(top, box.height()) << "the tops are cut by " << box.height() - top << " rows";
    EXPECT_LT(bottom, 2 * box.height())
        << "the feet are cut by " << bottom - 2 * box.height() + 1 << " rows";

    QImage expected(box, QImage::Format_ARGB32);
    // grab() includes the label's background, so it is filled in here. The pen colour matters as
    // well, unlike on the canvas, where only the alpha is read.
    expected.fill(label->palette().color(label->backgroundRole()));
    {
      QPainter painter(&expected);
      painter.setPen(label->palette().color(label->foregroundRole()));
      PromptLabel::Paint(painter, label->text(), label->font(), box);
    }
    EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_ARGB32), expected);
    d.close();
  });
}

INSTANTIATE_TEST_SUITE_P(PointSizes, PromptTest, ::testing::Values(9.0, 9.75),
                         [](const auto& info) {
                           // Test names allow no decimal point, so 9.75 becomes Points975.
                           return "Points" + std::to_string(static_cast<int>(info.param * 100));
                         });

}  // namespace
}  // namespace varnelle
