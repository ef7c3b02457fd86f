#include "game/think_ahead.h"

#include <pthread.h>
#include <sched.h>

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/search.h"
#include "game/state.h"
#include "game/view.h"
#include "engine/quiet_thread.h"

namespace virelle {

bool ThinkAheadEnabled = true;

namespace {

// More than any position's legal moves.
constexpr int AheadCapacity = 40;
// Two cores: both work for the person's time, each search on one thread.
constexpr int AheadWorkers = 2;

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

class AheadThreads;

// One worker: its thread, its context, the job it runs.
struct AheadWorker final : RefreshSink {
  AheadThreads* owner = nullptr;
  int index = 0;
  bool started = false;
  pthread_t handle{};
  SelectionContext context;
  AheadJob* job = nullptr;  // null when nothing runs, or what runs is forgotten
  void Refresh(const PanelFigures& figures) override;
};

class AheadThreads {
 public:
  AheadThreads() {
    for (int w = 0; w < AheadWorkers; ++w) {
      AheadWorker& worker = (*workers_)[w];
      worker.owner = this;
      worker.index = w;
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
    // Everything but the adopted search stops; it goes on where it is.
    for (int i = 0; i < count_; ++i)
      if (&(*jobs_)[i] != found) (*jobs_)[i].state = AheadState::Empty;
    for (AheadWorker& worker : *workers_) {
      if (worker.job == found) {
        SetThreadPolicy(worker.handle, SCHED_OTHER, &normalPriority_);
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

  // Under the lock, from a worker.
  void Refreshed(AheadWorker& worker, const PanelFigures& figures) {
    AheadJob* job = worker.job;
    if (job == nullptr) return;
    if (job->refreshCount < RefreshCapacity) job->refreshes[job->refreshCount++] = figures;
    if (job == adopted_ && adoptedWaker_ != nullptr) adoptedWaker_->WakeFromSearch();
  }

  std::mutex mutex_;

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
  // wait for it. It holds nothing but its own context.
  void StartWorkers() {
    for (AheadWorker& worker : *workers_) {
      if (worker.started) continue;
      std::thread thread = StartQuietThread([this, &worker] { Run(worker); });
      worker.handle = thread.native_handle();
      worker.started = true;
      thread.detach();
    }
  }

  AheadJob* NextJob() {
    for (int i = 0; i < count_; ++i)
      if ((*jobs_)[i].state == AheadState::Waiting) return &(*jobs_)[i];
    return nullptr;
  }

  void Run(AheadWorker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      AheadJob* job = nullptr;
      wake_.wait(lock, [&] { return (job = NextJob()) != nullptr; });
      job->state = AheadState::Running;
      job->refreshCount = 0;
      worker.job = job;
      worker.context.shared.stop.store(false);
      worker.context.build = build_;
      // The input is the worker's own: the table may be refilled meanwhile.
      const SelectionInput input = job->input;
      ++searching_;
      lock.unlock();
      SetThreadPolicy(pthread_self(), SCHED_IDLE, nullptr);
      const SelectionResult result = SelectMove(input, worker.context);
      lock.lock();
      --searching_;
      if (worker.job == job) {
        worker.job = nullptr;
        job->result = result;
        job->state = result.stopped ? AheadState::Empty : AheadState::Done;
        if (job == adopted_ && adoptedWaker_ != nullptr) adoptedWaker_->WakeFromSearch();
      }
      ended_.notify_all();
    }
  }

  std::condition_variable wake_;
  std::condition_variable ended_;
  int count_ = 0;
  int searching_ = 0;  // workers inside a selection, forgotten or not
  AheadJob* adopted_ = nullptr;
  GameView* adoptedWaker_ = nullptr;
  int nextFigures_ = 0;
  bool normalPriority_ = false;
  AheadAnswer lastAnswer_ = AheadAnswer::None;
  FastSearchBuild build_ = BestFastSearchBuild();
  const std::unique_ptr<std::array<AheadJob, AheadCapacity>> jobs_ =
      std::make_unique<std::array<AheadJob, AheadCapacity>>();
  const std::unique_ptr<std::array<AheadWorker, AheadWorkers>> workers_ =
      std::make_unique<std::array<AheadWorker, AheadWorkers>>();
};

void AheadWorker::Refresh(const PanelFigures& figures) {
  std::lock_guard lock(owner->mutex_);
  owner->Refreshed(*this, figures);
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
SelectionResult TakeAdoptedResult() { return TheAheadThreads().TakeAdopted(); }
bool ThinkingAhead() { return TheAheadThreads().Pending(); }
void AwaitThinkingAhead() { TheAheadThreads().Await(); }
void SetThinkAheadBuild(const FastSearchBuild& build) { TheAheadThreads().SetBuild(build); }
AheadAnswer LastAheadAnswer() { return TheAheadThreads().LastAnswer(); }
bool AdoptedAtNormalPriority() { return TheAheadThreads().NormalPriority(); }
void ForgetAheadWaker(const GameView& waker) { TheAheadThreads().ForgetWaker(waker); }

}  // namespace virelle
