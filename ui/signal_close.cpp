#include "ui/signal_close.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>

namespace virelle {

namespace {

// The handler only writes a byte into this pipe; the window thread reads it.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalPending = 0;

extern "C" void OnTerminationSignal(int number) {
  if (signalPending) {
    // The window thread did not get to the first one: go as the signal would.
    signal(number, SIG_DFL);
    raise(number);
    return;
  }
  signalPending = 1;
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = saved;
}

void DrainSignalPipe() {
  char bytes[16];
  while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void CloseOnSignals(QWidget& window) {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    DrainSignalPipe();
    signalPending = 0;
    window.close();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

}  // namespace virelle
