/*
 * Presents the board view to screen readers as a table of cells and tells them when it changes. A
 * factory makes one table interface for a board view; the table makes cells on demand, keeps them
 * by id and drops them when the board's size changes. The interfaces hold no copy of the game's
 * state: answers come from the view's Speech, Cell and News at the moment of asking. Changes
 * travel the other way: the view compares two BoardSpeech moments, stores the words from
 * ChangeNews, then calls AnnounceBoardChange, which sends events through the announcer. The news
 * must be stored before that call, since the notification's text is read back from the view.
 */
#include "shell/board_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <vector>

#include "shell/board_view.h"

namespace varnelle {

namespace {

const char kBoardName[] = "盤面";

// Events from AnnounceBoardChange go through this pointer, so SetBoardAnnouncer can divert them.
// It is never null.
BoardAnnouncer announcer = &QAccessible::updateAccessibility;

class BoardAccessible;

// A leaf of the board's tree, with no object of its own: the board is its
// parent and its window.
class BoardPartAccessible : public QAccessibleInterface {
 public:
  explicit BoardPartAccessible(BoardView* view) : view_(view) {}
  QObject* object() const override { return nullptr; }
  // A leaf has no object to find a window by, so the board's is used.
  QWindow* window() const override { return board() ? board()->window() : nullptr; }
  QAccessibleInterface* parent() const override { return board(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  QAccessibleInterface* board() const { return QAccessible::queryAccessibleInterface(view_); }
  // Turns null by itself when the view is destroyed, so an interface that outlives the view can
  // still be asked; the overrides test it before use.
  QPointer<BoardView> view_;
};

// One triangle of the board. It keeps only its place: everything it says is
// asked of the view when a screen reader asks.
class CellAccessible : public BoardPartAccessible, public QAccessibleTableCellInterface {
 public:
  CellAccessible(BoardView* view, int row, int column)
      : BoardPartAccessible(view), row_(row), column_(column) {}

  // A cell made for a larger board stops being valid when the board shrinks: one at row 9 is
  // invalid once only 9 rows (0 to 8) are left.
  bool isValid() const override {
    if (!view_) return false;
    const BoardSpeech s = view_->Speech();
    return row_ < s.rows && column_ < s.columns;
  }
  QString text(QAccessible::Text t) const override {
    if (!view_) return {};
    if (t == QAccessible::Name) return view_->Cell(row_, column_).name;
    return {};
  }
  QRect rect() const override {
    if (!view_) return {};
    const QRect box = view_->Cell(row_, column_).box;
    // The box is in the view's coordinates and screen readers want screen ones; only the corner
    // needs mapping, as the size stays the same.
    return QRect(view_->mapToGlobal(box.topLeft()), box.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!view_) return s;
    s.focusable = true;
    // The cursor's cell counts as focused only while the view itself has the keyboard focus.
    s.focused = IsCursor() && view_->hasFocus();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: the caller gets a void* and reads it as the table cell base, which lies at
    // another address than the first base.
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  // The cell's place in the table.
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return board(); }

  int row() const { return row_; }
  int column() const { return column_; }

 private:
  // Uses view_ without testing it, so callers must do that first, as state() does.
  bool IsCursor() const {
    const BoardSpeech s = view_->Speech();
    return s.cursorShown && s.row == row_ && s.column == column_;
  }
  int row_, column_;
};

// What just changed under the cursor, as a notification: screen readers
// speak a notification as it shows, while they pass over a new description
// or name of a table cell they already focus.
class NewsAccessible : public BoardPartAccessible {
 public:
  using BoardPartAccessible::BoardPartAccessible;
  bool isValid() const override { return view_ != nullptr; }
  QString text(QAccessible::Text t) const override {
    return view_ && t == QAccessible::Name ? view_->News() : QString();
  }
  QRect rect() const override { return board() ? board()->rect() : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State s;
    // Visible just while there is news, so the state agrees with the ObjectShow event sent for it.
    s.invisible = !view_ || view_->News().isEmpty();
    return s;
  }
};

// The board: a table of the cells, made as a screen reader first asks for
// each and kept, so a cell is the same object every time it is asked for.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit BoardAccessible(BoardView* view) : QAccessibleWidget(view, QAccessible::Table) {
    // Registering hands the object to Qt's cache; the id is what is kept, and the destructor
    // deletes by it.
    newsId_ = QAccessible::registerAccessibleInterface(new NewsAccessible(view));
  }
  ~BoardAccessible() override {
    Forget();
    QAccessible::deleteAccessibleInterface(newsId_);
  }
  // Follows the cells, as the last child.
  QAccessibleInterface* news() const { return QAccessible::accessibleInterface(newsId_); }

  // The cast holds because BoardFactory makes this interface for a BoardView and nothing else.
  BoardView* view() const { return static_cast<BoardView*>(widget()); }

  // The cell's interface, made on first use; nullptr off the board.
  QAccessibleInterface* cell(int row, int column) const {
    const BoardSpeech s = view()->Speech();
    if (row < 0 || column < 0 || row >= s.rows || column >= s.columns) return nullptr;
    // Ids are placed by the column count, so another size makes the old places meaningless: all
    // cells are deleted and the list starts again with zeros. Cell pointers taken before this are
    // dead afterwards.
    if (s.rows != rows_ || s.columns != columns_) {
      Forget();
      rows_ = s.rows;
      columns_ = s.columns;
      ids_.assign(static_cast<size_t>(rows_) * columns_, 0);
    }
    // With 10 columns, row 2, column 3 is entry 2 * 10 + 3 = 23.
    QAccessible::Id& id = ids_[static_cast<size_t>(row) * columns_ + column];
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(new CellAccessible(view(), row, column));
    return QAccessible::accessibleInterface(id);
  }
  // Whether the cells made so far belong to another size of board.
  bool SizeChanged() const {
    // True only until the next call of cell(), which adopts the new size. An empty list gives
    // false: no cell was handed out that could be out of date.
    const BoardSpeech s = view()->Speech();
    return !ids_.empty() && (s.rows != rows_ || s.columns != columns_);
  }

  int childCount() const override {
    const BoardSpeech s = view()->Speech();
    return s.rows * s.columns;
  }
  QAccessibleInterface* child(int index) const override {
    const int columns = view()->Speech().columns;
    // The reverse of the row-by-row index: with 10 columns, 23 gives row 2, column 3. An empty
    // board would divide by zero, hence the test; an index past the end gives a row that cell()
    // refuses.
    return columns > 0 && index >= 0 ? cell(index / columns, index % columns) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The role test keeps the cast below valid: the notification has the same parent but is no
    // CellAccessible.
    if (child == nullptr || child->parent() != this || child->role() != QAccessible::Cell)
      return -1;
    const auto* c = static_cast<const CellAccessible*>(child);
    return c->row() * view()->Speech().columns + c->column();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const BoardSpeech s = view()->Speech();
    // The point comes in screen coordinates, the boxes are in the view's.
    const QPoint p = view()->mapFromGlobal(QPoint(x, y));
    for (int r = 0; r < s.rows; ++r) {
      for (int c = 0; c < s.columns; ++c) {
        if (view()->Cell(r, c).box.contains(p)) return cell(r, c);
      }
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const BoardSpeech s = view()->Speech();
    return s.cursorShown ? cell(s.row, s.column) : nullptr;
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
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The table: rows and columns as on the board; nothing is ever selected.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override { return cell(row, column); }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    // Counted from 1 for the listener: column 0 is "1列".
    return QString::number(column + 1) + QString::fromUtf8("列");
  }
  QString rowDescription(int row) const override {
    return QString::number(row + 1) + QString::fromUtf8("行");
  }
  int columnCount() const override { return view()->Speech().columns; }
  int rowCount() const override { return view()->Speech().rows; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  // Nothing to update: the counts are read from the view each time, and cell() notices a new size
  // itself.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // Const because cell() calls it, which is why the fields below are mutable.
  void Forget() const {
    for (QAccessible::Id id : ids_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    ids_.clear();
  }
  QAccessible::Id newsId_ = 0;
  mutable std::vector<QAccessible::Id> ids_;  // row by row, 0 where not made yet
  mutable int rows_ = 0, columns_ = 0;
};

QAccessibleInterface* BoardFactory(const QString& key, QObject* object) {
  // Qt tries an object's class name and then those of its base classes, so a board view is met
  // under "QWidget". Other widgets come by that name too; nullptr leaves them to Qt's own
  // interfaces.
  if (key != QLatin1String("QWidget")) return nullptr;
  auto* view = dynamic_cast<BoardView*>(object);
  return view ? new BoardAccessible(view) : nullptr;
}

}  // namespace

BoardAnnouncer SetBoardAnnouncer(BoardAnnouncer a) {
  const BoardAnnouncer previous = announcer;
  // Null brings back the default.
  announcer = a ? a : &QAccessible::updateAccessibility;
  return previous;
}

void InstallBoardAccessibility() {
  // The static's initialiser runs once, however many views call this from their constructors.
  static const bool installed = [] {
    QAccessible::installFactory(BoardFactory);
    return true;
  }();
  (void)installed;
}

QString ChangeNews(const BoardSpeech& before, const BoardSpeech& now) {
  if (before.rows == 0) return {};  // the first look at the board is no news
  QStringList words;
  // Looks are compared only for one and the same cell; after a move the difference would be
  // between two cells, not a change.
  const bool sameCell = before.cursorShown && now.cursorShown && before.row == now.row &&
                        before.column == now.column && before.rows == now.rows &&
                        before.columns == now.columns;
  if (sameCell && now.cell.look != before.cell.look) words << now.cell.look;
  if (now.mines != before.mines) words << now.minesText;
  // A new game changes the state too, but its ending is empty and adds no word.
  if (now.gameState != before.gameState && !now.ending.isEmpty()) words << now.ending;
  return words.join(QLatin1Char(' '));
}

void AnnounceBoardChange(BoardView* view, const BoardSpeech& before, const BoardSpeech& now) {
  auto* board = static_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(view));
  if (!board) return;
  // Must come before the call of cell() below, which would take over the new size and hide the
  // change.
  if (board->SizeChanged()) {
    QAccessibleTableModelChangeEvent reset(view, QAccessibleTableModelChangeEvent::ModelReset);
    announcer(&reset);
  }
  QAccessibleInterface* cell = now.cursorShown ? board->cell(now.row, now.column) : nullptr;
  // A cursor that has just appeared counts as moved, and so does a new column count, even at the
  // same row and column.
  const bool moved =
      now.cursorShown && (!before.cursorShown || now.row != before.row ||
                          now.column != before.column || now.columns != before.columns);
  if (moved) {
    // Built from the interface, as a cell has no object to name. A move sends this event and ends
    // here, without the name, news or description events.
    QAccessibleEvent focus(cell, QAccessible::Focus);
    announcer(&focus);
    return;
  }
  // The name contains the look, so opening or marking the cell under the cursor gets here.
  if (cell && now.cell.name != before.cell.name) {
    QAccessibleEvent renamed(cell, QAccessible::NameChanged);
    announcer(&renamed);
  }
  // The time changes every second: only the look, the mines and the end of
  // a game are worth a word unasked.
  if (!view->News().isEmpty()) {
    QAccessibleEvent shown(board->news(), QAccessible::ObjectShow);
    announcer(&shown);
  }
  // The status text is not compared, as it holds the time: a tick from 41 to 42 seconds alone
  // sends nothing.
  if (now.mines != before.mines || now.gameState != before.gameState) {
    QAccessibleEvent described(view, QAccessible::DescriptionChanged);
    announcer(&described);
  }
}

}  // namespace varnelle
