#pragma once
// Our own small about box: the title text, a further text and, when the
// program's file was found, the program's icon.

#include <QIcon>
#include <QString>

class QWidget;

namespace varnelle {

// The program's icon, drawn from the built-in art.
QIcon ProgramQIcon();

// Modal, owned by `owner`; returns when the player closes it.
void ShowAboutDialog(QWidget* owner, const QString& title, const QString& text, bool withIcon);

}  // namespace varnelle
