// The game, started as its main starts it, whose window thread gets stuck
// once the window is shown: it says "stuck" on its output and waits for its
// input, which never comes, as a thread waits in a system call that never
// returns. Only the termination signals can end it.
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include "ui/forms.h"
#include "ui/signal_close.h"
#include "ui/winvir.h"

int main(int argc, char* argv[]) {
  using namespace virelle;
  HoldTerminationSignals();
  QApplication application(argc, argv);
  Twinvir window;
  winvir = &window;
  window.onClosed = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  CloseOnSignals(window);
  window.show();
  QTimer::singleShot(0, &window, [] {
    static const char line[] = "stuck\n";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, sizeof line - 1);
    char never = 0;
    while (read(STDIN_FILENO, &never, 1) != 0) {
    }
  });
  const int status = QApplication::exec();
  winvir = nullptr;
  return status;
}
