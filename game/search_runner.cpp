#include "game/search_runner.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include "engine/quiet_thread.h"

namespace virelle {

std::atomic<bool (*)(int threadId)> RaisePriorityAnswer = nullptr;

// sched_setscheduler on a thread's own id is one system call: unlike
// pthread_setschedparam it takes no lock of the thread's, which a thread at
// the idle priority might hold while it waits for a core.
bool SetThreadPriority(int threadId, SearchPriority priority) {
  sched_param parameters{};
  parameters.sched_priority = 0;
  return sched_setscheduler(threadId, priority == SearchPriority::Idle ? SCHED_IDLE : SCHED_OTHER, &parameters) ==
         0;
}

int CurrentThreadId() { return static_cast<int>(gettid()); }

int CurrentThreadClock() {
  clockid_t clock{};
  if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return 0;
  return static_cast<int>(clock);
}

std::int64_t ThreadProcessorTime(int clock) {
  timespec time{};
  if (clock == 0 || clock_gettime(static_cast<clockid_t>(clock), &time) != 0) return -1;
  return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

std::thread StartRunnerThread(void (*body)(void*), void* argument) {
  return StartQuietThread([body, argument] { body(argument); });
}

}  // namespace virelle
