/*
 * Converts twip designs to pixels and enlarges them by a font factor. A dialog places its controls
 * with TwipsRect, takes the factor from FontScaleOf and hands it to the scaling functions, which
 * turn the current pixel geometry into twips, multiply, floor, and round back to pixels. They
 * build on the current geometry, so a second call on the same control would enlarge it again.
 */
#include "shell/dialogs/form_scale.h"

#include <QLabel>
#include <QWidget>
#include <cmath>

namespace varnelle {

namespace {

int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

int ToPixels(int twips) {
  return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel)));
}

// Int(value * scale) in single precision, as the layout factor is kept.
int Scaled(int twips, float scale) {
  return static_cast<int>(std::floor(static_cast<float>(twips) * scale));
}

}  // namespace

float FontScaleOf(const QLabel& label) {
  const QFont font = label.font();
  double points = font.pointSizeF();
  // pointSizeF is -1 for a font set in pixels; 13 pixels at 96 dots per inch give 9.75 points, so
  // a factor of 1.
  if (points <= 0) points = font.pixelSize() * 72.0 / label.logicalDpiY();
  return static_cast<float>(points) / kDesignedPointSize;
}

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

void ScaleForm(QWidget& window, float scale) {
  // The toolkit's frame is known once the window is shown; before that it
  // counts as nothing and the whole size is client area.
  const QSize client = window.size();
  const QSize frame = window.frameGeometry().size() - client;
  const int clientHeight = ToTwips(client.height());
  const int outerWidth = ToTwips(client.width() + frame.width());
  const int newClientHeight = Scaled(clientHeight, scale);
  const int newOuterWidth = Scaled(outerWidth, scale);
  // setFixedSize takes the client size, so the frame comes off the scaled outer width: client 182,
  // frame 10 and scale 1.5 give 288 - 10 = 278.
  window.setFixedSize(ToPixels(newOuterWidth) - frame.width(), ToPixels(newClientHeight));
}

void ScaleControl(QWidget& control, float scale) {
  const QRect g = control.geometry();
  // At scale 1.5, 25 pixels are 375 twips, floored to 562, then 37 pixels.
  control.setGeometry(
      ToPixels(Scaled(ToTwips(g.x()), scale)), ToPixels(Scaled(ToTwips(g.y()), scale)),
      ToPixels(Scaled(ToTwips(g.width()), scale)), ToPixels(Scaled(ToTwips(g.height()), scale)));
}

void ScaleTextBox(QWidget& control, float scale) {
  const QRect g = control.geometry();
  control.setGeometry(ToPixels(Scaled(ToTwips(g.x()), scale)),
                      ToPixels(Scaled(ToTwips(g.y()), scale)),
                      ToPixels(Scaled(ToTwips(g.width()), scale)), g.height());
}

QString DialogText(std::string_view text) {
  QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  out.replace(QChar(13), QChar(10));
  return out;
}

}  // namespace varnelle
