#include "engine/fast_search.h"

namespace virelle {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("lzcnt");
#else
  return false;
#endif
}

bool FastSearchNode(SearchContext& context, std::int32_t colour) {
  static const bool avx2 = ProcessorHasAvx2();
  return avx2 ? FastSearchNodeAvx2(context, colour) : FastSearchNodeBaseline(context, colour);
}

}  // namespace virelle
