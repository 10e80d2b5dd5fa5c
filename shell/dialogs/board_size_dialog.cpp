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
    Place(label1_, "Label1", TwipsRect(0, 0, 495, 735));
    Place(label2_, "Label2", TwipsRect(720, 0, 495, 735));
    Place(label3_, "Label3", TwipsRect(1440, 0, 495, 735));
    Place(vScroll1_, "VScroll1", TwipsRect(120, 960, 255, 735));
    Place(vScroll2_, "VScroll2", TwipsRect(840, 960, 255, 735));
    Place(vScroll3_, "VScroll3", TwipsRect(1560, 960, 255, 735));
    Place(command3_, "Command3", TwipsRect(2160, 120, 915, 315));
    Place(command4_, "Command4", TwipsRect(2160, 480, 915, 315));
    command3_->setText(DialogText(text::kBoardSizeOk));
    command4_->setText(DialogText(text::kBoardSizeCancel));
    // Enter presses the focused button; anywhere else (a scroll bar) it
    // presses "Ok". Without a main default button, Qt would leave the last
    // focused button as the default, and Enter on a bar after tabbing past
    // "Cancel" would throw the choice away.
    command3_->setDefault(true);
    barStyle_ = new DialogBarStyle;
    barStyle_->setParent(this);
    for (QScrollBar* bar : {vScroll1_, vScroll2_, vScroll3_}) {
      bar->setStyle(barStyle_);
      bar->setFocusPolicy(Qt::StrongFocus);
      // The range a bar starts with takes any value the board can hold.
      bar->setRange(0, std::numeric_limits<int16_t>::max());
    }
    setTabOrder(command3_, command4_);
    setTabOrder(command4_, vScroll1_);
    setTabOrder(vScroll1_, vScroll2_);
    setTabOrder(vScroll2_, vScroll3_);

    connect(vScroll1_, &QScrollBar::valueChanged, this, [this] { VScroll1Change(); });
    connect(vScroll2_, &QScrollBar::valueChanged, this,
            [this] { SizeChange(vScroll2_, dialogWidth_); });
    connect(vScroll3_, &QScrollBar::valueChanged, this,
            [this] { SizeChange(vScroll3_, dialogHeight_); });
    connect(command3_, &QPushButton::clicked, this, [this] { accept(); });
    connect(command4_, &QPushButton::clicked, this, [this] { reject(); });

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
    const float scale = FontScaleOf(*label1_);
    for (QWidget* w : std::initializer_list<QWidget*>{label1_, label2_, label3_, command3_,
                                                      command4_, vScroll1_, vScroll2_, vScroll3_}) {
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
    for (QScrollBar* bar : {vScroll1_, vScroll2_, vScroll3_}) {
      bar->setSingleStep(1);
      bar->setPageStep(10);
    }
    vScroll1_->setValue(dialogMines_);
    vScroll2_->setValue(dialogWidth_);
    vScroll3_->setValue(dialogHeight_);
    // Values beyond the limits are pulled in here, each through its handler.
    vScroll1_->setMaximum(Cells());
    vScroll2_->setMaximum(kMaxBoardSide);
    vScroll3_->setMaximum(kMaxBoardSide);
    vScroll1_->setMinimum(1);
    vScroll2_->setMinimum(minWidth);
    vScroll3_->setMinimum(kMinBoardSide);
    command3_->setFocus();
  }

  // The frame around the client area, as far as the window system has told.
  static QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
  }

  // Centres on the screen what the player sees, frame and all: move() places
  // the frame's corner.
  void Centre(const QMargins& frame) {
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

  void VScroll1Change() {
    vScroll1_->setMaximum(Cells() - 1);
    dialogMines_ = static_cast<int16_t>(vScroll1_->value());
    WriteLabels();
  }

  // A size that leaves no cell free lowers the mines bar, whose own handler
  // then lowers its maximum by one more and stores that; the count kept is
  // one below what the bar shows.
  void SizeChange(QScrollBar* bar, int16_t& size) {
    size = static_cast<int16_t>(bar->value());
    if (vScroll1_->value() >= Cells()) {
      vScroll1_->setValue(Cells());
      dialogMines_ = static_cast<int16_t>(vScroll1_->value() - 1);
    }
    vScroll1_->setMaximum(Cells());
    WriteLabels();
  }

  static QString LabelText(std::string_view word, int16_t value) {
    return DialogText(std::string(word) + text::kLineBreak + " " + NumberText(value));
  }

  void WriteLabels() {
    label1_->setText(LabelText(text::kMinesWord, dialogMines_));
    label2_->setText(LabelText(text::kWidthWord, dialogWidth_));
    label3_->setText(LabelText(text::kHeightWord, dialogHeight_));
  }

  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QScrollBar* vScroll1_ = nullptr;
  QScrollBar* vScroll2_ = nullptr;
  QScrollBar* vScroll3_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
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
