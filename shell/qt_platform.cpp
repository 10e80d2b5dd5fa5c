#include "shell/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QString>
#include <cstdio>

#include "shell/about_box.h"
#include "shell/dialogs/board_size_dialog.h"
#include "shell/dialogs/form_scale.h"
#include "shell/dialogs/name_dialog.h"
#include "shell/dialogs/window_places.h"
#include "shell/game_window.h"
#include "shell/image_file.h"
#include "shell/sound/sound_player.h"

namespace varnelle {

QtPlatform::QtPlatform(GameWindow& window, std::string commandLine, std::string programDirectory,
                       SoundPlayer* sound)
    : window_(window),
      commandLine_(std::move(commandLine)),
      programDirectory_(std::move(programDirectory)),
      sound_(sound) {}

// Each caption goes to the window system as it is set, so that every
// phase of the auto-pilot shows in the title while it runs; only a caption
// the window already has is not sent again (Qt skips it).
void QtPlatform::SetCaption(const std::string& text) {
  window_.setWindowTitle(QString::fromStdString(text));
}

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

bool QtPlatform::HasWindowPositions() const { return WindowSystemHasPositions(); }

bool QtPlatform::IsMinimised() const { return window_.isMinimized(); }

void QtPlatform::ShowWindow() { window_.show(); }

Extent QtPlatform::ScreenSize() const {
  const QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  if (!screen) return {1024, 768};
  const QSize s = screen->size();
  return {s.width(), s.height()};
}

void QtPlatform::SetTimerInterval(int milliseconds) { window_.SetTimerInterval(milliseconds); }

void QtPlatform::SetTimerEnabled(bool enabled) { window_.SetTimerRunning(enabled); }

bool QtPlatform::IsChecked(MenuItem item) const {
  const QAction* a = window_.action(item);
  return a && a->isChecked();
}

void QtPlatform::SetChecked(MenuItem item, bool checked) {
  if (QAction* a = window_.action(item)) a->setChecked(checked);
}

void QtPlatform::TellOnStandardError(bool on) {
  if (on && !onStandardError_) told_.clear();
  onStandardError_ = on;
}

namespace {

// Whether the message went to standard error rather than to a box.
bool Told(bool onStandardError, std::set<std::string>& told, const std::string& text) {
  if (!onStandardError) return false;
  if (told.insert(text).second) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), text.c_str());
    std::fflush(stderr);
  }
  return true;
}

}  // namespace

void QtPlatform::MessageBox(const std::string& text) {
  if (Told(onStandardError_, told_, text)) return;
  QMessageBox box(&window_);
  box.setText(DialogText(text));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

// The set-up installs IPA Gothic, whose fixed-width face gives every
// half-width character one width and every full-width character two.
QFont ColumnsFont() {
  QFont font(QStringLiteral("IPAGothic"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(QApplication::font().pointSizeF());
  return font;
}

void QtPlatform::MessageBoxInColumns(const std::string& text) {
  if (Told(onStandardError_, told_, text)) return;
  QMessageBox box(&window_);
  box.setText(DialogText(text));
  box.setTextFormat(Qt::PlainText);
  box.setStandardButtons(QMessageBox::Ok);
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    label->setFont(ColumnsFont());
  }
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

void QtPlatform::PixelsReady(const uint32_t* pixels, int surfaceWidth, int surfaceHeight, int x,
                             int y, int w, int h) {
  window_.boardView()->Ready(pixels, surfaceWidth, surfaceHeight, QRect(x, y, w, h));
}

bool QtPlatform::ReadImage(const std::string& path, PixelImage& image) {
  return ReadPixelImage(path, image);
}

void QtPlatform::PlayWave(const std::string& file) {
  if (sound_) sound_->Play(file);
}

void QtPlatform::ShowAbout(const std::string& title, const std::string& text, bool withIcon) {
  ShowAboutDialog(&window_, QString::fromStdString(title), DialogText(text), withIcon);
}

bool QtPlatform::RunBoardSizeDialog(BoardSizeChoice& choice, int16_t minWidth) {
  return ::varnelle::RunBoardSizeDialog(&window_, choice, minWidth);
}

bool QtPlatform::RunNameDialog(std::string& name) {
  return ::varnelle::RunNameDialog(&window_, name);
}

}  // namespace varnelle
