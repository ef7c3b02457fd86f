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
#include "game/think_ahead.h"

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

// Holds the ahead-search from the position `occupied` at its
// `holdAtCall`-th root move until released: a search known to be halfway,
// with refreshes made already.
class HalfwayHold {
 public:
  HalfwayHold(Bitboard occupied, int holdAtCall) {
    occupied_ = occupied;
    holdAt_ = holdAtCall;
    calls_ = 0;
    released_ = false;
    SetThinkAheadBuild({&Held, nullptr});
  }
  ~HalfwayHold() {
    released_ = true;
    SetThinkAheadBuild(BestFastSearchBuild());
  }
  static bool Reached() { return calls_ >= holdAt_; }
  static void Release() { released_ = true; }

 private:
  static bool Held(SelectionContext& context, Bitboard human, Bitboard computer) {
    if ((context.computer | context.human) == occupied_ && ++calls_ == holdAt_) {
      // It spins as a search would: a held search is not one without a core.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!released_ && !context.shared.stop && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    }
    return BestFastSearchBuild().rootMove(context, human, computer);
  }
  // Atomic: a search held by an earlier hold may still be running.
  static inline std::atomic<int> calls_ = 0;
  static inline std::atomic<int> holdAt_ = 0;
  static inline std::atomic<Bitboard> occupied_ = 0;  // the root of the search to hold
  static inline std::atomic<bool> released_ = false;
};

}  // namespace virelle
