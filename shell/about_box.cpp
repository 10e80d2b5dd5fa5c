/*
 * Turns the program's icon into a Qt icon and runs a modal about box that can show it beside the
 * text.
 */
#include "shell/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "render/sprite_sheet.h"

namespace varnelle {

QIcon ProgramQIcon() {
  const Icon& icon = ProgramIcon();
  QImage image(Icon::kSize, Icon::kSize, QImage::Format_ARGB32);
  for (int y = 0; y < Icon::kSize; ++y) {
    // Pixels lie row by row from the top, each read as ARGB with alpha not premultiplied.
    for (int x = 0; x < Icon::kSize; ++x) image.setPixel(x, y, icon.pixels[y * Icon::kSize + x]);
  }
  return QIcon(QPixmap::fromImage(image));
}

void ShowAboutDialog(QWidget* owner, const QString& title, const QString& text, bool withIcon) {
  QDialog box(owner);
  box.setObjectName("AboutBox");
  box.setWindowTitle(title);
  box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* outer = new QVBoxLayout(&box);
  // The row has no parent until addLayout gives it to outer; box lives on the stack and deletes
  // its widgets and layouts on return.
  auto* row = new QHBoxLayout;
  if (withIcon) {
    auto* iconLabel = new QLabel(&box);
    iconLabel->setObjectName("AboutIcon");
    iconLabel->setPixmap(ProgramQIcon().pixmap(Icon::kSize, Icon::kSize));
    iconLabel->setAlignment(Qt::AlignTop);
    row->addWidget(iconLabel);
  }
  auto* textLabel = new QLabel(title + "\n\n" + text, &box);
  textLabel->setObjectName("AboutText");
  row->addWidget(textLabel, 1);
  outer->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  outer->addWidget(buttons);
  // Fixed only after the last widget is added, since the size hint covers just what the layout
  // holds by then.
  box.setFixedSize(box.sizeHint());
  box.exec();
}

}  // namespace varnelle
