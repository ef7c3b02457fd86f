#include "ui/signal_close.h"

#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>

#include "game/file_access.h"

namespace virelle {

namespace {

using std::chrono::steady_clock;

// How long the window thread has to end the program after a second signal:
// the time to come back to its loop and close, when it has not taken the
// first one yet; the time to finish its closing, when it has. Each write of
// a file that ends meanwhile starts the time again.
constexpr steady_clock::duration StuckDelay = std::chrono::seconds(1);
constexpr steady_clock::duration ClosingDelay = std::chrono::seconds(10);

// The descriptor the blocked signals are read through, and the one through
// which the signal thread asks the window thread to close; one each for the
// program.
int signalDescriptor = -1;
int closeRequest = -1;
// The window thread took the request: it is closing, as the close box closes.
std::atomic<bool> closeTaken = false;

sigset_t TerminationSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&held, number);
  return held;
}

// After a second signal: the program ends, by the window thread if it does
// so in time, else here, at once, once no file is being written. Status
// 128 plus the signal's number, as a shell reports a program it ended.
[[noreturn]] void EndSoon(int number) {
  steady_clock::time_point since = steady_clock::now();
  for (;;) {
    const steady_clock::time_point deadline = since + (closeTaken.load() ? ClosingDelay : StuckDelay);
    if (steady_clock::now() < deadline) {
      std::this_thread::sleep_until(deadline);
      continue;
    }
    const WritesHeld held;
    const steady_clock::time_point lastWrite = LastWriteEnd();
    if (lastWrite > since) {
      since = lastWrite;
      continue;
    }
    _exit(128 + number);
  }
}

// The signals are read here, wherever the window thread is: the first asks
// it to close; a second ends the program even when that thread is stuck.
// They stay blocked in this thread too, read as data.
void ReadSignals() {
  bool asked = false;
  for (;;) {
    signalfd_siginfo received{};
    if (read(signalDescriptor, &received, sizeof received) != sizeof received) continue;
    const int number = static_cast<int>(received.ssi_signo);
    if (asked) EndSoon(number);
    asked = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(closeRequest, &one, sizeof one);
  }
}

}  // namespace

void HoldTerminationSignals() {
  const sigset_t held = TerminationSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void CloseOnSignals(QWidget& window) {
  const sigset_t held = TerminationSignals();
  if (signalDescriptor < 0) {
    signalDescriptor = signalfd(-1, &held, SFD_CLOEXEC);
    closeRequest = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    bool started = false;
    try {
      if (signalDescriptor >= 0 && closeRequest >= 0) std::thread(ReadSignals).detach();
      started = signalDescriptor >= 0 && closeRequest >= 0;
    } catch (const std::system_error&) {
    }
    if (!started) {
      for (int* fd : {&signalDescriptor, &closeRequest}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
      }
    }
  }
  if (signalDescriptor < 0) {
    // Better ended as any program is than deaf to them.
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
    return;
  }
  auto* notifier = new QSocketNotifier(closeRequest, QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(closeRequest, &count, sizeof count);
    closeTaken = true;
    window.close();
  });
}

}  // namespace virelle
