// The position as two 64-bit masks, one bit per playable square (squares.h:
// A1 is bit 0, H1 bit 7 and H8 bit 63). Moving right is a shift left by 1,
// moving down a shift left by 8.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__AVX2__) || defined(__BMI2__)
#include <immintrin.h>
#endif

#include "engine/squares.h"
#include "engine/types.h"

namespace virelle {

constexpr Bitboard CornerBits = 0x8100000000000081ull;
constexpr Bitboard InnerBits = 0x007E7E7E7E7E7E00ull;  // every square off the edges
constexpr Bitboard NotEdgeColumns = 0x7E7E7E7E7E7E7E7Eull;

namespace bits {

// Rays[d][bit]: the squares from bit outwards in direction d, bit itself
// excluded. Directions 0..3 run towards higher bits (right, down-left, down,
// down-right), 4..7 towards lower ones (left, up-right, up, up-left).
constexpr std::array<int, 8> RayRowSteps = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> RayColumnSteps = {1, -1, 0, 1, -1, 1, 0, -1};

constexpr std::array<std::array<Bitboard, 64>, 8> MakeRays() {
  std::array<std::array<Bitboard, 64>, 8> rays{};
  for (int d = 0; d < 8; ++d) {
    for (int bit = 0; bit < 64; ++bit) {
      Bitboard ray = 0;
      int row = bit / 8 + RayRowSteps[d], column = bit % 8 + RayColumnSteps[d];
      for (; row >= 0 && row < 8 && column >= 0 && column < 8;
           row += RayRowSteps[d], column += RayColumnSteps[d])
        ray |= Bitboard{1} << (row * 8 + column);
      rays[d][bit] = ray;
    }
  }
  return rays;
}

inline constexpr std::array<std::array<Bitboard, 64>, 8> Rays = MakeRays();

// LastFlipCounts[at][line]: the discs turned over on both sides of `at` of a
// line whose set bits are the mover's discs and whose other bits are the
// opponent's.
constexpr std::array<std::array<std::uint8_t, 256>, 8> MakeLastFlipCounts() {
  std::array<std::array<std::uint8_t, 256>, 8> counts{};
  for (int at = 0; at < 8; ++at) {
    for (int line = 0; line < 256; ++line) {
      int turned = 0;
      for (const int step : {-1, 1}) {
        int run = 0, k = at + step;
        for (; k >= 0 && k < 8 && !((line >> k) & 1); k += step) ++run;
        if (k >= 0 && k < 8) turned += run;
      }
      counts[at][line] = static_cast<std::uint8_t>(turned);
    }
  }
  return counts;
}
inline constexpr std::array<std::array<std::uint8_t, 256>, 8> LastFlipCounts = MakeLastFlipCounts();

// The two diagonals through each square, the square itself left out.
constexpr std::array<std::array<Bitboard, 2>, 64> MakeDiagonals() {
  std::array<std::array<Bitboard, 2>, 64> diagonals{};
  for (int bit = 0; bit < 64; ++bit)
    diagonals[bit] = {{Rays[1][bit] | Rays[5][bit], Rays[3][bit] | Rays[7][bit]}};
  return diagonals;
}
inline constexpr std::array<std::array<Bitboard, 2>, 64> Diagonals = MakeDiagonals();

}  // namespace bits

// The fast search is compiled once for any x86-64 processor and once for
// processors with AVX2; each build must get its own copy of these helpers,
// hence the unnamed namespace.
namespace {

// Without a population count instruction the library calls a helper; this is
// the same sum done in place.
constexpr int CountBits(Bitboard x) {
#if defined(__POPCNT__)
  return std::popcount(x);
#else
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
#endif
}

inline int LowestBit(Bitboard x) { return std::countr_zero(x); }

#if defined(__AVX2__)
// The four 64-bit lanes or-ed together.
inline Bitboard FoldLanes(__m256i lanes) {
  __m128i folded = _mm_or_si128(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  folded = _mm_or_si128(folded, _mm_unpackhi_epi64(folded, folded));
  return static_cast<Bitboard>(_mm_cvtsi128_si64(folded));
}
#endif

template <int Shift>
constexpr Bitboard Step(Bitboard x) {
  if constexpr (Shift > 0) return x << Shift;
  else return x >> -Shift;
}

// The squares just past a run of `passable` discs that starts next to a disc
// of `player`, along one direction. Runs are at most six discs long: two
// single steps, then two double steps over pairs of passable discs.
template <int Shift>
constexpr Bitboard RunEnds(Bitboard player, Bitboard passable) {
  Bitboard run = passable & Step<Shift>(player);
  run |= passable & Step<Shift>(run);
  const Bitboard pairs = passable & Step<Shift>(passable);
  run |= pairs & Step<2 * Shift>(run);
  run |= pairs & Step<2 * Shift>(run);
  return Step<Shift>(run);
}

// The squares next to any of `discs`.
constexpr Bitboard Neighbours(Bitboard discs) {
  const Bitboard notA = 0xFEFEFEFEFEFEFEFEull, notH = 0x7F7F7F7F7F7F7F7Full;
  const Bitboard row = discs | ((discs << 1) & notA) | ((discs >> 1) & notH);
  return (row | (row << 8) | (row >> 8)) & ~discs;
}

#if defined(__AVX2__)
// The squares past the runs, four directions to a register: right, down,
// down-left and down-right shifting left, their opposites shifting right;
// still to be or-ed together and kept where empty.
inline __m256i RunEndLanes(Bitboard player, Bitboard opponent) {
  const __m256i shifts = _mm256_set_epi64x(9, 7, 8, 1);
  const __m256i doubled = _mm256_set_epi64x(18, 14, 16, 2);
  const __m256i p = _mm256_set1_epi64x(static_cast<long long>(player));
  // A run across a side edge would wrap: only the vertical lane may pass them.
  constexpr long long Inner = static_cast<long long>(NotEdgeColumns);
  const __m256i passable = _mm256_and_si256(_mm256_set1_epi64x(static_cast<long long>(opponent)),
                                            _mm256_set_epi64x(Inner, Inner, -1, Inner));
  __m256i up = _mm256_and_si256(passable, _mm256_sllv_epi64(p, shifts));
  __m256i down = _mm256_and_si256(passable, _mm256_srlv_epi64(p, shifts));
  up = _mm256_or_si256(up, _mm256_and_si256(passable, _mm256_sllv_epi64(up, shifts)));
  down = _mm256_or_si256(down, _mm256_and_si256(passable, _mm256_srlv_epi64(down, shifts)));
  const __m256i upPairs = _mm256_and_si256(passable, _mm256_sllv_epi64(passable, shifts));
  const __m256i downPairs = _mm256_and_si256(passable, _mm256_srlv_epi64(passable, shifts));
  up = _mm256_or_si256(up, _mm256_and_si256(upPairs, _mm256_sllv_epi64(up, doubled)));
  down = _mm256_or_si256(down, _mm256_and_si256(downPairs, _mm256_srlv_epi64(down, doubled)));
  up = _mm256_or_si256(up, _mm256_and_si256(upPairs, _mm256_sllv_epi64(up, doubled)));
  down = _mm256_or_si256(down, _mm256_and_si256(downPairs, _mm256_srlv_epi64(down, doubled)));
  return _mm256_or_si256(_mm256_sllv_epi64(up, shifts), _mm256_srlv_epi64(down, shifts));
}
#endif

// Every empty square where `player` may move.
inline Bitboard LegalMoves(Bitboard player, Bitboard opponent) {
#if defined(__AVX2__)
  const Bitboard moves = FoldLanes(RunEndLanes(player, opponent));
#else
  const Bitboard inner = opponent & NotEdgeColumns;  // a run across a side edge would wrap
  const Bitboard moves = RunEnds<1>(player, inner) | RunEnds<-1>(player, inner) |
                         RunEnds<8>(player, opponent) | RunEnds<-8>(player, opponent) |
                         RunEnds<7>(player, inner) | RunEnds<-7>(player, inner) |
                         RunEnds<9>(player, inner) | RunEnds<-9>(player, inner);
#endif
  return moves & ~(player | opponent);
}

// The discs that a move of `player` on `bit` turns over: along each line,
// the opponent's discs up to the first square that is not the opponent's,
// when that square is the player's. Line by line, each line's few steps
// independent of the others': the flips come soon after the move is known.
template <int Bit, int D>
inline Bitboard FlipsAlong(Bitboard player, Bitboard opponent) {
  constexpr Bitboard ray = bits::Rays[D][Bit];
  if constexpr (std::popcount(ray) < 2) {
    return 0;  // no room for a disc to turn over and one to close the run
  } else if constexpr (D < 4) {  // towards higher bits: the end of the run is the lowest stop
    const Bitboard stop = ray & ~opponent;
    const Bitboard end = stop & (0 - stop) & player;
    const Bitboard below = end - 1;  // every bit when the line has no end of the player's
    return ray & below & ~static_cast<Bitboard>(static_cast<std::int64_t>(below) >> 63);
  } else {  // towards lower bits: the highest stop, none when the run meets the edge
    const int zeros = std::countl_zero(ray & ~opponent);  // 64 without a stop: the shift wraps to bit 63
    const Bitboard end = ((Bitboard{1} << 63) >> (zeros & 63)) & player & ray;
    return ray & (0 - (end << 1));  // nothing when end is 0
  }
}

template <int Bit>
Bitboard FlipsAt(Bitboard player, Bitboard opponent) {
  return FlipsAlong<Bit, 0>(player, opponent) | FlipsAlong<Bit, 1>(player, opponent) |
         FlipsAlong<Bit, 2>(player, opponent) | FlipsAlong<Bit, 3>(player, opponent) |
         FlipsAlong<Bit, 4>(player, opponent) | FlipsAlong<Bit, 5>(player, opponent) |
         FlipsAlong<Bit, 6>(player, opponent) | FlipsAlong<Bit, 7>(player, opponent);
}

template <int... Bits>
constexpr std::array<Bitboard (*)(Bitboard, Bitboard), 64> MakeFlipsAt(std::integer_sequence<int, Bits...>) {
  return {FlipsAt<Bits>...};
}

// One function per square, with only the lines long enough to turn a disc
// over, each without a branch: which lines turn discs over is anybody's
// guess.
inline constexpr std::array<Bitboard (*)(Bitboard, Bitboard), 64> FlipsAtSquare =
    MakeFlipsAt(std::make_integer_sequence<int, 64>{});

inline Bitboard Flips(int bit, Bitboard player, Bitboard opponent) { return FlipsAtSquare[bit](player, opponent); }

// With one empty square left every other square holds a disc, so along each
// line through it the discs that a move there turns over follow from where
// the mover's own discs stand. Lines are read as eight bits, by column (rows
// and diagonals) or by row (columns); a diagonal's missing squares read as
// the opponent's, which never closes a run.
inline int LastSquareFlipCount(int bit, Bitboard player) {
  const int row = bit >> 3, column = bit & 7;
  const Bitboard byColumn = 0x0101010101010101ull;   // gathers a line with one square per column
  const unsigned rowLine = (player >> (8 * row)) & 0xFF;
#if defined(__BMI2__)
  const unsigned columnLine = static_cast<unsigned>(_pext_u64(player >> column, 0x0101010101010101ull));
#else
  const Bitboard byRow = 0x0102040810204080ull;  // gathers a column, row by row
  const unsigned columnLine = (((player >> column) & 0x0101010101010101ull) * byRow) >> 56;
#endif
  const unsigned diagonal = ((player & bits::Diagonals[bit][0]) * byColumn) >> 56;
  const unsigned antidiagonal = ((player & bits::Diagonals[bit][1]) * byColumn) >> 56;
  return bits::LastFlipCounts[column][rowLine] + bits::LastFlipCounts[row][columnLine] +
         bits::LastFlipCounts[column][diagonal] + bits::LastFlipCounts[column][antidiagonal];
}

// Whether `player` may move on one of the corners: the three lines from each
// empty corner next to an opponent's disc.
inline bool HasCornerMove(Bitboard player, Bitboard opponent) {
  const Bitboard candidates = ~(player | opponent) & CornerBits & Neighbours(opponent);
  if (candidates == 0) return false;
  Bitboard flips = 0;
  if (candidates & (Bitboard{1} << 0)) flips |= FlipsAt<0>(player, opponent);
  if (candidates & (Bitboard{1} << 7)) flips |= FlipsAt<7>(player, opponent);
  if (candidates & (Bitboard{1} << 56)) flips |= FlipsAt<56>(player, opponent);
  if (candidates & (Bitboard{1} << 63)) flips |= FlipsAt<63>(player, opponent);
  return flips != 0;
}

}  // namespace
}  // namespace virelle
