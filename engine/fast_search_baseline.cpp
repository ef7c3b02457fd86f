// The fast search built for any x86-64 processor.
#include "engine/fast_search.h"
#include "engine/fast_search_nodes.h"

namespace virelle {

FastSearchBuild BaselineFastSearch() { return {SearchBelowRootMove, RootSlotSearch}; }

}  // namespace virelle
