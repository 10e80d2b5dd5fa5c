// The yardstick for the game's start-up: a bare Qt main window with a menu
// bar of three menus and a client area the size of the beginner board's
// picture, started the way the game starts. The menu titles are Japanese,
// so the same font is loaded.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : {"ファイル(&F)", "表示(&V)", "ヘルプ(&H)"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
    menu->addAction(QStringLiteral("項目"));
  }
  auto* client = new QWidget(&window);
  client->setFixedSize(110, 143);
  window.setCentralWidget(client);
  window.show();
  return QApplication::exec();
}
