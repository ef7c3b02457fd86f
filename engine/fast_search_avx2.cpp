// The fast search built for processors with AVX2, BMI1, BMI2, POPCNT and LZCNT.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

FastSearchBuild Avx2FastSearch() { return {SearchBelowRootMove, RootSlotSearch}; }

}  // namespace virelle
