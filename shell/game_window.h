#pragma once
// The main window: menus built from the menu tree, the board view as the
// client area, the one-second timer, and the Qt side of the platform
// interface. It holds no game truth: everything lives in the Game.

#include <QMainWindow>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "render/renderer.h"
#include "rules/game.h"
#include "shell/board_view.h"

class QAction;
class QMenu;
class QMenuBar;
class QVBoxLayout;

namespace varnelle {

class ExposeWatch;
class SoundPlayer;
class QtPlatform;

class GameWindow : public QMainWindow {
 public:
  // programDirectory holds the wave files and, when it can be written
  // there, the settings file (see install_layout.h); empty means the folder
  // of the running program.
  GameWindow(Edition edition, std::string commandLine, std::string programDirectory = {});
  ~GameWindow() override;

  // The load handler: starts the first game.
  void Start();

  Game& game() { return *game_; }
  Renderer& renderer() { return renderer_; }
  BoardView* boardView() { return view_; }
  QAction* action(MenuItem item) const;
  const std::vector<QMenuBar*>& menuRows() const { return menuRows_; }

  // The client area, the border around it (one scaled pixel) and the menu
  // rows above, in window units.
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }
  int menuHeight() const;
  int border() const;
  void setOuterWidth(int width);
  void setOuterHeight(int height);

  // Moves the window just enough to lie inside the screen's available area;
  // a window that lies inside keeps its place.
  void KeepOnScreen();
  void KeepTitleBarOnScreen();

  // Runs the command of a menu item, as a click on it does.
  void RunMenuCommand(MenuItem item);

  // Saves the settings unless this run has saved them at its end already.
  // Every end of the program comes here: the window's close, however it is
  // closed, the application's quit and SIGTERM.
  void SaveOnce();
  // The session manager's request to save, at a logout or a checkpoint:
  // returns whether the file holds the save, and tells a failure on
  // standard error. The session may go on (the desktop cancels the logout),
  // so a later close saves again.
  bool SaveForSession();
  // The session or the process is ending: nobody may be there to dismiss a
  // message box, so from now on a failure is told on standard error.
  void Ending();

  // The one-second timer Timer1, whose ticks run the game's tick.
  void SetTimerInterval(int milliseconds) { timer_.setInterval(milliseconds); }
  void SetTimerRunning(bool running);

  const KeyCursor& keyCursor() const { return cursor_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void FlowMenus(int width);
  bool OpenNeighbourMenu(QMenu* from, int step);
  void ApplyFixedSize();
  void Exposed();
  void PartExposed(const QRegion& part);
  // Shows the keyboard cursor where it stands (or hides it) and tells
  // screen readers what changed.
  void SyncCursor();
  BoardSpeech Describe() const;
  CellSpeech DescribeCell(int row, int column) const;

  const Edition edition_;
  const std::string commandLine_;
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<Game> game_;
  Renderer renderer_;
  std::unique_ptr<SoundPlayer> sound_;
  std::unique_ptr<ExposeWatch> exposeWatch_;
  BoardView* view_ = nullptr;
  QWidget* menuHolder_ = nullptr;
  QVBoxLayout* menuLayout_ = nullptr;
  QVBoxLayout* centralLayout_ = nullptr;
  std::vector<QMenu*> menus_;
  std::vector<int> menuWidths_;
  std::vector<QMenuBar*> menuRows_;
  std::map<MenuItem, QAction*> actions_;
  QTimer timer_;
  // Looks for the window manager's frame for a moment after each show.
  QTimer frameWatch_;
  int frameLooks_ = 0;
  int frameWaits_ = 0;
  KeyCursor cursor_;
  int clientWidth_ = 100;
  int clientHeight_ = 100;
  bool contentLost_ = false;
  bool saved_ = false;
  bool ending_ = false;
};

}  // namespace varnelle
