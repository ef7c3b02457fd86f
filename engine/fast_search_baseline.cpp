// The fast search built for any x86-64 processor.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

bool FastSearchNodeBaseline(SearchContext& context, std::int32_t colour) { return SearchBelowRootMove(context, colour); }

SlotSearch FastRootSlotSearchBaseline(bool exhaustive) { return RootSlotSearch(exhaustive); }

}  // namespace virelle
