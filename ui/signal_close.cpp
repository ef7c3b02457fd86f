#include "ui/signal_close.h"

#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>

namespace virelle {

namespace {

// The descriptor the blocked signals are read through, one for the program.
int signalDescriptor = -1;

sigset_t TerminationSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&held, number);
  return held;
}

// However many came, they ask for one thing: taken all at once.
void DrainSignals() {
  signalfd_siginfo received[8];
  while (read(signalDescriptor, received, sizeof received) > 0) {
  }
}

}  // namespace

void HoldTerminationSignals() {
  const sigset_t held = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void CloseOnSignals(QWidget& window) {
  const sigset_t held = TerminationSignals();
  if (signalDescriptor < 0) signalDescriptor = signalfd(-1, &held, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signalDescriptor < 0) {
    // Better ended as any program is than deaf to them.
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    return;
  }
  auto* notifier = new QSocketNotifier(signalDescriptor, QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    DrainSignals();
    window.close();
  });
}

}  // namespace virelle
