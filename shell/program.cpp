#include "shell/program.h"

#include <QApplication>
#include <QStringList>

#include "shell/game_window.h"

namespace varnelle {

namespace {
// The arguments after the program's name, joined by single spaces: the
// game's switches act only when they are the whole command line.
std::string CommandLineOf(const QStringList& arguments) {
  QStringList rest = arguments.mid(1);
  return rest.join(' ').toStdString();
}
}  // namespace

int RunProgram(Edition edition, int argc, char** argv) {
  // Whole device pixel ratios only, so the pixel art is scaled by whole
  // pixels and stays crisp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  GameWindow window(edition, CommandLineOf(QCoreApplication::arguments()));
  window.Start();
  return QApplication::exec();
}

}  // namespace varnelle
