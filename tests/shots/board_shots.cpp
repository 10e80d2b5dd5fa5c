// Writes pictures of the real game window, menus included, on a board laid
// out so that every number from 1 to 12 shows in both orientations, with
// flags, question marks, a lost game and a won game:
//
//   board_shots OUTPUT_DIR [PREFIX]
//
// writes PREFIX-edition-{a,b}-{1,2,3}x-{loss,win}.png, and the two dialogs
// as PREFIX-board-size-dialog.png and PREFIX-name-dialog.png. Runs on any Qt
// platform (offscreen will do).

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "input/pointer.h"
#include "render/frame.h"
#include "rules/geometry.h"
#include "rules/lifecycle.h"
#include "rules/play.h"
#include "shell/dialogs/board_size_dialog.h"
#include "shell/dialogs/name_dialog.h"
#include "shell/game_window.h"
#include "tests/support/board_picture.h"

namespace varnelle {
namespace {

constexpr int16_t kWidth = 35;
constexpr int16_t kHeight = 12;

struct Target {
  int16_t column, row, value;
};

// Numbers 1 to 6 in rows 1 (apex up) and 4 (apex down), 7 to 12 in rows 7
// and 10; six columns apart, so no two neighbourhoods share a cell.
std::vector<Target> Targets() {
  std::vector<Target> t;
  const int16_t rows[4] = {1, 4, 7, 10};
  for (int i = 0; i < 4; ++i)
    for (int16_t k = 0; k < 6; ++k)
      t.push_back(
          {static_cast<int16_t>(2 + 6 * k), rows[i], static_cast<int16_t>(k + 1 + 6 * (i / 2))});
  return t;
}

int16_t Cell(int column, int row) { return static_cast<int16_t>(column + row * kWidth); }

std::vector<std::string> Picture(const Game& g) {
  std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
  for (const Target& t : Targets()) {
    const int16_t cell = Cell(t.column, t.row);
    for (int d = 0; d < t.value; ++d) {
      const int16_t n = NeighbourOf(g.board, cell, static_cast<int16_t>(d));
      rows[RowOf(g.board, n)][ColumnOf(g.board, n)] = '*';
    }
  }
  return rows;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Save(GameWindow& w, const QString& path) {
  Settle();
  if (!w.grab().toImage().save(path, "PNG"))
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// lose: open the targets, mark a few cells, open a mine. Otherwise open
// every safe cell and win.
void Shoot(Edition edition, int scale, bool lose, const QString& path) {
  QTemporaryDir dir;  // a program folder without a settings file
  GameWindow w(edition, "", dir.path().toStdString());
  w.Start();
  w.show();
  Game& g = w.game();
  ChooseScale(g, w.renderer(), scale);
  SetBoardSize(g.board, kWidth, kHeight, 1);
  g.Difficulty = 4;  // a custom board keeps no best time
  NewGame(g);
  const std::vector<std::string> rows = Picture(g);
  testing::SetBoardFromPicture(g, std::vector<std::string_view>(rows.begin(), rows.end()));
  g.board.MineCount = static_cast<int16_t>(testing::MinesOn(g.board));
  g.MinesLeft = g.board.MineCount;
  const std::vector<Target> targets = Targets();
  auto neighbour = [&](const Target& t, int d) {
    return NeighbourOf(g.board, Cell(t.column, t.row), static_cast<int16_t>(d));
  };
  for (const Target& t : targets) {
    OpenCell(g, Cell(t.column, t.row));
    PointerRelease(g);
  }
  CycleMark(g, neighbour(targets[2], 0));                               // flag on a mine
  CycleMark(g, neighbour(targets[4], 11));                              // flag on a safe cell
  for (int i = 0; i < 2; ++i) CycleMark(g, neighbour(targets[8], 1));   // question on a mine
  for (int i = 0; i < 2; ++i) CycleMark(g, neighbour(targets[9], 10));  // question on a safe cell
  g.ElapsedTime = 41;
  TimerTick(g);
  if (lose) {
    OpenCell(g, neighbour(targets[23], 5));
  } else {
    for (int16_t c = 0; c < g.board.CellCount; ++c)
      if (!IsMined(g.board, c) && g.board.CellOpen[c] == CellOpen::Closed &&
          g.GameState == GameState::Playing)
        OpenCell(g, c);
  }
  PointerRelease(g);
  Save(w, path);
}

// Once the next modal dialog is up: prepare it, save its picture, close it.
void ShootModal(const QString& path, std::function<void(QWidget&)> prepare) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, path, prepare] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    prepare(*dialog);
    Settle();
    if (!dialog->grab().toImage().save(path, "PNG"))
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    dialog->close();
  });
  timer->start();
}

// The board-size dialog with the keyboard focus on the width bar, and the
// name box.
void ShootDialogs(const QString& out, const QString& prefix) {
  ShootModal(out + "/" + prefix + "board-size-dialog.png", [](QWidget& d) {
    if (auto* bar = d.findChild<QScrollBar*>("VScroll2")) bar->setFocus();
  });
  BoardSizeChoice choice{40, 16, 16};
  RunBoardSizeDialog(nullptr, choice, 8);
  ShootModal(out + "/" + prefix + "name-dialog.png", [](QWidget&) {});
  std::string name = "Pelbo";
  RunNameDialog(nullptr, name);
}

}  // namespace
}  // namespace varnelle

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: board_shots OUTPUT_DIR [PREFIX]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString prefix = argc > 2 ? QString::fromLocal8Bit(argv[2]) + "-" : QString();
  QDir().mkpath(out);
  for (auto [edition, letter] :
       {std::pair{varnelle::Edition::A, 'a'}, {varnelle::Edition::B, 'b'}}) {
    for (int scale = 1; scale <= 3; ++scale) {
      for (bool lose : {true, false}) {
        const QString name = QString("%1edition-%2-%3x-%4.png")
                                 .arg(prefix)
                                 .arg(QChar(letter))
                                 .arg(scale)
                                 .arg(lose ? "loss" : "win");
        varnelle::Shoot(edition, scale, lose, out + "/" + name);
      }
    }
  }
  varnelle::ShootDialogs(out, prefix);
  return 0;
}
