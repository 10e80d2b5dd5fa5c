#include "shell/program.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <string_view>

#include "rules/edition.h"
#include "shell/game_window.h"

namespace varnelle {

namespace {

// The signal handler may only write a byte; the event loop does the rest.
int terminationFds[2] = {-1, -1};

void OnTermination(int) {
  const char byte = 1;
  (void)!::write(terminationFds[0], &byte, 1);
}

}  // namespace

std::string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

void SaveOnTermination(GameWindow& window) {
  if (terminationFds[0] < 0 &&
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationFds) != 0) {
    return;
  }
  auto* notifier = new QSocketNotifier(terminationFds[1], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    (void)!::read(terminationFds[1], &byte, 1);
    window.Ending();
    window.SaveOnce();
    QCoreApplication::exit(0);  // also ends a modal dialog's loop
  });
  struct sigaction action {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
}

int RunProgram(Edition edition, int argc, char** argv) {
  const std::string commandLine = CommandLineOf(argc, argv);
  // Whole device pixel ratios only, so the pixel art is scaled by whole
  // pixels and stays crisp.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  // The desktop entry is named after the program: on Wayland this is the
  // window's app id, by which the dock shows our icon and groups the window.
  const std::string_view entry = TraitsOf(edition).programFile;
  QGuiApplication::setDesktopFileName(QString::fromUtf8(entry.data(), entry.size()));
  GameWindow window(edition, commandLine);
  SaveOnTermination(window);
  window.Start();
  return QApplication::exec();
}

}  // namespace varnelle
