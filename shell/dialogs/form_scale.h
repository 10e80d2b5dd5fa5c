#pragma once
// Placement of the small windows: they are designed in twips (15 to a pixel
// at 96 dots per inch) and grow with the user's font by a layout factor,
// which each dialog takes from its label's font and passes to every step.

#include <QRect>
#include <QString>
#include <string_view>

class QLabel;
class QWidget;

namespace varnelle {

inline constexpr int kTwipsPerPixel = 15;

// Point size at which the designed sizes hold.
inline constexpr float kDesignedPointSize = 9.75f;

// The layout factor: the font size of the label in points divided by the designed size.
float FontScaleOf(const QLabel& label);

// A designed rectangle in twips, as pixels.
QRect TwipsRect(int left, int top, int width, int height);

// Outer height := outer height - client height + Int(client height *
// scale), so title bar and border keep their size; then outer width :=
// Int(outer width * scale). The window keeps the result as a fixed size.
void ScaleForm(QWidget& window, float scale);

// Height, width, top and left, each := Int(value * scale), in twips.
void ScaleControl(QWidget& control, float scale);

// Width, top and left as ScaleControl; the height is left as it is.
void ScaleTextBox(QWidget& control, float scale);

// The game's text for a label or caption: character 13 breaks the line.
QString DialogText(std::string_view text);

}  // namespace varnelle
