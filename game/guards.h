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

}  // namespace virelle
