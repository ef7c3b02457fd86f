// Holds the computer's search below its first root move until released, so
// that a test can act while the search is known to run. It lets go when the
// search is stopped, and after ten seconds whatever happens, so that a
// window that stops answering fails its test instead of hanging it. The held
// search runs on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/fast_search.h"
#include "engine/selection.h"
#include "game/flow.h"

namespace virelle {

class SearchHold {
 public:
  SearchHold() {
    released_ = false;
    SetTurnSearchBuild({&Held, nullptr});
  }
  ~SearchHold() {
    Release();
    SetTurnSearchBuild(BestFastSearchBuild());
  }
  SearchHold(const SearchHold&) = delete;
  SearchHold& operator=(const SearchHold&) = delete;

  static void Release() { released_ = true; }

 private:
  static bool Held(SelectionContext& context, Bitboard human, Bitboard computer) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(10);
    while (!released_ && !context.shared.stop && steady_clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(1));
    return BestFastSearchBuild().rootMove(context, human, computer);
  }

  static inline std::atomic<bool> released_ = false;
};

}  // namespace virelle
