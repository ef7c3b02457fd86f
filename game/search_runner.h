// One search on a thread of its own. The owner (one thread, the game flow's
// or the protocol's) hands it a request, which is copied in; the thread runs
// it and hands back its refreshes and its result, by value. A new request
// restarts it (the running one stops and its result is never taken); a stop
// ends the running one within milliseconds. Every end, whether stopped or
// not, wakes the waiter (search_wake.h).
//
// The owner never waits for the thread and takes no lock: the request goes
// over in a three-slot exchange and everything else through atomics, so a
// search at the idle priority, which may wait long for a core, never holds
// anything the owner needs. Nothing is allocated once the thread runs.
//
// Work says what is run: its Request, Refresh and Result types (the Result
// with a `stopped` member), RefreshCapacity, and
//   Result Run(const Request&, RefreshOut<Work>&)  on the runner's thread,
//   void Stop()          from the owner: the running Run returns soon,
//   void Rearm()         on the runner's thread, before each Run.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "game/search_wake.h"

namespace virelle {

enum class SearchPriority { Normal, Idle };

// The scheduling policy of a thread of the process by its kernel id; false
// when the system refuses it (an unprivileged process may not leave the
// idle policy unless RLIMIT_NICE allows). Takes no lock.
bool SetThreadPriority(int threadId, SearchPriority priority);
// The calling thread's kernel id.
int CurrentThreadId();
// The calling thread's processor-time clock, and the time a thread has had
// on such a clock, in nanoseconds (-1 when the system does not tell).
int CurrentThreadClock();
std::int64_t ThreadProcessorTime(int clock);

// A test's stand-in for the system's answer when a runner's priority is
// raised back to the normal one: null for the system itself.
extern std::atomic<bool (*)(int threadId)> RaisePriorityAnswer;

// Starts a thread with the termination signals blocked (quiet_thread.h).
std::thread StartRunnerThread(void (*body)(void*), void* argument);

template <class Work>
class SearchRunner;

// What Run hands back while it runs: each refresh, in order.
template <class Work>
class RefreshOut {
 public:
  void operator()(const typename Work::Refresh& refresh) { runner_.Publish(refresh); }

 private:
  friend class SearchRunner<Work>;
  explicit RefreshOut(SearchRunner<Work>& runner) : runner_(runner) {}
  SearchRunner<Work>& runner_;
};

template <class Work>
class SearchRunner {
 public:
  using Request = typename Work::Request;
  using Refresh = typename Work::Refresh;
  using Result = typename Work::Result;
  static constexpr int RefreshCapacity = Work::RefreshCapacity;

  // The thread starts with the first request. `work` is the runner's own.
  SearchRunner(SearchPriority priority, std::unique_ptr<Work> work)
      : work_(std::move(work)), priority_(priority) {}

  // Stops what runs and waits for the thread: only for a runner at the
  // normal priority. A runner that may be at the idle priority is never
  // destroyed (its owner keeps it for the program's life).
  ~SearchRunner() {
    if (!thread_.joinable()) return;
    Stop();
    quit_.store(true);
    requested_.fetch_add(1, std::memory_order_release);
    requested_.notify_one();
    thread_.join();
  }
  SearchRunner(const SearchRunner&) = delete;
  SearchRunner& operator=(const SearchRunner&) = delete;

  // The owner's side, from one thread.

  // Runs `request` from now on; whatever ran is stopped and forgotten.
  void Start(const Request& request) {
    if (!thread_.joinable()) Launch();
    Stop();
    const std::uint32_t job = ++lastJob_;
    slots_[back_].job = job;
    slots_[back_].request = request;
    back_ = middle_.exchange(back_ | Fresh, std::memory_order_acq_rel) & IndexMask;
    taken_ = 0;
    requested_.store(job, std::memory_order_release);
    requested_.notify_one();
  }

  // Stops the search of the last request; never waits.
  void Stop() {
    if (lastJob_ == 0) return;
    stoppedUpTo_.store(lastJob_);
    work_->Stop();
  }

  // Whether the last request has ended (true when there was none).
  bool Ended() const { return ended_.load(std::memory_order_acquire) >= lastJob_; }

  // The last request's refreshes, in order, as they come.
  bool TakeRefresh(Refresh& refresh) {
    if (taken_ >= Refreshes()) return false;
    refresh = box_[taken_++];
    return true;
  }
  // How many refreshes the last request has made; the next TakeRefresh
  // then hands over refresh `next` (0-based).
  int Refreshes() const {
    const std::uint64_t published = published_.load(std::memory_order_acquire);
    return static_cast<std::uint32_t>(published >> 32) == lastJob_ ? static_cast<int>(published & 0xffffffffu) : 0;
  }
  void SkipRefreshesTo(int next) { taken_ = next; }

  // The last request's result once it has ended; `stopped` when it was
  // stopped, or when there was none.
  Result TakeResult() const {
    Result result{};
    result.stopped = true;
    if (lastJob_ == 0 || !Ended()) return result;
    result = result_;
    result.stopped = result.stopped || stoppedUpTo_.load() >= lastJob_;
    return result;
  }

  // Blocks until the last request has ended: only for a runner at the
  // normal priority.
  void Await() const {
    for (;;) {
      const std::uint32_t ended = ended_.load(std::memory_order_acquire);
      if (ended >= lastJob_) return;
      ended_.wait(ended, std::memory_order_acquire);
    }
  }

  // The priority of the searches from the next one on, and of the running
  // one at once; false when the system refused it for the running one.
  bool SetPriority(SearchPriority priority) {
    priority_.store(priority);
    if (!thread_.joinable()) return true;
    if (priority == SearchPriority::Normal) {
      bool (*const answer)(int) = RaisePriorityAnswer.load();
      if (answer != nullptr) return answer(threadId_);
    }
    return SetThreadPriority(threadId_, priority);
  }
  SearchPriority Priority() const { return priority_.load(); }

  // Whether each refresh wakes the waiter (every end does): for a search
  // whose refreshes somebody shows.
  void SetRefreshWakes(bool on) { refreshWakes_.store(on); }

  // The processor time the runner's thread has had (nanoseconds, -1 when
  // the system does not tell, 0 before its first request).
  std::int64_t ProcessorTime() const { return thread_.joinable() ? ThreadProcessorTime(threadClock_) : 0; }

 private:
  friend class RefreshOut<Work>;
  static constexpr std::uint32_t Fresh = 4, IndexMask = 3;

  struct Slot {
    std::uint32_t job = 0;
    Request request{};
  };

  void Launch() {
    thread_ = StartRunnerThread([](void* self) { static_cast<SearchRunner*>(self)->Run(); }, this);
    // The thread starts at the owner's priority: its id comes at once.
    for (int id = threadIdReady_.load(std::memory_order_acquire); id == 0;
         id = threadIdReady_.load(std::memory_order_acquire))
      threadIdReady_.wait(0, std::memory_order_acquire);
    threadId_ = threadIdReady_.load(std::memory_order_acquire);
    threadClock_ = threadClockReady_;
  }

  // The runner's thread.
  void Run() {
    threadClockReady_ = CurrentThreadClock();
    threadIdReady_.store(CurrentThreadId(), std::memory_order_release);
    threadIdReady_.notify_one();
    std::uint32_t seen = 0;
    int front = 2;
    for (;;) {
      requested_.wait(seen, std::memory_order_acquire);
      seen = requested_.load(std::memory_order_acquire);
      if (quit_.load()) return;
      if ((middle_.load(std::memory_order_acquire) & Fresh) == 0) continue;
      front = static_cast<int>(middle_.exchange(static_cast<std::uint32_t>(front), std::memory_order_acq_rel) &
                               IndexMask);
      const Slot& slot = slots_[front];
      job_ = slot.job;
      SetThreadPriority(0, priority_.load());
      work_->Rearm();
      count_ = 0;
      published_.store(std::uint64_t{job_} << 32, std::memory_order_release);
      // A stop that came before the rearm is seen here, one after it by Run.
      if (stoppedUpTo_.load() >= job_) {
        result_ = Result{};
        result_.stopped = true;
      } else {
        RefreshOut<Work> out(*this);
        result_ = work_->Run(slot.request, out);
      }
      ended_.store(job_, std::memory_order_release);
      ended_.notify_all();
      WakeSearchWaiter();
    }
  }

  // On the runner's thread.
  void Publish(const Refresh& refresh) {
    if (count_ == RefreshCapacity) return;
    box_[count_++] = refresh;
    published_.store((std::uint64_t{job_} << 32) | count_, std::memory_order_release);
    if (refreshWakes_.load()) WakeSearchWaiter();
  }

  const std::unique_ptr<Work> work_;
  std::atomic<SearchPriority> priority_;
  std::thread thread_;
  int threadId_ = 0, threadClock_ = 0;
  int threadClockReady_ = 0;  // written by the thread before threadIdReady_
  std::atomic<int> threadIdReady_ = 0;
  std::atomic<bool> quit_ = false;
  std::atomic<bool> refreshWakes_ = true;

  // The request: the owner writes slot back_, the thread reads its own
  // front slot, and the third waits in middle_ (Fresh when not yet taken).
  std::array<Slot, 3> slots_{};
  int back_ = 0;
  std::atomic<std::uint32_t> middle_ = 1;
  std::uint32_t lastJob_ = 0;  // the owner's
  int taken_ = 0;              // the owner's: refreshes taken
  std::atomic<std::uint32_t> requested_ = 0;
  std::atomic<std::uint32_t> stoppedUpTo_ = 0;

  // What goes back: the job's refreshes (published_: job and count), its
  // result once ended_ names it.
  std::uint32_t job_ = 0;  // the thread's
  int count_ = 0;          // the thread's
  std::array<Refresh, RefreshCapacity> box_{};
  std::atomic<std::uint64_t> published_ = 0;
  Result result_{};
  std::atomic<std::uint32_t> ended_ = 0;
};

}  // namespace virelle
