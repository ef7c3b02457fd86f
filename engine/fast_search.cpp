#include "engine/fast_search.h"

#include "engine/board.h"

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

Bitboard BoardDiscs(std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (Board[SquareOfBit(bit)] == colour) discs |= Bitboard{1} << bit;
  return discs;
}

// Takes the last move back on bitboards, from its flip counts.
std::int32_t LastMoverMobilityOfBoard() {
  if (MoveCount == 0 || History[MoveCount].square == Pass) return 0;
  const MoveRecord& record = History[MoveCount];
  const std::int32_t lastMover = Board[record.square];
  Bitboard flips = 0;
  for (int k = 0; k < 8; ++k)
    for (int i = 1; i <= record.FlipCounts[k]; ++i) flips |= BitOf(record.square + i * DirectionOffsets[k]);
  const Bitboard before = BoardDiscs(lastMover) & ~flips & ~BitOf(record.square);
  return CountBits(LegalMoves(before, BoardDiscs(3 - lastMover) | flips));
}

}  // namespace virelle
