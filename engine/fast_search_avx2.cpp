// The fast search built for processors with AVX2, BMI1, BMI2, POPCNT and LZCNT.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

bool FastSearchNodeAvx2(SearchContext& context, std::int32_t colour) { return SearchBelowRootMove(context, colour); }

SlotSearch FastRootSlotSearchAvx2(bool exhaustive) { return RootSlotSearch(exhaustive); }

}  // namespace virelle
