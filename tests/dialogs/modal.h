#pragma once
// Drives a modal dialog from inside its exec(), and sets the application
// font the dialogs scale with.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace varnelle::testing {

// Arm before exec(): the step runs once the dialog is the active modal
// widget. A step that leaves the dialog open (a failed assertion) has it
// closed, so a failing test never hangs.
inline void WhenModal(std::function<void(QWidget&)> step) {
  auto* timer = new QTimer;
  timer->setInterval(1);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    step(*dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the step left the dialog open";
      dialog->close();
    }
  });
  timer->start();
}

// Sets the application font's size for one test and puts it back after.
class FontSize {
 public:
  explicit FontSize(double points) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~FontSize() { QApplication::setFont(saved_); }
  FontSize(const FontSize&) = delete;
  FontSize& operator=(const FontSize&) = delete;

 private:
  QFont saved_;
};

}  // namespace varnelle::testing
