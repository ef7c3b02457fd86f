// The search below a root move on bitboards. It visits the same nodes in the
// same order as SearchNode, the straightforward form that plays every move on
// the board, and leaves the same scores, lines and leaf count behind; only
// faster. It reads Board and leaves it, DiscCount, MoveCount and History
// untouched.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"
#include "engine/parallel_search.h"
#include "engine/search.h"

namespace virelle {

// Called like SearchNode: right after the driver played a root move with
// PlayMove, so that record MoveCount is that move. Runs the build for
// AVX-512 or else for AVX2 when the processor has it, else the one for any
// x86-64 processor.
bool FastSearchNode(SearchContext& context, std::int32_t colour);

bool FastSearchNodeBaseline(SearchContext& context, std::int32_t colour);
bool FastSearchNodeAvx2(SearchContext& context, std::int32_t colour);    // only where ProcessorHasAvx2
bool FastSearchNodeAvx512(SearchContext& context, std::int32_t colour);  // only where ProcessorHasAvx512
// The search of one root move as a slot of the parallel search, in the build
// that FastSearchNode runs; exhaustive when DepthLimit is ExhaustiveDepth.
SlotSearch FastRootSlotSearch(bool exhaustive);
SlotSearch FastRootSlotSearchBaseline(bool exhaustive);
SlotSearch FastRootSlotSearchAvx2(bool exhaustive);
SlotSearch FastRootSlotSearchAvx512(bool exhaustive);

// The discs of `colour` on Board, and the mobility before its move of the
// side that made the last move of the record (0 after a pass or none).
Bitboard BoardDiscs(std::int32_t colour);
std::int32_t LastMoverMobilityOfBoard();

bool ProcessorHasAvx2();
bool ProcessorHasAvx512();

}  // namespace virelle
