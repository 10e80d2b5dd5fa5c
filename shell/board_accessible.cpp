#include "shell/board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "shell/board_view.h"

namespace varnelle {

namespace {

const char kBoardName[] = "盤面";

BoardAnnouncer announcer = &QAccessible::updateAccessibility;

class CursorCellAccessible;

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(BoardView* view);
  ~BoardAccessible() override { QAccessible::deleteAccessibleInterface(cellId_); }

  BoardView* view() const { return static_cast<BoardView*>(widget()); }
  QAccessibleInterface* cell() const { return QAccessible::accessibleInterface(cellId_); }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? cell() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child == cell() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* c = cell();
    return c && c->rect().contains(x, y) ? c : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return view()->Speech().cursorShown ? cell() : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return QString::fromUtf8(kBoardName);
      case QAccessible::Description:
        return view()->Speech().status;
      default:
        return QAccessibleWidget::text(t);
    }
  }

 private:
  QAccessible::Id cellId_ = 0;
};

class CursorCellAccessible : public QAccessibleInterface {
 public:
  explicit CursorCellAccessible(BoardView* view) : view_(view) {}

  bool isValid() const override { return view_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board() ? board()->window() : nullptr; }
  QAccessibleInterface* parent() const override { return board(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!view_) return {};
    return t == QAccessible::Name ? view_->Speech().cell : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!view_) return {};
    const QRect box = view_->Speech().cellBox;
    return QRect(view_->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!view_) return s;
    const bool shown = view_->Speech().cursorShown;
    s.invisible = !shown;
    s.focusable = true;
    s.focused = shown && view_->hasFocus();
    return s;
  }

 private:
  QAccessibleInterface* board() const { return QAccessible::queryAccessibleInterface(view_); }
  BoardView* view_;
};

BoardAccessible::BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Client) {
  cellId_ = QAccessible::registerAccessibleInterface(new CursorCellAccessible(view));
}

QAccessibleInterface* BoardFactory(const QString& key, QObject* object) {
  if (key != QLatin1String("QWidget")) return nullptr;
  auto* view = dynamic_cast<BoardView*>(object);
  return view ? new BoardAccessible(view) : nullptr;
}

}  // namespace

BoardAnnouncer SetBoardAnnouncer(BoardAnnouncer a) {
  const BoardAnnouncer previous = announcer;
  announcer = a ? a : &QAccessible::updateAccessibility;
  return previous;
}

void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    return true;
  }();
  (void)installed;
}

void AnnounceBoardChange(BoardView* view, const BoardSpeech& before, const BoardSpeech& now) {
  auto* board = static_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(view));
  if (!board) return;
  QAccessibleInterface* cell = board->cell();
  const bool moved = now.cursorShown &&
                     (!before.cursorShown || now.row != before.row || now.column != before.column);
  if (moved) {
    QAccessibleEvent focus(cell, QAccessible::Focus);
    announcer(&focus);
  } else if (now.cursorShown && now.cell != before.cell) {
    QAccessibleEvent renamed(cell, QAccessible::NameChanged);
    announcer(&renamed);
  }
  if (now.cursorShown != before.cursorShown) {
    QAccessibleEvent shown(cell,
                           now.cursorShown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    announcer(&shown);
  }
  // The time changes every second: only mines and the end of a game are
  // worth a word unasked.
  if (now.mines != before.mines || now.gameState != before.gameState) {
    QAccessibleEvent described(view, QAccessible::DescriptionChanged);
    announcer(&described);
  }
}

}  // namespace varnelle
