/*
 * Runs move searches one at a time on a single worker thread and passes their figures and results
 * back through a fixed table of jobs. A slot goes from Free to Queued, Running, Ended and back to
 * Free, and each change is made under one mutex. The worker takes the lowest queued ticket, lets
 * go of the lock while it searches, then takes it again to store the result and wake the view.
 * Callers hold only tickets, and should take a search's figures before its result, since taking
 * the result frees the slot.
 */
#include "game/search_thread.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/clock.h"
#include "engine/fast_search.h"
#include "engine/quiet_thread.h"
#include "game/think_ahead.h"
#include "game/view.h"

namespace virelle {

namespace {

enum class JobState : std::uint8_t { Free, Queued, Running, Ended };

// One search: its input, what it hands back, its state. The figures of its
// new best root moves queue here until the window thread takes them; a final
// pass has fewer root moves than the queue has room for, so nothing is ever
// dropped.
struct Job {
  SearchTicket ticket = NoSearch;
  JobState state = JobState::Free;
  bool stopped = false;
  SelectionInput input{};
  double searchStart = 0.0;
  GameView* waker = nullptr;
  SelectionResult result{};
  std::array<AnalysisFigures, RefreshCapacity> figures{};
  int firstFigures = 0;
  int figureCount = 0;
};

// The searches in the order queued, and the thread that runs them, with the
// context it runs them on: both made once, when the first search comes.
class SearchThread final : public RefreshSink {
 public:
  ~SearchThread() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock, so the worker cannot miss it between testing its condition and going
      // to sleep. Searches still queued are never started.
      quit_ = true;
      if (running_ != nullptr) context_->Stop();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  SearchTicket Queue(const SelectionInput& input, double searchStart, GameView& waker) {
    std::lock_guard lock(mutex_);
    // An ended search keeps its slot until its result is taken or forgotten: with eight such
    // results untaken, a ninth search is refused.
    Job* job = FreeJob();
    if (job == nullptr) return NoSearch;
    // The new thread blocks on the mutex at the top of Run until this call returns, so it first
    // sees the job complete.
    if (!thread_.joinable()) thread_ = StartQuietThread([this] { Run(); });
    *job = Job{};
    job->ticket = ++lastTicket_;
    job->state = JobState::Queued;
    job->input = input;
    job->searchStart = searchStart;
    job->waker = &waker;
    wake_.notify_all();
    return job->ticket;
  }

  bool TakeFigures(SearchTicket ticket, AnalysisFigures& figures) {
    std::lock_guard lock(mutex_);
    Job* job = Find(ticket);
    if (job == nullptr || job->figureCount == 0) return false;
    figures = job->figures[job->firstFigures];
    job->firstFigures = (job->firstFigures + 1) % RefreshCapacity;
    --job->figureCount;
    return true;
  }

  bool Ended(SearchTicket ticket) {
    std::lock_guard lock(mutex_);
    const Job* job = Find(ticket);
    return job == nullptr || job->state == JobState::Ended;
  }

  SelectionResult TakeResult(SearchTicket ticket) {
    std::lock_guard lock(mutex_);
    Job* job = Find(ticket);
    SelectionResult result;
    result.stopped = true;
    if (job == nullptr || job->state != JobState::Ended) return result;
    result = job->result;
    // A stop may come when the search has finished but Run has not yet stored its result; the
    // job's own flag survives that store, so the caller still sees the stop.
    result.stopped = result.stopped || job->stopped;
    job->state = JobState::Free;
    return result;
  }

  void Stop(SearchTicket ticket) {
    std::lock_guard lock(mutex_);
    if (Job* job = Find(ticket)) StopJob(*job);
  }

  void StopAll() {
    std::lock_guard lock(mutex_);
    for (Job& job : *jobs_) StopJob(job);
  }

  bool Pending() {
    std::lock_guard lock(mutex_);
    for (const Job& job : *jobs_)
      if (job.state == JobState::Queued || job.state == JobState::Running) return true;
    return false;
  }

  void Await(SearchTicket ticket) {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] {
      const Job* job = Find(ticket);
      return job == nullptr || job->state == JobState::Ended;
    });
  }

  void StopAndForget(const GameView& waker) {
    std::unique_lock lock(mutex_);
    for (Job& job : *jobs_)
      if (job.state != JobState::Free && job.waker == &waker) StopJob(job);
    // Only the running search needs waiting for, as StopJob has already ended the queued ones. Run
    // wakes the view before it releases the lock, so that last wake is over when this wait
    // returns.
    ended_.wait(lock, [&] { return running_ == nullptr || running_->waker != &waker; });
    for (Job& job : *jobs_)
      if (job.state != JobState::Free && job.waker == &waker) job.state = JobState::Free;
  }

  // Taken up by the next search that starts.
  void SetBuild(const FastSearchBuild& build) {
    std::lock_guard lock(mutex_);
    build_ = build;
  }

  // Each new best root move of the running search: a copy of its figures
  // goes back to the window thread. The waker is woken under the lock: a
  // view that goes away waits for the lock before it is gone.
  void Refresh(const PanelFigures& panel) override {
    std::lock_guard lock(mutex_);
    // Never null here: Run sets running_ before SelectMove and clears it only afterwards.
    Job& job = *running_;
    if (job.figureCount < RefreshCapacity) {
      job.figures[(job.firstFigures + job.figureCount++) % RefreshCapacity] = FiguresOf(panel, job.searchStart);
    }
    job.waker->WakeFromSearch();
  }

 private:
  Job* FreeJob() {
    for (Job& job : *jobs_)
      if (job.state == JobState::Free) return &job;
    return nullptr;
  }

  Job* Find(SearchTicket ticket) {
    if (ticket == NoSearch) return nullptr;
    for (Job& job : *jobs_)
      if (job.state != JobState::Free && job.ticket == ticket) return &job;
    return nullptr;
  }

  // Under the lock.
  void StopJob(Job& job) {
    // A queued job ends here, since the worker will never reach it; a running one stays Running
    // until Run stores its result. An ended job is left as it is.
    if (job.state == JobState::Queued) {
      job.stopped = true;
      job.result.stopped = true;
      job.state = JobState::Ended;
      ended_.notify_all();
      job.waker->WakeFromSearch();
    } else if (job.state == JobState::Running) {
      job.stopped = true;
      context_->Stop();
    }
  }

  // The oldest queued search, under the lock.
  Job* NextJob() {
    // Slots are reused, so their order is not the queue's: if ticket 1 is taken and ticket 4 gets
    // its slot, the table reads 4, 2, 3 and 2 must come next.
    Job* next = nullptr;
    for (Job& job : *jobs_)
      if (job.state == JobState::Queued && (next == nullptr || job.ticket < next->ticket)) next = &job;
    return next;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      Job* job = nullptr;
      // The test also fills in `job`; when quitting it may still be null, so quit_ is checked
      // before it is used.
      wake_.wait(lock, [&] { return quit_ || (job = NextJob()) != nullptr; });
      if (quit_) return;
      job->state = JobState::Running;
      running_ = job;
      // Reset in the same locked stretch that marks the job Running, so a stop asked for later
      // cannot be wiped out.
      context_->shared.stop.store(false);
      context_->build = build_;
      // Refresh locks this same mutex from inside the search, so holding it here would deadlock.
      // The job's input can be read unlocked, because Queue writes only to Free slots.
      lock.unlock();
      SelectionResult result = SelectMove(job->input, *context_);
      lock.lock();
      job->result = result;
      job->state = JobState::Ended;
      running_ = nullptr;
      ended_.notify_all();
      job->waker->WakeFromSearch();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ended_;
  std::thread thread_;
  bool quit_ = false;
  SearchTicket lastTicket_ = NoSearch;
  Job* running_ = nullptr;
  FastSearchBuild build_ = BestFastSearchBuild();
  const std::unique_ptr<std::array<Job, SearchQueueCapacity>> jobs_ =
      std::make_unique<std::array<Job, SearchQueueCapacity>>();
  const std::unique_ptr<SelectionContext> context_ = MakeContext();

  std::unique_ptr<SelectionContext> MakeContext() {
    auto context = std::make_unique<SelectionContext>();
    context->sink = this;
    return context;
  }
};

SearchThread& TheSearchThread() {
  static SearchThread searchThread;
  return searchThread;
}

}  // namespace

SearchTicket QueueSearch(const SelectionInput& input, double searchStart, GameView& waker) {
  return TheSearchThread().Queue(input, searchStart, waker);
}
bool TakeSearchFigures(SearchTicket ticket, AnalysisFigures& figures) {
  return TheSearchThread().TakeFigures(ticket, figures);
}
bool SearchEnded(SearchTicket ticket) { return TheSearchThread().Ended(ticket); }
SelectionResult TakeSearchResult(SearchTicket ticket) { return TheSearchThread().TakeResult(ticket); }
void StopSearch(SearchTicket ticket) { TheSearchThread().Stop(ticket); }
void StopAllSearches() { TheSearchThread().StopAll(); }
bool SearchesPending() { return TheSearchThread().Pending(); }
void AwaitSearch(SearchTicket ticket) { TheSearchThread().Await(ticket); }
void StopAndForgetSearches(const GameView& waker) {
  // An adopted think-ahead search may also hold this view as its waker, and its threads have a
  // lock of their own.
  ForgetAheadWaker(waker);
  TheSearchThread().StopAndForget(waker);
}
// Builds the table and context only; the thread itself starts with the first Queue.
void PrepareSearchThread() { TheSearchThread(); }
void SetSearchThreadBuild(const FastSearchBuild& build) { TheSearchThread().SetBuild(build); }

AnalysisFigures FiguresOf(const PanelFigures& panel, double searchStart) {
  AnalysisFigures figures;
  figures.headingsOnly = panel.line[0] == NoMove;
  figures.horizon = panel.horizon;
  figures.score = panel.score;
  figures.leaves = panel.leaves;
  // A fraction of a day: from 0.5 to 0.5001 is 0.0001, or 8.64 seconds.
  figures.elapsedDays = ClockDays() - searchStart;
  figures.line = panel.line;
  return figures;
}

}  // namespace virelle
