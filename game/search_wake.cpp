/*
 * A wake is kept in two forms, a flag that code can test and an event descriptor that poll can
 * watch, and AwaitSearchWake uses up both.
 */
#include "game/search_wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace virelle {

namespace {

// An event descriptor counts the wakes until they are read; the flag says
// whether one came since the waiter last looked.
struct Wake {
  int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::atomic<bool> woken = false;
};

Wake& TheWake() {
  // Never deleted, so a search thread still running while the program exits finds it intact.
  static Wake* const wake = new Wake;
  return *wake;
}

}  // namespace

void WakeSearchWaiter() {
  Wake& wake = TheWake();
  // The flag goes up before the write, so a waiter that poll lets through already finds it set.
  wake.woken.store(true, std::memory_order_release);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wake.descriptor, &one, sizeof one);
}

bool TakeSearchWake() { return TheWake().woken.exchange(false, std::memory_order_acq_rel); }

void AwaitSearchWake(int milliseconds) {
  Wake& wake = TheWake();
  if (!TakeSearchWake()) {
    pollfd watched{wake.descriptor, POLLIN, 0};
    while (::poll(&watched, 1, milliseconds < 0 ? -1 : milliseconds) < 0 && errno == EINTR) {
    }
    TakeSearchWake();
  }
  // Drained even when the flag alone ended the wait; a count left behind would make the next poll
  // return at once.
  ReadSearchWakeDescriptor();
}

int SearchWakeDescriptor() { return TheWake().descriptor; }

void ReadSearchWakeDescriptor() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(TheWake().descriptor, &count, sizeof count);
}

}  // namespace virelle
