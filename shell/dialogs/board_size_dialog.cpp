#include "shell/dialogs/board_size_dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMargins>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionSlider>
#include <limits>

#include "rules/board.h"
#include "rules/lifecycle.h"
#include "rules/texts.h"
#include "shell/dialogs/dialog_texts.h"
#include "shell/dialogs/form_scale.h"
#include "shell/dialogs/window_places.h"

namespace varnelle {

namespace {

// The bars are designed barely taller than three arrow buttons, so the
// platform's arrows and its smallest thumb would fill the whole track and the
// thumb could never show where the value lies. These bars get shorter arrow
// buttons and a small thumb, and a frame in the highlight colour while they
// have the keyboard focus (the platform's bars show none).
class DialogBarStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_ScrollBarExtent) return 12;  // the length of an arrow button
    if (metric == PM_ScrollBarSliderMin) return 6;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ScrollBar && option->state.testFlag(State_HasFocus)) {
      painter->save();
      painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
      painter->restore();
    }
  }
};

// Form2. The three change handlers lean on two rules of QScrollBar: its value
// stays within its range (moving the range moves the value), and every change
// of the value runs the handler at once, also nested inside another handler.
class BoardSizeDialog : public QDialog {
 public:
  BoardSizeDialog(QWidget* parent, const BoardSizeChoice& start, int16_t minWidth)
      : QDialog(parent) {
    setObjectName("Form2");
    setWindowTitle(DialogText(text::kBoardSizeCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsRect(0, 0, 3225, 1770).size());
    Place(minesLabel_, "Label1", TwipsRect(0, 0, 495, 735));
    Place(widthLabel_, "Label2", TwipsRect(720, 0, 495, 735));
    Place(heightLabel_, "Label3", TwipsRect(1440, 0, 495, 735));
    Place(minesBar_, "VScroll1", TwipsRect(120, 960, 255, 735));
    Place(widthBar_, "VScroll2", TwipsRect(840, 960, 255, 735));
    Place(heightBar_, "VScroll3", TwipsRect(1560, 960, 255, 735));
    Place(okButton_, "Command3", TwipsRect(2160, 120, 915, 315));
    Place(cancelButton_, "Command4", TwipsRect(2160, 480, 915, 315));
    // Screen readers name each bar by the word of the label above it.
    minesBar_->setAccessibleName(DialogText(text::kMinesWord));
    widthBar_->setAccessibleName(DialogText(text::kWidthWord));
    heightBar_->setAccessibleName(DialogText(text::kHeightWord));
    okButton_->setText(DialogText(text::kBoardSizeOk));
    cancelButton_->setText(DialogText(text::kBoardSizeCancel));
    // Enter presses the focused button; anywhere else (a scroll bar) it
    // presses "Ok". Without a main default button, Qt would leave the last
    // focused button as the default, and Enter on a bar after tabbing past
    // "Cancel" would throw the choice away.
    okButton_->setDefault(true);
    barStyle_ = new DialogBarStyle;
    barStyle_->setParent(this);
    for (QScrollBar* bar : {minesBar_, widthBar_, heightBar_}) {
      bar->setStyle(barStyle_);
      bar->setFocusPolicy(Qt::StrongFocus);
      // The range a bar starts with takes any value the board can hold.
      bar->setRange(0, std::numeric_limits<int16_t>::max());
    }
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, minesBar_);
    setTabOrder(minesBar_, widthBar_);
    setTabOrder(widthBar_, heightBar_);

    connect(minesBar_, &QScrollBar::valueChanged, this, [this] { MinesChange(); });
    connect(widthBar_, &QScrollBar::valueChanged, this,
            [this] { SizeChange(widthBar_, dialogWidth_); });
    connect(heightBar_, &QScrollBar::valueChanged, this,
            [this] { SizeChange(heightBar_, dialogHeight_); });
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });

    Load(start, minWidth);
  }

  BoardSizeChoice Choice() const { return {dialogMines_, dialogWidth_, dialogHeight_}; }

 private:
  template <class W>
  void Place(W*& widget, const char* name, QRect rect) {
    widget = new W(this);
    widget->setObjectName(name);
    widget->setGeometry(rect);
  }

  void Load(const BoardSizeChoice& start, int16_t minWidth) {
    const float scale = FontScaleOf(*minesLabel_);
    for (QWidget* w :
         std::initializer_list<QWidget*>{minesLabel_, widthLabel_, heightLabel_, okButton_,
                                         cancelButton_, minesBar_, widthBar_, heightBar_}) {
      ScaleControl(*w, scale);
    }
    ScaleForm(*this, scale);
    // The window system tells the dialog's frame only once it is shown; the
    // main window's frame, drawn by the same window manager, stands in.
    Centre(parentWidget() != nullptr ? FrameOf(*parentWidget()->window()) : QMargins());

    dialogMines_ = start.mines;
    dialogWidth_ = start.width;
    dialogHeight_ = start.height;
    WriteLabels();
    for (QScrollBar* bar : {minesBar_, widthBar_, heightBar_}) {
      bar->setSingleStep(1);
      bar->setPageStep(10);
    }
    minesBar_->setValue(dialogMines_);
    widthBar_->setValue(dialogWidth_);
    heightBar_->setValue(dialogHeight_);
    // Values beyond the limits are pulled in here, each through its handler.
    minesBar_->setMaximum(Cells());
    widthBar_->setMaximum(kMaxBoardSide);
    heightBar_->setMaximum(kMaxBoardSide);
    minesBar_->setMinimum(1);
    widthBar_->setMinimum(minWidth);
    heightBar_->setMinimum(kMinBoardSide);
    okButton_->setFocus();
  }

  // The frame around the client area, as far as the window system has told.
  static QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }

  // Centres on the screen what the player sees, frame and all: move() places
  // the frame's corner. Without window positions the compositor centres the
  // dialog, which is transient for the main window.
  void Centre(const QMargins& frame) {
    if (!WindowSystemHasPositions()) return;
    const QScreen* s =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect screen = s->geometry();
    const QSize outer = size().grownBy(frame);
    move(screen.x() + (screen.width() - outer.width()) / 2,
         screen.y() + (screen.height() - outer.height()) / 2);
  }

  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    const QMargins frame = FrameOf(*this);
    if (!frame.isNull()) Centre(frame);
  }

  int Cells() const { return dialogWidth_ * dialogHeight_; }

  void MinesChange() {
    minesBar_->setMaximum(Cells() - 1);
    dialogMines_ = static_cast<int16_t>(minesBar_->value());
    WriteLabels();
  }

  // A size that leaves no cell free lowers the mines bar, whose own handler
  // then lowers its maximum by one more and stores that; the count kept is
  // one below what the bar shows.
  void SizeChange(QScrollBar* bar, int16_t& size) {
    size = static_cast<int16_t>(bar->value());
    if (minesBar_->value() >= Cells()) {
      minesBar_->setValue(Cells());
      dialogMines_ = static_cast<int16_t>(minesBar_->value() - 1);
    }
    minesBar_->setMaximum(Cells());
    WriteLabels();
  }

  static QString LabelText(std::string_view word, int16_t value) {
    return DialogText(std::string(word) + text::kLineBreak + " " + NumberText(value));
  }

  void WriteLabels() {
    minesLabel_->setText(LabelText(text::kMinesWord, dialogMines_));
    widthLabel_->setText(LabelText(text::kWidthWord, dialogWidth_));
    heightLabel_->setText(LabelText(text::kHeightWord, dialogHeight_));
  }

  QLabel* minesLabel_ = nullptr;
  QLabel* widthLabel_ = nullptr;
  QLabel* heightLabel_ = nullptr;
  QScrollBar* minesBar_ = nullptr;
  QScrollBar* widthBar_ = nullptr;
  QScrollBar* heightBar_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  DialogBarStyle* barStyle_ = nullptr;
  int16_t dialogMines_ = 0;
  int16_t dialogWidth_ = 0;
  int16_t dialogHeight_ = 0;
};

}  // namespace

bool RunBoardSizeDialog(QWidget* parent, BoardSizeChoice& choice, int16_t minWidth) {
  BoardSizeDialog dialog(parent, choice, minWidth);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

}  // namespace varnelle
