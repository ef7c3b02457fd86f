// What the fuzzers of game records share: the game flow set up headless
// once, and a check that ends the run (and so reports the input) when it fails.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/board.h"

#include "game/flow.h"
#include "game/silent_view.h"
#include "game/state.h"

namespace virelle::fuzzing {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

inline void StartHeadlessGame() {
  static SilentView view;
  SetView(&view);
  InitGameState();
}

// What a reader of records must leave as it found it: the rules engine's
// position, counts and side to move.
struct EngineState {
  std::array<std::int32_t, BoardCells> board;
  std::array<std::int32_t, 3> discs;
  std::int32_t moveCount, side;

  static EngineState Take() { return {Board, DiscCount, MoveCount, SideToMove}; }
  bool operator==(const EngineState&) const = default;
};

}  // namespace virelle::fuzzing
