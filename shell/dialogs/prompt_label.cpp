/*
 * Lays out wrapped text by hand so that its lines fit a low label. Paint breaks the text into
 * lines, measures its ink and moves each line to the baseline PlacePromptLines gives; paintEvent
 * supplies pen, font and area.
 */
#include "shell/dialogs/prompt_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace varnelle {

PromptLines PlacePromptLines(int labelHeight, int lineCount, int inkAbove, int inkBelow,
                             int lineSpacing) {
  const int ink = inkAbove + inkBelow;
  PromptLines lines{inkAbove, lineSpacing};
  if (lineCount > 1) {
    const int shared = (labelHeight - ink) / (lineCount - 1);
    // Height 25 with ink 11 above and 2 below shares 12, within 12 to 17 at spacing 17: baselines
    // 11 and 23. The inner min keeps the bounds in the order clamp requires.
    lines.pitch = std::clamp(shared, std::min(ink - 1, lineSpacing), lineSpacing);
  }
  return lines;
}

void PromptLabel::Paint(QPainter& painter, const QString& text, const QFont& font, QSize size) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  std::vector<QTextLine> lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(size.width());
    lines.push_back(line);
  }
  layout.endLayout();
  const QFontMetrics metrics(font);
  const QRect ink = metrics.tightBoundingRect(text);
  // bottom() is the last ink row itself, hence the + 1 for a count.
  const PromptLines place = PlacePromptLines(size.height(), static_cast<int>(lines.size()),
                                             -ink.top(), ink.bottom() + 1, metrics.lineSpacing());
  for (size_t i = 0; i < lines.size(); ++i) {
    const int baseline = place.firstBaseline + static_cast<int>(i) * place.pitch;
    // setPosition takes the line's top, so the ascent comes off the baseline.
    lines[i].setPosition(QPointF(0, baseline - lines[i].ascent()));
  }
  layout.draw(&painter, QPointF(0, 0));
}

void PromptLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect r = contentsRect();
  painter.translate(r.topLeft());
  Paint(painter, text(), font(), r.size());
}

}  // namespace varnelle
