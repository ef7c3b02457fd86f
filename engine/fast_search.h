// The search below a root move on bitboards. It visits the same nodes in the
// same order as SearchNode, the straightforward form that plays every move on
// the board, and leaves the same scores, lines and leaf count behind in its
// selection's context; only faster. It reads no program-wide state.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/selection.h"

namespace virelle {

// The builds of the fast search: for any x86-64 processor, and for those
// with AVX2 and with AVX-512. BestFastSearchBuild is the one this processor
// runs best; the others are null where the processor lacks them.
FastSearchBuild BaselineFastSearch();
FastSearchBuild Avx2FastSearch();
FastSearchBuild Avx512FastSearch();
FastSearchBuild BestFastSearchBuild();

bool ProcessorHasAvx2();
bool ProcessorHasAvx512();

}  // namespace virelle
