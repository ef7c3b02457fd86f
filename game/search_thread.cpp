#include "game/search_thread.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/quiet_thread.h"
#include "engine/select.h"
#include "game/view.h"

namespace virelle {

namespace {

// One search at a time; the figures of its new best root moves queue here
// until the window thread takes them. A final pass has fewer root moves
// than the queue has room for, so nothing is ever dropped.
class SearchThread {
 public:
  ~SearchThread() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void Start(GameView& waker) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = StartQuietThread([this] { Run(); });
    waker_ = &waker;
    first_ = count_ = 0;
    ended_ = false;
    pending_ = true;
    wake_.notify_all();
  }

  // The waker is woken under the lock: the game flow cannot see the search
  // end, and let its view go, before the view has been told.
  void HandBack(const AnalysisFigures& figures) {
    std::lock_guard lock(mutex_);
    if (count_ < static_cast<int>(queue_.size())) queue_[(first_ + count_++) % queue_.size()] = figures;
    waker_->WakeFromSearch();
  }

  bool Take(AnalysisFigures& figures) {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return false;
    figures = queue_[first_];
    first_ = (first_ + 1) % static_cast<int>(queue_.size());
    --count_;
    return true;
  }

  bool Ended() {
    std::lock_guard lock(mutex_);
    return ended_;
  }

  Square Result() {
    std::lock_guard lock(mutex_);
    return result_;
  }

  void AwaitEnd() {
    std::unique_lock lock(mutex_);
    endedChanged_.wait(lock, [this] { return ended_; });
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return pending_ || quit_; });
      if (quit_) return;
      pending_ = false;
      lock.unlock();
      const Square result = SelectMove();
      lock.lock();
      result_ = result;
      ended_ = true;
      endedChanged_.notify_all();
      waker_->WakeFromSearch();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable endedChanged_;
  std::thread thread_;
  bool pending_ = false;
  bool quit_ = false;
  bool ended_ = true;
  Square result_ = NoMove;
  GameView* waker_ = nullptr;
  std::array<AnalysisFigures, 128> queue_{};
  int first_ = 0;
  int count_ = 0;
};

SearchThread& TheSearchThread() {
  static SearchThread searchThread;
  return searchThread;
}

}  // namespace

void HandBackNewBestMove() { TheSearchThread().HandBack(SearchFigures(false)); }

void StartSearch(GameView& waker) { TheSearchThread().Start(waker); }
bool TakeSearchFigures(AnalysisFigures& figures) { return TheSearchThread().Take(figures); }
bool SearchEnded() { return TheSearchThread().Ended(); }
Square SearchResult() { return TheSearchThread().Result(); }
void AwaitSearchEnd() { TheSearchThread().AwaitEnd(); }

}  // namespace virelle
