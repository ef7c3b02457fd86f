#include "game/think_ahead.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "game/state.h"
#include "game/view.h"
#include "engine/quiet_thread.h"

namespace virelle {

bool ThinkAheadEnabled = true;

namespace {

// More than any position's legal moves.
constexpr int AheadCapacity = 40;
// One worker a search thread, each search on one thread: every core works
// for the person's time. More workers than this would rarely find a reply
// left to search.
constexpr int AheadWorkerCapacity = 16;

using WatchClock = std::chrono::steady_clock;
// How often a taken-over search left at the idle priority is looked at, and
// how long it may have waited for a core meanwhile before it is given up.
constexpr auto WatchPeriod = std::chrono::milliseconds(StarvationWatchMilliseconds);
constexpr double StarvedShare = 0.5;

enum class AheadState : std::uint8_t { Empty, Waiting, Running, Done };

struct AheadJob {
  AheadState state = AheadState::Empty;
  SelectionInput input{};
  SelectionResult result{};
  std::array<PanelFigures, RefreshCapacity> refreshes{};
  int refreshCount = 0;
};

void SetThreadPolicy(pthread_t thread, int policy, bool* granted) {
  sched_param parameters{};
  parameters.sched_priority = 0;
  const int error = pthread_setschedparam(thread, policy, &parameters);
  if (granted != nullptr) *granted = error == 0;
}

// The processor time that `thread` has had, in nanoseconds; -1 when the
// system does not tell.
std::int64_t ProcessorTime(pthread_t thread) {
  clockid_t clock{};
  timespec time{};
  if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &time) != 0) return -1;
  return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

// One worker: a searching thread at the idle priority and its agent at the
// normal one. Only the agent takes the table's lock: a thread at the idle
// priority may wait long for a core on a busy machine, and the window
// thread must never wait for the lock behind it. The two speak through the
// atomics below, the agent writing the input before `handed`, the searching
// thread the result and each refresh before `told`.
struct AheadWorker final : RefreshSink {
  bool started = false;
  pthread_t searcher{};
  SelectionContext context;
  // The agent's, under the lock.
  AheadJob* job = nullptr;  // null when nothing runs, or what runs is forgotten
  int passed = 0;           // refreshes passed on to the job
  // When its job began, and the processor time the searching thread had then.
  WatchClock::time_point jobSince{};
  std::int64_t jobTime = 0;
  // Between the two threads.
  SelectionInput input{};
  SelectionResult result{};
  std::array<PanelFigures, RefreshCapacity> refreshes{};
  std::atomic<int> refreshCount = 0;
  std::atomic<std::uint32_t> handed = 0;  // jobs handed to the searching thread
  std::atomic<std::uint32_t> ended = 0;   // jobs it has ended
  std::atomic<std::uint32_t> told = 0;    // bumped at each refresh and end
  void Refresh(const PanelFigures& figures) override;
  void Tell() {
    told.fetch_add(1, std::memory_order_release);
    told.notify_one();
  }
};

class AheadThreads {
 public:
  AheadThreads() {
    for (int w = 0; w < AheadWorkerCapacity; ++w) {
      AheadWorker& worker = (*workers_)[w];
      worker.context.threads = 1;
      worker.context.sink = &worker;
    }
  }

  // The inputs in the order to search them; unchanged when they are the
  // ones queued already.
  void Install(const std::array<SelectionInput, AheadCapacity>& inputs, int count) {
    std::lock_guard lock(mutex_);
    if (count == count_) {
      bool same = true;
      for (int i = 0; i < count && same; ++i) same = (*jobs_)[i].input == inputs[i];
      if (same) return;
    }
    ForgetAll();
    for (int i = 0; i < count; ++i) {
      AheadJob& job = (*jobs_)[i];
      job.state = AheadState::Waiting;
      job.input = inputs[i];
      job.refreshCount = 0;
    }
    count_ = count;
    StartWorkers();
    wake_.notify_all();
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    ForgetAll();
  }

  void GiveUpAdopted() {
    std::lock_guard lock(mutex_);
    if (adopted_ != nullptr) lastAnswer_ = AheadAnswer::GivenUp;
    ForgetAll();
  }

  AheadAnswer Adopt(const SelectionInput& input, GameView& waker, SelectionResult& result) {
    std::lock_guard lock(mutex_);
    AheadJob* found = nullptr;
    for (int i = 0; i < count_ && found == nullptr; ++i) {
      AheadJob& job = (*jobs_)[i];
      if ((job.state == AheadState::Running || job.state == AheadState::Done) && job.input == input) found = &job;
    }
    lastAnswer_ = found == nullptr ? AheadAnswer::None
                  : found->state == AheadState::Done ? AheadAnswer::Done : AheadAnswer::Running;
    if (found == nullptr || found->state == AheadState::Done) {
      if (found != nullptr) result = found->result;
      ForgetAll();
      return found == nullptr ? AheadAnswer::None : AheadAnswer::Done;
    }
    // Everything but the adopted search stops; it goes on where it is, its
    // refreshes made so far passed on first.
    for (int i = 0; i < count_; ++i)
      if (&(*jobs_)[i] != found) (*jobs_)[i].state = AheadState::Empty;
    for (AheadWorker& worker : *workers_) {
      if (worker.job == found) {
        PassRefreshes(worker);
        SetThreadPolicy(worker.searcher, SCHED_OTHER, &normalPriority_);
        // Watched from its start: a search that had no core while the
        // person thought is given up at once.
        watched_ = worker.searcher;
        watchedSince_ = worker.jobSince;
        watchedTime_ = worker.jobTime;
      } else if (worker.job != nullptr) {
        worker.job = nullptr;
        worker.context.Stop();
      }
    }
    adopted_ = found;
    adoptedWaker_ = &waker;
    nextFigures_ = found->refreshCount > 0 ? found->refreshCount - 1 : 0;
    return AheadAnswer::Running;
  }

  bool TakeFigures(PanelFigures& figures) {
    std::lock_guard lock(mutex_);
    if (adopted_ == nullptr || nextFigures_ >= adopted_->refreshCount) return false;
    figures = adopted_->refreshes[nextFigures_++];
    return true;
  }

  bool AdoptedEnded() {
    std::lock_guard lock(mutex_);
    return adopted_ == nullptr || adopted_->state != AheadState::Running;
  }

  // A taken-over search at the idle priority gets a core only when no
  // other work wants one; it never waits for anything else. It is starved
  // when, over the last watch period, it had less than half a core, or when
  // the system cannot tell.
  bool AdoptedStarved() {
    std::lock_guard lock(mutex_);
    if (adopted_ == nullptr || adopted_->state != AheadState::Running || normalPriority_) return false;
    const std::int64_t time = ProcessorTime(watched_);
    if (time < 0 || watchedTime_ < 0) return true;
    const WatchClock::time_point now = WatchClock::now();
    if (now - watchedSince_ < WatchPeriod) return false;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - watchedSince_).count();
    const bool starved = static_cast<double>(time - watchedTime_) < StarvedShare * static_cast<double>(elapsed);
    watchedSince_ = now;
    watchedTime_ = time;
    return starved;
  }

  SelectionResult TakeAdopted() {
    std::lock_guard lock(mutex_);
    SelectionResult result;
    result.stopped = true;
    if (adopted_ != nullptr && adopted_->state == AheadState::Done) result = adopted_->result;
    ForgetAll();
    return result;
  }

  bool Pending() {
    std::lock_guard lock(mutex_);
    return PendingLocked();
  }

  void Await() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return !PendingLocked(); });
  }

  void SetBuild(const FastSearchBuild& build) {
    std::lock_guard lock(mutex_);
    build_ = build;
  }

  AheadAnswer LastAnswer() {
    std::lock_guard lock(mutex_);
    return lastAnswer_;
  }

  bool NormalPriority() {
    std::lock_guard lock(mutex_);
    return normalPriority_;
  }

  void ForgetWaker(const GameView& waker) {
    std::lock_guard lock(mutex_);
    if (adoptedWaker_ == &waker) adoptedWaker_ = nullptr;
  }

  // Under the lock: the refreshes that the worker's searching thread has
  // made since last time, into its job while it is still the worker's.
  void PassRefreshes(AheadWorker& worker) {
    const int count = worker.refreshCount.load(std::memory_order_acquire);
    AheadJob* job = worker.job;
    bool passed = false;
    for (; worker.passed < count; ++worker.passed) {
      if (job == nullptr || job->refreshCount == RefreshCapacity) continue;
      job->refreshes[job->refreshCount++] = worker.refreshes[worker.passed];
      passed = true;
    }
    if (passed && job == adopted_ && adoptedWaker_ != nullptr) adoptedWaker_->WakeFromSearch();
  }

 private:
  // Under the lock: every job forgotten, the running searches stopped.
  void ForgetAll() {
    for (AheadJob& job : *jobs_) job.state = AheadState::Empty;
    count_ = 0;
    adopted_ = nullptr;
    adoptedWaker_ = nullptr;
    for (AheadWorker& worker : *workers_) {
      if (worker.job == nullptr) continue;
      worker.job = nullptr;
      worker.context.Stop();
    }
    ended_.notify_all();
  }

  bool PendingLocked() {
    for (int i = 0; i < count_; ++i) {
      const AheadState state = (*jobs_)[i].state;
      if (state == AheadState::Waiting || state == AheadState::Running) return true;
    }
    return searching_ > 0;
  }

  // The workers are never joined: at the idle priority a stopped one may
  // wait long for a core on a busy machine, and the program's end must not
  // wait for it. Each holds nothing but its own context.
  void StartWorkers() {
    if (workerCount_ == 0) workerCount_ = std::clamp(SearchThreads, 1, AheadWorkerCapacity);
    for (int w = 0; w < workerCount_; ++w) {
      AheadWorker& worker = (*workers_)[w];
      if (worker.started) continue;
      std::thread searcher = StartQuietThread([&worker] { Search(worker); });
      worker.searcher = searcher.native_handle();
      searcher.detach();
      StartQuietThread([this, &worker] { Run(worker); }).detach();
      worker.started = true;
    }
  }

  AheadJob* NextJob() {
    for (int i = 0; i < count_; ++i)
      if ((*jobs_)[i].state == AheadState::Waiting) return &(*jobs_)[i];
    return nullptr;
  }

  // The agent: takes the next job, hands it to its searching thread, passes
  // on its refreshes and its result.
  void Run(AheadWorker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      AheadJob* job = nullptr;
      wake_.wait(lock, [&] { return (job = NextJob()) != nullptr; });
      job->state = AheadState::Running;
      job->refreshCount = 0;
      worker.job = job;
      worker.jobSince = WatchClock::now();
      worker.jobTime = ProcessorTime(worker.searcher);
      worker.context.shared.stop.store(false);
      worker.context.build = build_;
      // The input is the worker's own: the table may be refilled meanwhile.
      worker.input = job->input;
      worker.refreshCount.store(0, std::memory_order_relaxed);
      worker.passed = 0;
      ++searching_;
      lock.unlock();
      const std::uint32_t handed = worker.handed.load(std::memory_order_relaxed) + 1;
      worker.handed.store(handed, std::memory_order_release);
      worker.handed.notify_one();
      for (;;) {
        const std::uint32_t told = worker.told.load(std::memory_order_acquire);
        const bool ended = worker.ended.load(std::memory_order_acquire) == handed;
        lock.lock();
        PassRefreshes(worker);
        if (ended) break;
        lock.unlock();
        worker.told.wait(told, std::memory_order_acquire);
      }
      --searching_;
      if (worker.job == job) {
        worker.job = nullptr;
        job->result = worker.result;
        job->state = worker.result.stopped ? AheadState::Empty : AheadState::Done;
        if (job == adopted_ && adoptedWaker_ != nullptr) adoptedWaker_->WakeFromSearch();
      }
      ended_.notify_all();
    }
  }

  // The searching thread: each job handed to it, at the idle priority (a
  // take-over may have raised it for the last one).
  static void Search(AheadWorker& worker) {
    std::uint32_t done = 0;
    for (;;) {
      worker.handed.wait(done, std::memory_order_acquire);
      done = worker.handed.load(std::memory_order_acquire);
      SetThreadPolicy(pthread_self(), SCHED_IDLE, nullptr);
      worker.result = SelectMove(worker.input, worker.context);
      worker.ended.store(done, std::memory_order_release);
      worker.Tell();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ended_;
  int count_ = 0;
  int searching_ = 0;  // workers inside a selection, forgotten or not
  AheadJob* adopted_ = nullptr;
  GameView* adoptedWaker_ = nullptr;
  int nextFigures_ = 0;
  bool normalPriority_ = false;
  // The adopted search's thread while it is watched, and the processor
  // time it had when last looked at.
  pthread_t watched_{};
  WatchClock::time_point watchedSince_{};
  std::int64_t watchedTime_ = 0;
  int workerCount_ = 0;  // fixed when the workers first start
  AheadAnswer lastAnswer_ = AheadAnswer::None;
  FastSearchBuild build_ = BestFastSearchBuild();
  const std::unique_ptr<std::array<AheadJob, AheadCapacity>> jobs_ =
      std::make_unique<std::array<AheadJob, AheadCapacity>>();
  const std::unique_ptr<std::array<AheadWorker, AheadWorkerCapacity>> workers_ =
      std::make_unique<std::array<AheadWorker, AheadWorkerCapacity>>();
};

// On the searching thread: no lock, the agent passes it on.
void AheadWorker::Refresh(const PanelFigures& figures) {
  const int count = refreshCount.load(std::memory_order_relaxed);
  if (count == RefreshCapacity) return;
  refreshes[count] = figures;
  refreshCount.store(count + 1, std::memory_order_release);
  Tell();
}

// Made once and never destroyed: its workers outlive the program's end.
AheadThreads& TheAheadThreads() {
  static AheadThreads* const threads = new AheadThreads;
  return *threads;
}

// Whether the person is to move against the computer with nothing running.
bool PersonToMove() {
  return ThinkAheadEnabled && GameMode == AgainstComputer && !EditMode && !Busy && !Closing && !IsGameOver() &&
         SideToMove == HumanColour;
}

// The computer's turn after the person plays `square`: its input as the
// turn would build it, when the turn would search (two moves or more, the
// game not over). The position is put back as it was.
bool InputAfter(Square square, SelectionInput& input) {
  const std::array<std::int32_t, BoardCells> board = Board;
  const std::array<std::int32_t, 3> discs = DiscCount;
  const std::int32_t moveCount = MoveCount;
  const MoveRecord record = History[MoveCount + 1];
  const std::int32_t side = SideToMove;
  PlayMove(square, SideToMove);
  SwitchSides();
  int computerMoves = 0;
  if (!IsBoardFull() && !IsRecordFull()) {
    for (Square s : StandardSquareOrder) computerMoves += IsLegalMove(s, SideToMove) ? 1 : 0;
  }
  // After a move the record is never empty: the opening move is never the
  // choice, so building the input draws nothing from the random generator.
  if (computerMoves >= 2) input = CurrentSelectionInput();
  Board = board;
  DiscCount = discs;
  MoveCount = moveCount;
  History[MoveCount + 1] = record;
  SideToMove = side;
  return computerMoves >= 2;
}

// The reply that the computer's last line expected first, then the others
// in the fixed order of the squares.
int AheadInputs(std::array<SelectionInput, AheadCapacity>& inputs) {
  int count = 0;
  const Line& line = PrincipalVariation[0];
  const Square expected = line[0] > 0 && line[1] > 0 && line[1] < 99 ? line[1] : NoMove;
  if (expected != NoMove && Board[expected] == Empty && IsLegalMove(expected, SideToMove) &&
      InputAfter(expected, inputs[count]))
    ++count;
  for (Square s : StandardSquareOrder) {
    if (count == AheadCapacity) break;
    if (s != expected && IsLegalMove(s, SideToMove) && InputAfter(s, inputs[count])) ++count;
  }
  return count;
}

}  // namespace

void PrepareThinkingAhead() { TheAheadThreads(); }

void UpdateThinkingAhead() {
  static std::array<SelectionInput, AheadCapacity> inputs;
  if (!PersonToMove()) {
    StopThinkingAhead();
    return;
  }
  const int count = AheadInputs(inputs);
  TheAheadThreads().Install(inputs, count);
}

void StopThinkingAhead() { TheAheadThreads().Stop(); }

AheadAnswer AdoptAheadSearch(const SelectionInput& input, GameView& waker, SelectionResult& result) {
  return TheAheadThreads().Adopt(input, waker, result);
}

bool TakeAdoptedFigures(PanelFigures& figures) { return TheAheadThreads().TakeFigures(figures); }
bool AdoptedSearchEnded() { return TheAheadThreads().AdoptedEnded(); }
bool AdoptedSearchStarved() { return TheAheadThreads().AdoptedStarved(); }
void GiveUpAdoptedSearch() { TheAheadThreads().GiveUpAdopted(); }
SelectionResult TakeAdoptedResult() { return TheAheadThreads().TakeAdopted(); }
bool ThinkingAhead() { return TheAheadThreads().Pending(); }
void AwaitThinkingAhead() { TheAheadThreads().Await(); }
void SetThinkAheadBuild(const FastSearchBuild& build) { TheAheadThreads().SetBuild(build); }
AheadAnswer LastAheadAnswer() { return TheAheadThreads().LastAnswer(); }
bool AdoptedAtNormalPriority() { return TheAheadThreads().NormalPriority(); }
void ForgetAheadWaker(const GameView& waker) { TheAheadThreads().ForgetWaker(waker); }

}  // namespace virelle
