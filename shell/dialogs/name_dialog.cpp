#include "shell/dialogs/name_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

#include "shell/dialogs/dialog_texts.h"
#include "shell/dialogs/form_scale.h"
#include "shell/dialogs/prompt_label.h"
#include "shell/dialogs/window_places.h"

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
    promptLabel_ = new PromptLabel(DialogText(text::kNamePrompt), this);
    promptLabel_->setObjectName("Label1");
    promptLabel_->setWordWrap(true);
    // Text starts at the label's top edge: centred, two lines taller than the
    // designed label would lose the tops of their glyphs.
    promptLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    promptLabel_->setGeometry(TwipsRect(0, 0, 2535, 375));
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName("Text1");
    nameBox_->setMaxLength(std::numeric_limits<int>::max());
    nameBox_->setGeometry(TwipsRect(120, 480, 2175, 285));
    okButton_ = new QPushButton(DialogText(text::kNameOk), this);
    okButton_->setObjectName("Command1");
    okButton_->setGeometry(TwipsRect(720, 840, 975, 255));
    // The prompt labels the text box for screen readers.
    promptLabel_->setBuddy(nameBox_);
    setTabOrder(nameBox_, okButton_);

    // Enter in the text box and a click on OK both store the name; the
    // dialog's own Enter handling may run the same step again.
    connect(nameBox_, &QLineEdit::returnPressed, this, [this] { Store(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { Store(); });

    Load(parent, name);
  }

  const std::string& Name() const { return name_; }

 private:
  void Load(QWidget* parent, const std::string& name) {
    const float scale = FontScaleOf(*promptLabel_);
    ScaleControl(*promptLabel_, scale);
    ScaleControl(*okButton_, scale);
    ScaleForm(*this, scale);
    ScaleTextBox(*nameBox_, scale);
    // Without window positions the compositor places it by the main window.
    if (parent != nullptr && WindowSystemHasPositions()) move(parent->window()->pos());
    nameBox_->setText(QString::fromStdString(name));
    nameBox_->selectAll();
    nameBox_->setFocus();
  }

  void Store() {
    name_ = nameBox_->text().toStdString();
    accept();
  }

  QLabel* promptLabel_ = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QPushButton* okButton_ = nullptr;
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
