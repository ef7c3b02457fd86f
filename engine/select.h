// The choice of the computer's move: opening, single move, or a search with
// a horizon set by the level and the number of discs. This is the literal
// form, on the program-wide state: Board, the root lists, PrincipalVariation,
// SquareOrder; SearchNode below each root move. It is the reference that the
// fast form (selection.h) must match, and its adapter SelectMoveLiterally.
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

// The leaves of every pass of the last literal choice.
extern std::int64_t CountedLeaves;

// Called in the final pass each time a root move becomes the best so far
// (the analysis panel's refresh); may be null.
extern void (*NewBestMoveHook)();
std::int32_t HorizonFor(std::int32_t level, std::int32_t discs);
// Whether a search at this horizon with this many discs has a preliminary
// pass, and its depth.
bool HasPreliminaryPass(std::int32_t depthLimit, std::int32_t discs);
std::int32_t PreliminaryDepth(std::int32_t depthLimit);
// The computer's move for SideToMove; `openingDraw` (0..3) picks the opening move.
Square SelectMoveOnBoard(std::int32_t openingDraw);
void SearchBestMove(Square expectedMove);

}  // namespace virelle
