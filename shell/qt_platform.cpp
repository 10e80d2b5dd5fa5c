#include "shell/qt_platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>

#include "shell/about_box.h"
#include "shell/dialogs/board_size_dialog.h"
#include "shell/dialogs/name_dialog.h"
#include "shell/game_window.h"
#include "shell/sound/sound_player.h"

namespace varnelle {

QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

QtPlatform::QtPlatform(GameWindow& window, std::string commandLine, std::string programDirectory,
                       SoundPlayer* sound)
    : window_(window),
      commandLine_(std::move(commandLine)),
      programDirectory_(std::move(programDirectory)),
      sound_(sound) {}

void QtPlatform::SetCaption(const std::string& text) {
  window_.setWindowTitle(QString::fromStdString(text));
}

std::string QtPlatform::Caption() const { return window_.windowTitle().toStdString(); }

// The frame drawn by the window manager lies outside our window, so the
// "outer" size is the client area plus a border of one scaled pixel on each
// side and the menu rows above it.
Extent QtPlatform::OuterSize() const {
  const int b = 2 * window_.border();
  return {window_.clientWidth() + b, window_.clientHeight() + window_.menuHeight() + b};
}

Extent QtPlatform::ClientSize() const { return {window_.clientWidth(), window_.clientHeight()}; }

void QtPlatform::SetOuterWidth(int width) { window_.setOuterWidth(width); }

void QtPlatform::SetOuterHeight(int height) { window_.setOuterHeight(height); }

Position QtPlatform::WindowPosition() const {
  const QPoint p = window_.pos();
  return {p.x(), p.y()};
}

void QtPlatform::SetWindowPosition(int x, int y) { window_.move(x, y); }

bool QtPlatform::IsMinimised() const { return window_.isMinimized(); }

void QtPlatform::ShowWindow() { window_.show(); }

Extent QtPlatform::ScreenSize() const {
  const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (!screen) return {1024, 768};
  const QSize s = screen->size();
  return {s.width(), s.height()};
}

void QtPlatform::SetTimerInterval(int milliseconds) { window_.timer_.setInterval(milliseconds); }

void QtPlatform::SetTimerEnabled(bool enabled) {
  if (enabled) {
    window_.timer_.start();
  } else {
    window_.timer_.stop();
  }
}

bool QtPlatform::IsChecked(MenuItem item) const {
  const QAction* a = window_.action(item);
  return a && a->isChecked();
}

void QtPlatform::SetChecked(MenuItem item, bool checked) {
  if (QAction* a = window_.action(item)) a->setChecked(checked);
}

void QtPlatform::MessageBox(const std::string& text) {
  QMessageBox box(&window_);
  box.setText(DisplayText(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

TimeOfDay QtPlatform::Now() const { return clock_.Now(); }

bool QtPlatform::FileExists(const std::string& path) const {
  return QFileInfo(QString::fromStdString(path)).isFile();
}

void QtPlatform::PresentPixels(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                               int y, int w, int h) {
  window_.boardView()->Present(pixels, surfaceWidth, surfaceHeight, x, y, w, h);
}

bool QtPlatform::ReadImage(const std::string& path, PixelImage& image) {
  QImageReader reader(QString::fromStdString(path));
  QImage picture = reader.read();
  if (picture.isNull()) return false;
  picture = picture.convertToFormat(QImage::Format_RGB32);
  image.width = picture.width();
  image.height = picture.height();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
    for (int x = 0; x < image.width; ++x) {
      // Our format keeps the alpha byte zero, so pure black is all-zero.
      image.pixels[static_cast<size_t>(y) * image.width + x] = row[x] & 0x00FFFFFFu;
    }
  }
  return true;
}

void QtPlatform::PlayWave(const std::string& file) {
  if (sound_) sound_->Play(file);
}

void QtPlatform::ShowAbout(const std::string& title, const std::string& text, bool withIcon) {
  ShowAboutDialog(&window_, QString::fromStdString(title), DisplayText(text), withIcon);
}

bool QtPlatform::RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) {
  return ::varnelle::RunBoardSizeDialog(&window_, choice, minWidth);
}

bool QtPlatform::RunNameDialog(std::string& name) {
  return ::varnelle::RunNameDialog(&window_, name);
}

}  // namespace varnelle
