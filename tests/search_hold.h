// Holds the computer's search below its first root move until released, so
// that a test can act while the search is known to run. It lets go when the
// search is abandoned, and after ten seconds whatever happens, so that a
// window that stops answering fails its test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/fast_search.h"
#include "engine/select.h"

namespace virelle {

class SearchHold {
 public:
  SearchHold() : before_(RootMoveSearch) {
    released_ = false;
    RootMoveSearch = &Held;
  }
  ~SearchHold() {
    Release();
    RootMoveSearch = before_;
  }
  SearchHold(const SearchHold&) = delete;
  SearchHold& operator=(const SearchHold&) = delete;

  static void Release() { released_ = true; }

 private:
  static bool Held(SearchContext& context, std::int32_t colour) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(10);
    while (!released_ && !AbandonSearch && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(1));
    return FastSearchNode(context, colour);
  }

  static inline std::atomic<bool> released_ = false;
  decltype(RootMoveSearch) before_;
};

}  // namespace virelle
