#include "shell/game_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSessionManager>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

#include "desktop/window_fit.h"
#include "input/cell_look.h"
#include "input/pointer.h"
#include "render/frame.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "rules/menu_tree.h"
#include "settings/install_layout.h"
#include "settings/settings.h"
#include "shell/about_box.h"
#include "shell/check_item_accessible.h"
#include "shell/dialogs/window_places.h"
#include "shell/expose_watch.h"
#include "shell/qt_platform.h"
#include "shell/sound/sound_player.h"
#include "wiring/menu_command.h"
#include "wiring/wiring.h"

// The installed data folder relative to the programs' folder; the install
// rules set it to match where they put the two.
#ifndef VARNELLE_DATA_FROM_PROGRAM
#define VARNELLE_DATA_FROM_PROGRAM "../share/varnelle"
#endif

namespace varnelle {

namespace {

// Calls back when the application is asked to quit.
class QuitWatch : public QObject {
 public:
  QuitWatch(QObject* parent, std::function<void()> quitting)
      : QObject(parent), quitting_(std::move(quitting)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) quitting_();
    return false;
  }

 private:
  std::function<void()> quitting_;
};

}  // namespace

GameWindow::GameWindow(Edition edition, std::string commandLine, std::string programDirectory)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      edition_(edition),
      commandLine_(std::move(commandLine)) {
  setWindowIcon(ProgramQIcon());
  auto* central = new QWidget(this);
  centralLayout_ = new QVBoxLayout(central);
  centralLayout_->setContentsMargins(1, 1, 1, 1);
  centralLayout_->setSpacing(0);
  view_ = new BoardView(central);
  view_->setFixedSize(clientWidth_, clientHeight_);
  centralLayout_->addWidget(view_, 0, Qt::AlignLeft | Qt::AlignTop);
  setCentralWidget(central);

  menuHolder_ = new QWidget(this);
  menuLayout_ = new QVBoxLayout(menuHolder_);
  menuLayout_->setContentsMargins(0, 0, 0, 0);
  menuLayout_->setSpacing(0);
  setMenuWidget(menuHolder_);

  if (programDirectory.empty()) {
    programDirectory = QCoreApplication::applicationDirPath().toStdString();
  }
  const std::string dataDirectory = DataDirectory(programDirectory, VARNELLE_DATA_FROM_PROGRAM);
  sound_ = std::make_unique<SoundPlayer>(programDirectory, dataDirectory);
  platform_ = std::make_unique<QtPlatform>(*this, commandLine_, programDirectory, sound_.get());
  game_ = std::make_unique<Game>(*platform_, edition_);
  game_->settingsFile = ChooseSettingsLocation(
      {.programDirectory = programDirectory,
       .installed = IsInstalled(dataDirectory),
       .configHome = ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
       .configDirs = ConfigDirs(std::getenv("XDG_CONFIG_DIRS"))});
  // Each run starts the generator from fresh entropy; the clock's seconds
  // are mixed in before every draw.
  game_->rng = Rng((static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}());

  InstallCheckItemAccessibility();
  BuildMenus();
  // The board is drawn straight into the memory the view shows.
  renderer_.surface.UseStorage(
      [this](int w, int h) { return view_->Storage(w, h); },
      [this](const PixelRect& r) { view_->BeforeDrawing(QRect(r.x, r.y, r.w, r.h)); });
  // A full paint may go into other memory the view shows (a Wayland buffer).
  renderer_.surface.AllowMoves([this] { return view_->Pixels(); },
                               [this](int w, int h) { return view_->FreshStorage(w, h); });
  view_->finishDrawing = [this] { renderer_.surface.Draw(); };
  renderer_.surface.OnRowsDrawn([this](int bottom) { view_->RowsDrawn(bottom); });
  InstallGameHooks(*game_, renderer_);

  connect(&timer_, &QTimer::timeout, this, [this] {
    TimerTick(*game_);
    view_->SpeechMayHaveChanged();
  });
  view_->onPress = [this](Button b, Modifiers m, QPointF p) {
    PointerUsed(*game_, cursor_, p.x(), p.y());
    PointerPress(*game_, b, m, p.x(), p.y());
    SyncCursor();
  };
  view_->onRelease = [this] {
    PointerRelease(*game_);
    SyncCursor();
  };
  view_->onKey = [this](KeyCommand command) {
    RunKeyCommand(*game_, cursor_, command);
    SyncCursor();
  };
  view_->describe = [this] { return Describe(); };
  view_->describeCell = [this](int row, int column) { return DescribeCell(row, column); };
  connect(&frameWatch_, &QTimer::timeout, this, [this] {
    KeepTitleBarOnScreen();
    // The looks are counted from the moment the frame is known; a busy
    // window manager may take seconds to draw it, and without one there is
    // none to wait for.
    const bool framed = frameGeometry() != geometry();
    if (--frameWaits_ <= 0 || (framed && --frameLooks_ <= 0)) frameWatch_.stop();
  });
  view_->setFocus();
  // Only an X server asks a window to draw again what another window
  // covered; elsewhere the window system keeps what the window showed.
  // A kept picture is shown again as it is.
  if (TraitsOf(edition_).redrawsOnExpose) {
    exposeWatch_ = ExposeWatch::Create(view_, [this](const QRegion& part) { PartExposed(part); });
  }

  // A logout or a quit may end the program without closing the window.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
      // Qt reports a cancelled save as a failed one; the session manager
      // decides what becomes of the logout.
      if (!SaveForSession()) manager.cancel();
    });
    connect(app, &QCoreApplication::aboutToQuit, this, [this] {
      Ending();
      SaveOnce();
    });
    // The session manager ends the session by asking the application to
    // quit, which closes the window.
    app->installEventFilter(new QuitWatch(this, [this] { Ending(); }));
  }
}

GameWindow::~GameWindow() = default;

void GameWindow::Start() {
  NewGame(*game_);
  if (!TraitsOf(edition_).newGameShowsWindow) show();
  KeepOnScreen();
}

QAction* GameWindow::action(MenuItem item) const {
  auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

void GameWindow::BuildMenus() {
  for (const MenuDef& def : MenuTree(edition_)) {
    auto* menu = new QMenu(QString::fromUtf8(def.caption.data(), def.caption.size()), this);
    menu->setObjectName(QString::fromUtf8(def.name.data(), def.name.size()));
    for (const MenuEntry& entry : def.entries) {
      if (!entry.item) {
        menu->addSeparator()->setObjectName(
            QString::fromUtf8(entry.name.data(), entry.name.size()));
        continue;
      }
      QAction* a = menu->addAction(QString::fromUtf8(entry.caption.data(), entry.caption.size()));
      a->setObjectName(QString::fromUtf8(entry.name.data(), entry.name.size()));
      a->setCheckable(entry.checkable);
      if (!entry.shortcut.empty()) {
        a->setShortcut(
            QKeySequence(QString::fromUtf8(entry.shortcut.data(), entry.shortcut.size())));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // shortcuts work with the menus closed
      }
      const MenuItem item = *entry.item;
      actions_[item] = a;
      connect(a, &QAction::triggered, this, [this, a, item] {
        // Qt flips a checkable item before telling us; the command decides
        // what happens to the mark, so undo Qt's flip first.
        if (a->isCheckable()) a->setChecked(!a->isChecked());
        RunMenuCommand(item);
      });
    }
    menu->installEventFilter(this);
    menus_.push_back(menu);
  }
  FlowMenus(clientWidth_ + 2 * border());
}

// The menus may stand on several rows, each its own menu bar, and a bar's
// Left and Right only go round its own menus. In an open menu they go to
// the previous and next menu across the rows instead, wrapping around at
// the ends, as in one menu bar.
bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* menu = qobject_cast<QMenu*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (menu != nullptr && (key == Qt::Key_Left || key == Qt::Key_Right)) {
      const QAction* active = menu->activeAction();
      const bool opensSubmenu = key == Qt::Key_Right && active && active->menu();
      if (!opensSubmenu && OpenNeighbourMenu(menu, key == Qt::Key_Right ? 1 : -1)) return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool GameWindow::OpenNeighbourMenu(QMenu* from, int step) {
  const auto at = std::find(menus_.begin(), menus_.end(), from);
  if (at == menus_.end()) return false;
  const int n = static_cast<int>(menus_.size());
  QMenu* to = menus_[static_cast<size_t>(((at - menus_.begin()) + step + n) % n)];
  QMenuBar* row = nullptr;
  for (QMenuBar* bar : menuRows_) {
    if (bar->actions().contains(to->menuAction())) row = bar;
  }
  if (row == nullptr) return false;
  from->hide();
  row->setActiveAction(to->menuAction());
  // As a bar does when the keyboard moves to the next menu: its first item
  // is the active one.
  for (QAction* a : to->actions()) {
    if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
      to->setActiveAction(a);
      break;
    }
  }
  return true;
}

// A menu bar narrower than its menus would hide the rest behind a button;
// instead the menus flow onto further rows, each row its own bar, so every
// menu stays one click away.
void GameWindow::FlowMenus(int width) {
  if (menuWidths_.empty()) {
    for (QMenu* menu : menus_) {
      QMenuBar probe;
      probe.addMenu(menu);
      menuWidths_.push_back(probe.sizeHint().width());
      probe.clear();
    }
  }
  std::vector<std::vector<QMenu*>> rows(1);
  int used = 0;
  for (size_t i = 0; i < menus_.size(); ++i) {
    if (used > 0 && used + menuWidths_[i] > width) {
      rows.emplace_back();
      used = 0;
    }
    rows.back().push_back(menus_[i]);
    used += menuWidths_[i];
  }
  bool same = rows.size() == menuRows_.size();
  for (size_t r = 0; same && r < rows.size(); ++r) {
    same = menuRows_[r]->actions().size() == static_cast<qsizetype>(rows[r].size()) &&
           menuRows_[r]->actions().first() == rows[r].front()->menuAction();
  }
  if (same) return;
  for (QMenuBar* bar : menuRows_) {
    bar->clear();
    delete bar;
  }
  menuRows_.clear();
  for (const auto& row : rows) {
    auto* bar = new QMenuBar(menuHolder_);
    bar->setNativeMenuBar(false);
    for (QMenu* menu : row) bar->addMenu(menu);
    menuLayout_->addWidget(bar);
    menuRows_.push_back(bar);
  }
}

// One scaled pixel: the window's width formula leaves 2 pixels per scale
// beside the picture, so the client area is exactly the picture at every
// scale.
int GameWindow::border() const {
  return game_ ? std::max(1, static_cast<int>(game_->ViewScale)) : 1;
}

int GameWindow::menuHeight() const {
  int h = 0;
  for (const QMenuBar* bar : menuRows_) h += bar->sizeHint().height();
  return h;
}

void GameWindow::setOuterWidth(int width) {
  clientWidth_ = std::max(1, width - 2 * border());
  view_->setFixedWidth(clientWidth_);
  FlowMenus(width);
  ApplyFixedSize();
}

void GameWindow::setOuterHeight(int height) {
  clientHeight_ = std::max(1, height - menuHeight() - 2 * border());
  view_->setFixedHeight(clientHeight_);
  ApplyFixedSize();
}

void GameWindow::ApplyFixedSize() {
  const int b = border();
  centralLayout_->setContentsMargins(b, b, b, b);
  const int w = clientWidth_ + 2 * b;
  const int h = clientHeight_ + menuHeight() + 2 * b;
  menuHolder_->setFixedSize(w, menuHeight());
  setFixedSize(w, h);
}

void GameWindow::KeepOnScreen() {
  // Without window positions the compositor keeps the window on screen.
  if (!WindowSystemHasPositions()) return;
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  // Before the window is shown its frame is not known yet; the window
  // manager's frame, once there, is fitted by the show event.
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  const Position fitted = FitOnScreen({area.x(), area.y(), area.width(), area.height()},
                                      {frame.x(), frame.y(), frame.width(), frame.height()});
  if (QPoint(fitted.x, fitted.y) != pos()) move(fitted.x, fitted.y);
}

void GameWindow::RunMenuCommand(MenuItem item) {
  if (!RunMenuItem(*game_, renderer_, item)) {
    close();  // Exit: the close runs the save
    return;
  }
  // A new board or scale may have grown the window past the screen's edge.
  // The position is fitted once the command has set the final size, never
  // against a size on the way there.
  KeepOnScreen();
  SyncCursor();  // a new board or scale moves the cell's box
}

void GameWindow::SaveOnce() {
  if (saved_) return;
  saved_ = true;
  SaveSettings(*game_);
}

bool GameWindow::SaveForSession() {
  platform_->TellOnStandardError(true);
  const bool saved = SaveSettings(*game_);
  platform_->TellOnStandardError(ending_);
  return saved;
}

void GameWindow::Ending() {
  ending_ = true;
  platform_->TellOnStandardError(true);
}

void GameWindow::SetTimerRunning(bool running) {
  if (running) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void GameWindow::SyncCursor() {
  const Board& b = game_->board;
  if (cursor_.shown && b.CellCount > 0) {
    const int16_t cell = CursorCell(*game_, cursor_);
    const PixelRect box = CellBox(b, cell, game_->ViewScale, game_->LeftMargin, game_->TopMargin);
    view_->SetCursorOutline(BoardView::CursorOutline{QRect(box.x, box.y, box.w, box.h),
                                                     OrientationOf(b, cell) == 1,
                                                     static_cast<int>(game_->ViewScale)});
  } else {
    view_->SetCursorOutline(std::nullopt);
  }
  view_->SpeechMayHaveChanged();
}

BoardSpeech GameWindow::Describe() const {
  BoardSpeech s;
  const Game& g = *game_;
  s.status = QString::fromStdString(StatusAnnouncement(g));
  s.minesText = QString::fromStdString(MinesAnnouncement(g));
  s.ending = QString::fromUtf8(EndingWord(g).data(), static_cast<qsizetype>(EndingWord(g).size()));
  s.mines = g.MinesLeft;
  s.gameState = g.GameState;
  if (g.board.CellCount <= 0) return s;
  s.rows = g.board.BoardHeight;
  s.columns = g.board.BoardWidth;
  const int16_t cell = CursorCell(g, cursor_);
  s.cursorShown = cursor_.shown;
  s.row = RowOf(g.board, cell);
  s.column = ColumnOf(g.board, cell);
  s.cell = DescribeCell(s.row, s.column);
  return s;
}

CellSpeech GameWindow::DescribeCell(int row, int column) const {
  const Game& g = *game_;
  const auto cell = static_cast<int16_t>(column + row * g.board.BoardWidth);
  const std::optional<CellImage> look = ShownLook(g, renderer_.surface, renderer_.sheet, cell);
  const PixelRect box = CellBox(g.board, cell, g.ViewScale, g.LeftMargin, g.TopMargin);
  const std::string_view lookName = LookName(look);
  return {QString::fromStdString(CellAnnouncement(g, cell, look)),
          QString::fromUtf8(lookName.data(), static_cast<qsizetype>(lookName.size())),
          QRect(box.x, box.y, box.w, box.h)};
}

void GameWindow::closeEvent(QCloseEvent* event) {
  SaveOnce();
  event->accept();
}

// A window that redraws on expose (redrawsOnExpose) keeps no picture of its
// own: once it was hidden or minimised, what it showed counts as lost, and
// showing it again is the window system's repaint request.
void GameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    if (isMinimized()) {
      contentLost_ = true;
    } else if (contentLost_ && isVisible()) {
      Exposed();
    }
  }
  QMainWindow::changeEvent(event);
}

void GameWindow::hideEvent(QHideEvent* event) {
  contentLost_ = true;
  QMainWindow::hideEvent(event);
}

void GameWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  KeepOnScreen();
  frameLooks_ = 100;  // five seconds once framed
  frameWaits_ = 600;  // thirty seconds at most
  frameWatch_.start(50);
  if (contentLost_ && !isMinimized()) Exposed();
}

// The window manager tells the frame it drew only after the window is shown,
// and may then have put the title bar above the screen (a window taller
// than the screen, placed by its client area). Each move, the window
// manager's own included, and, for a moment after each show, the frame once
// it is known (its size arrives with no event of its own) bring a frame
// whose top lies above the screen back down, so the title bar and the menu
// bar stay on screen; a move the player makes anywhere else is left alone.
void GameWindow::KeepTitleBarOnScreen() {
  if (!WindowSystemHasPositions() || !isVisible()) return;
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  if (s == nullptr) return;
  const int top = s->availableGeometry().top();
  const QRect frame = frameGeometry();
  if (frame.top() < top) move(frame.left(), top);
}

void GameWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  KeepTitleBarOnScreen();
}

void GameWindow::Exposed() {
  contentLost_ = false;
  if (TraitsOf(edition_).redrawsOnExpose) WindowExposed(*game_, renderer_);
}

// Edition A: the window system shows part of the board again.
void GameWindow::PartExposed(const QRegion& part) {
  std::vector<PixelRect> rects;
  for (const QRect& r : part) rects.push_back({r.x(), r.y(), r.width(), r.height()});
  PartsExposed(*game_, renderer_, rects);
  // Painted before Qt shows the part, not at the next turn of the event loop.
  view_->update(part);
}

void GameWindow::mouseReleaseEvent(QMouseEvent* event) {
  // Presses on the board view are taken there; what reaches the window
  // itself is a click beside the board surface.
  if (event->button() == Qt::LeftButton) WindowClick(*game_);
  cursor_.shown = false;  // the pointer is in use
  SyncCursor();
  QMainWindow::mouseReleaseEvent(event);
}

}  // namespace varnelle
