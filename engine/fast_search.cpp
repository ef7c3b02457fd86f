#include "engine/fast_search.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace virelle {

bool ProcessorHasAvx2() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("bmi") || !__builtin_cpu_supports("popcnt"))
    return false;
  // BMI2 and LZCNT, asked of the processor itself: not every compiler's
  // __builtin_cpu_supports knows them.
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) || !(ebx & (1u << 8))) return false;
  return __get_cpuid(0x80000001, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 5));
#else
  return false;
#endif
}

// The library asks the system too: it counts AVX-512 only where the system
// saves the registers' state.
bool ProcessorHasAvx512() {
#if defined(__x86_64__) && defined(__GNUC__)
  return ProcessorHasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512bw");
#else
  return false;
#endif
}

FastSearchBuild BestFastSearchBuild() {
  static const FastSearchBuild build = ProcessorHasAvx512() ? Avx512FastSearch()
                                       : ProcessorHasAvx2() ? Avx2FastSearch()
                                                            : BaselineFastSearch();
  return build;
}

}  // namespace virelle
