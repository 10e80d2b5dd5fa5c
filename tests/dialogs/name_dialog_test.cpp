#include "shell/dialogs/name_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <limits>

#include "shell/dialogs/form_scale.h"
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

TEST_F(NameDialogTest, EnterStoresTheText) {
  for (Qt::KeyboardModifier keypad : {Qt::NoModifier, Qt::KeypadModifier}) {
    std::string name = "Pelbo";
    const bool stored = Run(name, [keypad](QWidget&, QLineEdit& text, QPushButton&) {
      QTest::keyClick(&text, Qt::Key_End);
      QTest::keyClicks(&text, " 2");
      QTest::keyClick(&text, keypad == Qt::NoModifier ? Qt::Key_Return : Qt::Key_Enter, keypad);
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(name, "Pelbo 2");
  }
}

TEST_F(NameDialogTest, CloseBoxStoresNothing) {
  std::string name = "Zotto";
  const bool stored = Run(name, [](QWidget& d, QLineEdit& text, QPushButton&) {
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
    EXPECT_EQ(text.geometry(), QRect(16, 64, 290, 19));
    EXPECT_EQ(ok.geometry(), QRect(96, 112, 130, 34));
    d.close();
  });
}

}  // namespace
}  // namespace varnelle
