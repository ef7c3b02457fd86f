// The fast search built for processors with AVX-512 (F, VL and BW) besides
// everything the AVX2 build asks for. The source is the same; the compiler
// merges the masks' ands and ors into three-way logic instructions.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

bool FastSearchNodeAvx512(SearchContext& context, std::int32_t colour) {
  return SearchBelowRootMove(context, colour);
}

SlotSearch FastRootSlotSearchAvx512(bool exhaustive) { return RootSlotSearch(exhaustive); }

}  // namespace virelle
