// What the fuzzers of game records share: the game flow set up headless
// once, and a check that ends the run (and so reports the input) when it fails.
#pragma once

#include <cstdlib>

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

}  // namespace virelle::fuzzing
