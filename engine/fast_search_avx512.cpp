// The fast search built for processors with AVX-512 (F, VL and BW) besides
// everything the AVX2 build asks for. The source is the same; the compiler
// merges the masks' ands and ors into three-way logic instructions.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

FastSearchBuild Avx512FastSearch() { return {SearchBelowRootMove, RootSlotSearch}; }

}  // namespace virelle
