// The adapter between position values and the rules engine's program-wide
// position: the one place where a value is read from Board and SideToMove
// and where Board is loaded from a value.
#pragma once

#include "engine/position.h"

namespace virelle {

// Board and SideToMove as a value.
PositionValue PositionOnEngine();

// Puts the position on Board (with its border ring) and sets DiscCount,
// SideToMove and MoveCount = 0: the position becomes the start of the record.
void PutOnEngine(const PositionValue& position);

}  // namespace virelle
