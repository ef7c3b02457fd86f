// The choice of the computer's move: opening, single move, or a search with
// a horizon set by the level and the number of discs.
#pragma once

#include <array>
#include <cstdint>

#include "engine/board.h"
#include "engine/search.h"

namespace virelle {

extern std::array<std::int32_t, MoveListCapacity + 1> RootScore;
extern std::array<Square, MoveListCapacity + 1> RootReply;
extern Square ExpectedMove;
// Whether the last SelectMove ran a search (no opening move, no lone move),
// so whether the search statistics belong to it.
extern bool SelectionSearched;

// Called in the final pass each time a root move becomes the best so far
// (the analysis panel's refresh); may be null.
extern void (*NewBestMoveHook)();
// The search the driver runs below each root move: FastSearchNode, or
// SearchNode, the straightforward form that it must match node for node (the
// tests and the benchmark run both). Set between searches only.
extern bool (*RootMoveSearch)(SearchContext& context, std::int32_t colour);
std::int32_t HorizonFor(std::int32_t level, std::int32_t discs);
Square SelectMove();
void SearchBestMove(Square expectedMove);

}  // namespace virelle
