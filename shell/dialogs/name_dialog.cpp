#include "shell/dialogs/name_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "shell/dialogs/dialog_texts.h"
#include "shell/dialogs/form_scale.h"
#include "shell/dialogs/prompt_label.h"

namespace varnelle {

namespace {

// Form3.
class NameDialog : public QDialog {
 public:
  NameDialog(QWidget* parent, const std::string& name) : QDialog(parent) {
    setObjectName("Form3");
    setWindowTitle(DialogText(text::kNameCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsRect(0, 0, 2730, 1200).size());
    label1_ = new PromptLabel(DialogText(text::kNamePrompt), this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);
    // Text starts at the label's top edge: centred, two lines taller than the
    // designed label would lose the tops of their glyphs.
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setGeometry(TwipsRect(0, 0, 2535, 375));
    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setMaxLength(std::numeric_limits<int>::max());
    text1_->setGeometry(TwipsRect(120, 480, 2175, 285));
    command1_ = new QPushButton(DialogText(text::kNameOk), this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(TwipsRect(720, 840, 975, 255));
    setTabOrder(text1_, command1_);

    // Enter in the text box and a click on OK both store the name; the
    // dialog's own Enter handling may run the same step again.
    connect(text1_, &QLineEdit::returnPressed, this, [this] { Store(); });
    connect(command1_, &QPushButton::clicked, this, [this] { Store(); });

    Load(parent, name);
  }

  const std::string& Name() const { return name_; }

 private:
  void Load(QWidget* parent, const std::string& name) {
    const float scale = FontScaleOf(*label1_);
    ScaleControl(*label1_, scale);
    ScaleControl(*command1_, scale);
    ScaleForm(*this, scale);
    ScaleTextBox(*text1_, scale);
    if (parent != nullptr) move(parent->window()->pos());
    text1_->setText(QString::fromStdString(name));
    text1_->selectAll();
    text1_->setFocus();
  }

  void Store() {
    name_ = text1_->text().toStdString();
    accept();
  }

  QLabel* label1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  std::string name_;
};

}  // namespace

bool RunNameDialog(QWidget* parent, std::string& name) {
  NameDialog dialog(parent, name);
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.Name();
  return true;
}

}  // namespace varnelle
