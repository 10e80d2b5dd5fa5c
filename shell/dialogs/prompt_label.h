#pragma once
// The name window's prompt: two lines of Japanese in a label designed
// barely two glyph heights tall. A plain label centres its lines, spaced by
// the default font's line height, and so cuts the tops of the first line and
// the feet of the second. This label puts its text from its top edge and
// spaces the lines by the height of the glyphs themselves, so the designed
// size shows the whole text.

#include <QLabel>

class QPainter;

namespace varnelle {

struct PromptLines {
  int firstBaseline = 0;  // pixels below the label's top edge
  int pitch = 0;          // from one baseline to the next
};

// Where the lines go: the first line's ink starts at the top edge, and the
// lines share the height left below it, no closer than one row of overlap
// between one line's feet and the next line's tops and no farther apart than
// the font's line spacing. inkAbove and inkBelow count the text's ink rows
// above the baseline and from the baseline down.
PromptLines PlacePromptLines(int labelHeight, int lineCount, int inkAbove, int inkBelow,
                             int lineSpacing);

class PromptLabel : public QLabel {
 public:
  using QLabel::QLabel;

  // Draws text as the label does, wrapped to size's width, in the painter's
  // pen.
  static void Paint(QPainter& painter, const QString& text, const QFont& font, QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace varnelle
