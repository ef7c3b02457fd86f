// Holds the computer's search below its first root move until released, so
// that a test can act while the search is known to run. The held search
// keeps a processor busy as a real one does, and lets go when abandoned.
#pragma once

#include <atomic>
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
    while (!released_ && !AbandonSearch) std::this_thread::yield();
    return FastSearchNode(context, colour);
  }

  static inline std::atomic<bool> released_ = false;
  decltype(RootMoveSearch) before_;
};

}  // namespace virelle
