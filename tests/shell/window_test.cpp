#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>

#include "autopilot/autopilot.h"
#include "rules/lifecycle.h"
#include "rules/menu_tree.h"
#include "rules/options.h"
#include "rules/presets.h"
#include "shell/game_window.h"
#include "shell/program.h"
#include "tests/dialogs/modal.h"
#include "tests/support/case_names.h"

namespace varnelle {
namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

struct WindowFixture : ::testing::TestWithParam<Edition> {
  QTemporaryDir dir;  // a program folder without a settings file
  std::unique_ptr<GameWindow> window;
  void SetUp() override {
    window = std::make_unique<GameWindow>(GetParam(), "", dir.path().toStdString());
    window->Start();
  }
  bool Checked(MenuItem item) { return window->action(item)->isChecked(); }
};

// What each edition's menus must show, in order: name, caption ("-" for a
// separator), shortcut, and whether the item carries a check mark.
struct ShownEntry {
  std::string_view name;
  std::string_view caption;
  std::string_view shortcut;
  bool checkable;
};
struct ShownMenu {
  std::string_view title;
  std::vector<ShownEntry> entries;
};

// clang-format off
// Both editions' Game menus start and end alike; between them sit the sound
// and the refresh option, in each edition's order.
const std::vector<ShownEntry> kGameStart = {
    {"Menu_Game_New", "スタート(&N)", "F2", false},
    {"Menu_Game_Sep1", "-", "", false},
    {"Menu_Game_Begin", "初級(&B)", "", true},
    {"Menu_Game_Imme", "中級(&I)", "", true},
    {"Menu_Game_Expert", "上級(&E)", "", true},
    {"Menu_Game_Change", "盤面の変更(&C)...", "", true},
    {"Menu_Game_Sep2", "-", "", false},
    {"Menu_Game_High", "ハイスコア(&T)...", "", false},
    {"Menu_Game_Sep3", "-", "", false},
    {"Menu_Game_BombVisi", "爆弾の非表示(&V)", "", true},
    {"Menu_Game_Sep4", "-", "", false}};
const std::vector<ShownEntry> kGameEnd = {
    {"Menu_Game_Sep6", "-", "", false},
    {"Menu_Game_CTRLLOCK", "CTRLキーロック(&L)", "", true},
    {"Menu_Game_Sep7", "-", "", false},
    {"Menu_Game_Exit", "Varnelleの終了(&X)", "", false}};
const ShownMenu kTimesMenu = {"倍率(&T)", {
    {"Menu_Times_Mono", "等倍(&M)", "", true},
    {"Menu_Times_Di", "２倍(&D)", "", true},
    {"Menu_Times_Tri", "３倍(&T)", "", true}}};

std::vector<ShownEntry> GameMenu(const std::vector<ShownEntry>& middle) {
  std::vector<ShownEntry> all = kGameStart;
  all.insert(all.end(), middle.begin(), middle.end());
  all.insert(all.end(), kGameEnd.begin(), kGameEnd.end());
  return all;
}

const std::vector<ShownMenu> kMenusA = {
    {"ゲーム(&G)", GameMenu({
        {"Menu_Game_Sound", "音を鳴らす(&S)", "", true},
        {"Menu_Game_Sep5", "-", "", false},
        {"Menu_Game_AutoRef", "画面の自動ﾘﾌﾚｯｼｭ(&R)", "", true}})},
    kTimesMenu,
    {"ヘルプ(&H)", {
        {"Menu_Help_AutoPilot", "自動操縦(&P)", "F4", false},
        {"Menu_Help_Sep1", "-", "", false},
        {"Menu_Help_ManRef", "画面の手動ﾘﾌﾚｯｼｭ(&R)", "F5", false},
        {"Menu_Help_Sep2", "-", "", false},
        {"Menu_Help_About", "バージョン情報(&A)...", "", false}}},
};

const std::vector<ShownMenu> kMenusB = {
    {"ゲーム(&G)", GameMenu({
        {"Menu_Game_AllOpen", "一気に開く(&O)", "", true},
        {"Menu_Game_Sep5", "-", "", false},
        {"Menu_Game_Sound", "音を鳴らす(&S)", "", true}})},
    kTimesMenu,
    {"ヘルプ(&H)", {
        {"Menu_Help_AutoPilot", "自動操縦(&P)", "F4", false},
        {"Menu_Help_Sep1", "-", "", false},
        {"Menu_Help_About", "バージョン情報(&A)...", "", false}}},
};
// clang-format on

// The menus on screen, read back from the real menu bars, are the table's,
// item for item.
TEST_P(WindowFixture, MenusShowTheTableExactly) {
  const std::vector<ShownMenu>& table = GetParam() == Edition::A ? kMenusA : kMenusB;
  std::vector<QMenu*> menus;
  for (QMenuBar* bar : window->menuRows()) {
    for (QAction* a : bar->actions()) menus.push_back(a->menu());
  }
  // As std::string, which a failure prints readably.
  const auto text = [](const QString& q) { return q.toStdString(); };
  ASSERT_EQ(menus.size(), table.size());
  for (size_t m = 0; m < table.size(); ++m) {
    EXPECT_EQ(text(menus[m]->title()), table[m].title);
    const auto actions = menus[m]->actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(table[m].entries.size())) << m;
    for (size_t i = 0; i < table[m].entries.size(); ++i) {
      const ShownEntry& e = table[m].entries[i];
      QAction* a = actions[static_cast<qsizetype>(i)];
      EXPECT_EQ(text(a->objectName()), e.name) << "place " << i << " of menu " << m;
      if (e.caption == "-") {
        EXPECT_TRUE(a->isSeparator()) << e.name;
      } else {
        EXPECT_FALSE(a->isSeparator()) << e.name;
        EXPECT_EQ(text(a->text()), e.caption) << e.name;
        EXPECT_EQ(text(a->shortcut().toString()), e.shortcut) << e.name;
        EXPECT_EQ(a->isCheckable(), e.checkable) << e.name;
      }
    }
  }
}

// Screen readers hear a check item's state both ways: Qt's bridge passes on
// "checked" only, so an unchecked item is described as "not checked".
TEST_P(WindowFixture, CheckItemsTellScreenReadersEitherState) {
  QAction* hide = window->action(MenuItem::Menu_Game_BombVisi);
  QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hide);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->role(), QAccessible::MenuItem);
  EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8("爆弾の非表示(V)"));
  EXPECT_TRUE(item->state().checkable);
  EXPECT_FALSE(item->state().checked);
  EXPECT_EQ(item->text(QAccessible::Description), "not checked");
  QAccessibleInterface* menu = item->parent();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->child(menu->indexOfChild(item)), item) << "found where its menu holds it";

  item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(hide->isChecked()) << "pressing it toggles it, as a click does";
  EXPECT_TRUE(item->state().checked);
  EXPECT_EQ(item->text(QAccessible::Description), QString());

  QAccessibleInterface* start = menu->child(0);  // Qt's own item, for "スタート(&N)"
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(QAccessible::Description), QString()) << "not a check item";
  EXPECT_EQ(start->text(QAccessible::Accelerator), "F2");
}

TEST_P(WindowFixture, FirstStartChecksBeginnerAndSingleScaleOnly) {
  for (const auto& menu : MenuTree(GetParam())) {
    for (const auto& e : menu.entries) {
      if (!e.item || !e.checkable) continue;
      const bool expected =
          *e.item == MenuItem::Menu_Game_Begin || *e.item == MenuItem::Menu_Times_Mono;
      EXPECT_EQ(Checked(*e.item), expected) << e.name;
    }
  }
}

TEST_P(WindowFixture, ToggleItemsFlipTheirMarkAndNothingElse) {
  const Board before = window->game().board;
  for (MenuItem item :
       {MenuItem::Menu_Game_BombVisi, MenuItem::Menu_Game_Sound, MenuItem::Menu_Game_CTRLLOCK}) {
    window->action(item)->trigger();
    EXPECT_TRUE(Checked(item));
    window->action(item)->trigger();
    EXPECT_FALSE(Checked(item));
  }
  EXPECT_EQ(window->game().board.CellValue, before.CellValue);
}

TEST_P(WindowFixture, PresetsChooseTheBoardOnlyWhenNotChosenAlready) {
  Game& g = window->game();
  const auto cells = g.board.CellValue;
  window->action(MenuItem::Menu_Game_Begin)->trigger();  // checked already
  EXPECT_TRUE(Checked(MenuItem::Menu_Game_Begin));
  EXPECT_EQ(g.board.CellValue, cells);

  window->action(MenuItem::Menu_Game_Expert)->trigger();
  EXPECT_EQ(g.board.BoardWidth, 30);
  EXPECT_EQ(g.board.BoardHeight, 16);
  EXPECT_EQ(g.board.MineCount, 66);
  EXPECT_EQ(g.Difficulty, 3);
  EXPECT_TRUE(Checked(MenuItem::Menu_Game_Expert));
  EXPECT_FALSE(Checked(MenuItem::Menu_Game_Begin));
  EXPECT_EQ(window->clientWidth(), 330);
  EXPECT_EQ(window->clientHeight(), 231);
}

TEST_P(WindowFixture, FromACustomBoardBeginStartsTheBeginnerBoard) {
  Game& g = window->game();
  window->action(MenuItem::Menu_Game_Begin)->setChecked(false);
  window->action(MenuItem::Menu_Game_Change)->setChecked(true);
  SetBoardSize(g.board, 20, 10, 30);
  g.Difficulty = 4;
  window->action(MenuItem::Menu_Game_Begin)->trigger();
  EXPECT_EQ(g.board.BoardWidth, 8);
  EXPECT_EQ(g.board.MineCount, 7);
  EXPECT_EQ(g.Difficulty, 1);
  for (MenuItem item : kBoardChoiceItems) {
    EXPECT_EQ(Checked(item), item == MenuItem::Menu_Game_Begin);
  }
}

TEST_P(WindowFixture, ClientAreaIsExactlyThePicture) {
  EXPECT_EQ(window->clientWidth(), 110);
  EXPECT_EQ(window->clientHeight(), 143);
  EXPECT_EQ(window->boardView()->width(), 110);
  EXPECT_EQ(window->boardView()->height(), 143);
  // Narrower than the three menus: they flow onto more rows, none hidden.
  EXPECT_GE(window->menuRows().size(), 2u);
}

TEST_P(WindowFixture, ClientAreaStaysThePictureAtEveryScale) {
  const std::pair<MenuItem, int> scales[] = {
      {MenuItem::Menu_Times_Di, 2}, {MenuItem::Menu_Times_Tri, 3}, {MenuItem::Menu_Times_Mono, 1}};
  for (const auto& [item, scale] : scales) {
    window->action(item)->trigger();
    EXPECT_EQ(window->clientWidth(), 110 * scale);
    EXPECT_EQ(window->clientHeight(), 143 * scale);
    EXPECT_EQ(window->width(), 112 * scale);
    EXPECT_EQ(window->boardView()->width(), 110 * scale);
    EXPECT_EQ(window->boardView()->height(), 143 * scale);
  }
}

TEST_P(WindowFixture, ShortcutsReachTheirCommands) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  window->activateWindow();
  Game& g = window->game();
  g.board.CellOpen[0] = CellOpen::Opened;
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_EQ(g.board.CellOpen[0], CellOpen::Closed);  // a new game
  const int16_t before = g.ElapsedTime;
  QTest::keyClick(window.get(), Qt::Key_F4);
  EXPECT_EQ(g.ElapsedTime, before + 1000);  // the auto-pilot's penalty
}

// Replacements of the settings file in the window's folder while `act` runs.
int SavesDuring(const QString& dir, const std::function<void()>& act) {
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  EXPECT_GE(watch, 0);
  EXPECT_GE(::inotify_add_watch(watch, dir.toUtf8().constData(), IN_MOVED_TO), 0);
  act();
  int saves = 0;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (char* e = buffer; e < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(e);
      saves += std::string(event->name) == "Ostrel.INI";
      e += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  return saves;
}

TEST_P(WindowFixture, ClosingSavesOnce) {
  EXPECT_EQ(SavesDuring(dir.path(),
                        [&] {
                          window->close();
                          window->close();
                        }),
            1);
}

// A logout the desktop cancels after the session's save: the game goes on,
// and the player's later close saves what changed since.
TEST_P(WindowFixture, AfterTheSessionsSaveALaterCloseSavesAgain) {
  EXPECT_EQ(SavesDuring(dir.path(), [&] { EXPECT_TRUE(window->SaveForSession()); }), 1);
  ToggleOption(window->game(), MenuItem::Menu_Game_Sound);
  EXPECT_EQ(SavesDuring(dir.path(),
                        [&] {
                          window->close();
                          window->close();
                        }),
            1);
  QFile file(dir.filePath("Ostrel.INI"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Sound=3")) << "the close saved the new option";
}

// Makes every save fail, whoever runs the test (root too): the settings
// file's folder is a regular file.
void SavesCannotWrite(GameWindow& window, const QTemporaryDir& dir) {
  QFile blocker(dir.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  window.game().settingsFile.write = dir.filePath("blocker/Ostrel.INI").toStdString();
  window.game().settingsFile.makeFolder = false;
}

// Message boxes shown while `act` runs; each is dismissed at once.
int BoxesDuring(const std::function<void()>& act) {
  int boxes = 0;
  QTimer timer;
  timer.setInterval(1);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++boxes;
      box->close();
    }
  });
  timer.start();
  act();
  timer.stop();
  return boxes;
}

int Occurrences(const std::string& text, std::string_view part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// While the session or the process ends nobody may be there to dismiss a
// box: a failed save says so once on standard error, shows no box, and the
// session manager learns of the failure. A close by the player shows the
// boxes.
struct FailedSaveCase {
  const char* name;
  std::function<void(GameWindow&)> end;  // ends the session or the process
  bool sessionGoesOn;                    // the player closes the window afterwards
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) { *os << c.name; }

const FailedSaveCase kFailedSaves[] = {
    {"SessionSave", [](GameWindow& w) { EXPECT_FALSE(w.SaveForSession()); }, true},
    // The session manager ends the session by asking the application to quit.
    {"SessionEnd",
     [](GameWindow& w) {
       QEvent quit(QEvent::Quit);
       QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
       EXPECT_FALSE(w.isVisible()) << "the quit closed the window";
     },
     false},
    {"Termination",
     [](GameWindow& w) {
       SaveOnTermination(w);
       ::raise(SIGTERM);
       for (int i = 0; i < 100; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
     },
     false},
};

struct FailedSaveAtTheEnd : ::testing::TestWithParam<std::tuple<FailedSaveCase, Edition>> {};

TEST_P(FailedSaveAtTheEnd, IsToldOnStandardErrorWithNoBoxWhileTheSessionOrTheProgramEnds) {
  const auto& [c, edition] = GetParam();
  QTemporaryDir dir;
  GameWindow window(edition, "", dir.path().toStdString());
  window.Start();
  SavesCannotWrite(window, dir);
  ::testing::internal::CaptureStderr();
  const int boxes = BoxesDuring([&] { c.end(window); });
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(Occurrences(told, "Error While writing profile string."), 1) << told;
  if (c.sessionGoesOn) {
    EXPECT_GT(BoxesDuring([&] { window.close(); }), 0) << "the player's close";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, FailedSaveAtTheEnd,
                         ::testing::Combine(::testing::ValuesIn(kFailedSaves),
                                            ::testing::Values(Edition::A, Edition::B)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Edition::A ? "A" : "B");
                         });

TEST_P(WindowFixture, TerminationSignalSavesOnce) {
  SaveOnTermination(*window);
  const int saves = SavesDuring(dir.path(), [&] {
    ::raise(SIGTERM);
    for (int i = 0; i < 200 && !QFileInfo::exists(dir.filePath("Ostrel.INI")); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    window->close();
  });
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("Ostrel.INI")));
}

// The best times are lined up with spaces: every half-width character of
// the box's font is as wide as a blank, every full-width one twice that.
TEST_P(WindowFixture, BestTimesShowInAFontWhoseColumnsLineUp) {
  QString shown;
  QFont font;
  testing::WhenModal([&](QWidget& box) {
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_label")) {
      shown = label->text();
      font = label->font();
    }
    box.close();
  });
  window->RunMenuCommand(MenuItem::Menu_Game_High);
  ASSERT_TRUE(shown.contains(QString::fromUtf8("初級"))) << shown.toStdString();
  const QFontMetrics metrics(font);
  const int blank = metrics.horizontalAdvance(' ');
  for (const char* half : {"0", "1", "9", "A", "m", "W", "i"}) {
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(half)), blank) << half;
  }
  for (const char* full : {"初", "級", "秒", "名"}) {
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(full)), 2 * blank) << full;
  }
}

// The menus in their order across all rows, as one menu bar holds them.
std::vector<QMenu*> MenusInOrder(const GameWindow& w) {
  std::vector<QMenu*> menus;
  for (QMenuBar* bar : w.menuRows())
    for (QAction* a : bar->actions()) menus.push_back(a->menu());
  return menus;
}

QMenuBar* RowOf(const GameWindow& w, const QMenu* menu) {
  for (QMenuBar* bar : w.menuRows())
    if (bar->actions().contains(menu->menuAction())) return bar;
  return nullptr;
}

void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// On the narrow beginner board the menus flow onto several rows; Left and
// Right in an open menu still go to the previous and next menu, wrapping
// around at the ends as in one menu bar.
TEST_P(WindowFixture, LeftAndRightInAnOpenMenuCrossTheRows) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const std::vector<QMenu*> menus = MenusInOrder(*window);
  ASSERT_GE(window->menuRows().size(), 2u);
  const int n = static_cast<int>(menus.size());
  for (int i = 0; i < n; ++i) {
    for (auto [key, step] : {std::pair{Qt::Key_Right, 1}, {Qt::Key_Left, n - 1}}) {
      SCOPED_TRACE(menus[i]->objectName().toStdString() + (step == 1 ? " Right" : " Left"));
      RowOf(*window, menus[i])->setActiveAction(menus[i]->menuAction());
      ASSERT_EQ(QApplication::activePopupWidget(), menus[i]);
      QTest::keyClick(menus[i], key);
      QMenu* next = menus[(i + step) % n];
      EXPECT_EQ(QApplication::activePopupWidget(), next);
      EXPECT_TRUE(next->isVisible());
      EXPECT_FALSE(menus[i]->isVisible());
      CloseMenus();
    }
  }
}

// Alt with a menu's access key opens that menu, whichever row it is on.
TEST_P(WindowFixture, AltAndTheAccessKeyOpenEveryMenu) {
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  for (QMenu* menu : MenusInOrder(*window)) {
    const QString title = menu->title();
    const int amp = title.indexOf('&');
    ASSERT_GE(amp, 0) << title.toStdString();
    const QChar key = title.at(amp + 1);
    QTest::keyClick(window.get(), key.toLatin1(), Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menu) << title.toStdString();
    CloseMenus();
  }
}

// A program folder whose settings file places the window and picks a board.
struct PlacedWindow {
  QTemporaryDir dir;
  std::unique_ptr<GameWindow> window;
  PlacedWindow(Edition edition, const char* settings) {
    QFile file(dir.filePath("Ostrel.INI"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings);
    file.close();
    window = std::make_unique<GameWindow>(edition, "", dir.path().toStdString());
    window->Start();
    window->show();
  }
  QRect Available() const { return window->screen()->availableGeometry(); }
  bool Inside() const { return Available().contains(window->frameGeometry()); }
  QString Saved() {
    window->close();
    QFile file(dir.filePath("Ostrel.INI"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
  }
};

TEST_P(WindowFixture, PlaceFromTheSettingsIsKeptWhenTheWindowFits) {
  PlacedWindow placed(GetParam(), "[Ostrel]\r\nDifficulty=3\r\nXpos=100\r\nYpos=50\r\n");
  // The offscreen platform adds a frame of its own around the window once
  // shown and keeps the window's inside where it was.
  const GameWindow& w = *placed.window;
  EXPECT_TRUE(w.pos() == QPoint(100, 50) || w.geometry().topLeft() == QPoint(100, 50))
      << w.pos().x() << "," << w.pos().y();
}

// The stored place would put the expert board past the screen's right and
// bottom edges: the window moves just enough, also when the scale grows it,
// and the saved place is where the window really is.
TEST_P(WindowFixture, WindowMovesJustEnoughToStayOnTheScreen) {
  PlacedWindow placed(GetParam(), "[Ostrel]\r\nDifficulty=3\r\nXpos=700\r\nYpos=700\r\n");
  GameWindow& w = *placed.window;
  const QRect screen = placed.Available();
  ASSERT_LT(w.frameGeometry().width(), screen.width());
  EXPECT_TRUE(placed.Inside()) << w.frameGeometry().x() << "," << w.frameGeometry().y();
  EXPECT_EQ(w.frameGeometry().right(), screen.right());
  EXPECT_EQ(w.frameGeometry().bottom(), screen.bottom());

  w.RunMenuCommand(MenuItem::Menu_Times_Di);  // twice as large
  if (w.frameGeometry().width() <= screen.width()) {
    EXPECT_EQ(w.frameGeometry().right(), screen.right());
  } else {
    EXPECT_EQ(w.frameGeometry().left(), screen.left());
  }
  if (w.frameGeometry().height() <= screen.height()) {
    EXPECT_EQ(w.frameGeometry().bottom(), screen.bottom());
  } else {
    EXPECT_EQ(w.frameGeometry().top(), screen.top());
  }
  const QPoint where = w.pos();
  const QString saved = placed.Saved();
  EXPECT_TRUE(saved.contains(QString("Xpos=%1\r\n").arg(where.x()))) << saved.toStdString();
  EXPECT_TRUE(saved.contains(QString("Ypos=%1\r\n").arg(where.y()))) << saved.toStdString();
}

// Without a stored place the window is centred for its first size and then
// grows with the board; a window larger than the screen starts at the top
// left of the screen's available area.
TEST_P(WindowFixture, CentredBigBoardStartsAtTheTopLeftWhenLargerThanTheScreen) {
  PlacedWindow placed(GetParam(), "[Ostrel]\r\nDifficulty=4\r\nWidth=50\r\nHeight=50\r\nNX=2\r\n");
  GameWindow& w = *placed.window;
  EXPECT_EQ(w.game().board.BoardWidth, 50);
  ASSERT_GT(w.frameGeometry().width(), placed.Available().width());
  EXPECT_EQ(w.frameGeometry().topLeft(), placed.Available().topLeft());
}

// The real program start beside a settings file: the board comes from the
// file, the picture is drawn, the auto-pilot runs on its corner table, and no
// hook is left doing nothing. A wiring step left out of the window fails here.
TEST_P(WindowFixture, StartBesideASettingsFileRunsEverySubsystem) {
  QFile file(dir.filePath("Ostrel.INI"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Ostrel]\r\nHeight=9\r\nWidth=12\r\nMines=10\r\nDifficulty=4\r\n");
  file.close();
  GameWindow started(GetParam(), "", dir.path().toStdString());
  started.Start();
  Game& g = started.game();

  EXPECT_EQ(UnwiredHooks(g.hooks), std::vector<std::string_view>{});
  EXPECT_EQ(g.board.BoardWidth, 12);
  EXPECT_EQ(g.board.BoardHeight, 9);
  EXPECT_EQ(g.board.MineCount, 10);
  EXPECT_TRUE(started.action(MenuItem::Menu_Game_Change)->isChecked());
  EXPECT_NE(g.CornerTable[1][0], g.CornerTable[0][0]);  // filled at the first start

  const Surface& picture = started.renderer().surface;
  ASSERT_EQ(picture.Width(), PictureWidth(g));
  ASSERT_EQ(picture.Height(), PictureHeight(g));
  EXPECT_NE(picture.At(1, 1), 0u) << "the frame is drawn";

  started.RunMenuCommand(MenuItem::Menu_Help_AutoPilot);  // nothing to play yet
  QApplication::processEvents();                          // the caption reaches the window
  EXPECT_EQ(started.windowTitle(), Q(kAutoPilotCaptions[2]));
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowFixture, ::testing::Values(Edition::A, Edition::B),
                         testing::EditionName());

}  // namespace
}  // namespace varnelle
