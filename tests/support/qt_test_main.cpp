// The main of the widget test programs: every case runs in one QApplication
// on the offscreen platform, with a private runtime folder and no session bus.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  char runtime[] = "/tmp/varnelle-dialogs-XXXXXX";  // a private 0700 folder
  if (::mkdtemp(runtime) != nullptr) qputenv("XDG_RUNTIME_DIR", runtime);
  int result = 0;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  QDir(runtime).removeRecursively();
  return result;
}
