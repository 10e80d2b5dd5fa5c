/*
 * Gives Qt's accessibility layer an interface for a checkable action that sits in a menu. Qt calls
 * the factory with an object and its class name, and the factory answers with an interface or
 * nullptr. The interface stores no text or state of its own: each query reads the action and the
 * menu found for it at that moment, so toggling or moving the action needs no update here. Once
 * the action is gone or in no menu, the interface reports itself invalid.
 */
#include "shell/check_item_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace varnelle {

namespace {

const char kNotChecked[] = "not checked";

// The menu that shows the action, or nullptr.
QMenu* MenuOf(QAction* action) {
  // An action may also belong to toolbars or other widgets, so those are passed over; with several
  // menus, the first in the list supplies the parent, window and rectangle.
  for (QObject* o : action->associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
  }
  return nullptr;
}

class CheckItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit CheckItemAccessible(QAction* action) : action_(action) {}

  bool isValid() const override { return action_ && MenuOf(action_) != nullptr; }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QMenu* menu = Menu();
    return menu ? menu->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    QMenu* menu = Menu();
    return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    switch (t) {
      case QAccessible::Name: {
        // The caption without its access-key marker, as Qt names menu items.
        QString name = action_->text();
        for (qsizetype i = 0; i < name.size(); ++i) {
          // The step after a removal skips the character that moved into place, so a doubled
          // marker keeps one: "A&&B" becomes "A&B", while "&Sound" becomes "Sound".
          if (name[i] == QLatin1Char('&')) name.remove(i, 1);
        }
        return name;
      }
      case QAccessible::Description:
        // Said after the name, where a checked item's state is said.
        return action_->isChecked() ? QString() : QString::fromLatin1(kNotChecked);
      case QAccessible::Accelerator:
        return action_->shortcut().toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QMenu* menu = Menu();
    if (!menu) return {};
    const QRect r = menu->actionGeometry(action_);
    return QRect(menu->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    QMenu* menu = Menu();
    if (!action_ || !menu) {
      s.invalid = true;
      return s;
    }
    s.invisible = !menu->isVisible() || !action_->isVisible();
    s.disabled = !action_->isEnabled();
    s.focusable = true;
    s.focused = menu->activeAction() == action_;
    s.selectable = true;
    s.selected = s.focused;
    s.checkable = true;
    s.checked = action_->isChecked();
    return s;
  }
  // The cast matters: the action interface is the second base, so its address differs from that of
  // this object, and a void pointer could not correct it later.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // Pressing the item toggles it, as a click does.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (action_ && name == pressAction()) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QMenu* Menu() const { return action_ ? MenuOf(action_) : nullptr; }
  // Not owned; becomes null when the action is destroyed, which the methods test because a screen
  // reader's bridge may still hold the interface.
  QPointer<QAction> action_;
};

QAccessibleInterface* CheckItemFactory(const QString& key, QObject* object) {
  if (key != QLatin1String("QAction")) return nullptr;
  auto* action = qobject_cast<QAction*>(object);
  // Separators and items that open a submenu are refused even when checkable; nullptr leaves the
  // object to Qt's other factories.
  if (!action || !action->isCheckable() || action->isSeparator() || action->menu() ||
      !MenuOf(action)) {
    return nullptr;
  }
  return new CheckItemAccessible(action);
}

}  // namespace

void InstallCheckItemAccessibility() {
  // A static's initialiser runs once, so repeated calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(CheckItemFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace varnelle
