// Small scopes that the game's long operations run under.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

// Holds Busy for a scope and gives it back the value it had before, so that
// an operation nested in a turn does not end the turn's shield. A command
// takes it through the gate (commands.h), never by hand.
class BusyScope {
 public:
  BusyScope() : before_(Busy) { Busy = true; }
  ~BusyScope() { Busy = before_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool before_;
};

// The hourglass for a scope; the default pointer again however it ends.
class HourglassScope {
 public:
  HourglassScope() { View().SetScreenPointer(Pointer::Hourglass); }
  ~HourglassScope() { View().SetScreenPointer(Pointer::Default); }
  HourglassScope(const HourglassScope&) = delete;
  HourglassScope& operator=(const HourglassScope&) = delete;
};

// The rules engine's position and record, kept aside while the engine is
// used for a dry run (checking a file, finding a game's start position) and
// put back when the scope ends.
class EngineSnapshot {
 public:
  EngineSnapshot()
      : board_(Board), discs_(DiscCount), history_(History), moveCount_(MoveCount),
        side_(SideToMove) {}
  ~EngineSnapshot() {
    Board = board_;
    DiscCount = discs_;
    History = history_;
    MoveCount = moveCount_;
    SideToMove = side_;
  }
  EngineSnapshot(const EngineSnapshot&) = delete;
  EngineSnapshot& operator=(const EngineSnapshot&) = delete;

 private:
  std::array<std::int32_t, BoardCells> board_;
  std::array<std::int32_t, 3> discs_;
  std::array<MoveRecord, HistoryCapacity + 1> history_;
  std::int32_t moveCount_;
  std::int32_t side_;
};

}  // namespace virelle
