// Evaluate on bitboards: the same score from the same terms, without walking
// the board square by square. The fast search scores its leaves with it.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/bitboard.h"
#include "engine/evaluate.h"

namespace virelle {

// SquareWeights by bit, and the sums of the weights of each row's 256
// patterns of discs. Filled once by InitEvaluationTables, with the edge
// tables below; read-only from then on.
extern std::array<std::int32_t, 64> BitWeights;
extern std::array<std::array<std::int16_t, 256>, 8> RowWeightSums;

// The Evaluate score of a leaf, with `leafSide` to move (the computer plays
// `computerColour`), when the side that made the last move had
// `lastMoverMobility` moves before it. Counts no leaf and ignores the horizon.
std::int32_t FastEvaluate(Bitboard computer, Bitboard human, std::int32_t leafSide, std::int32_t computerColour,
                          std::int32_t lastMoverMobility, const LeafCoefficients& coefficients);

// The edge rules by table. Every edge is read as one 16-bit line per colour,
// laid out as row 1 and row 2 seen from A1: bits 0..7 the edge from its start
// corner to its far corner, bit 8 the start corner's neighbour on the other
// edge, bits 9..14 the squares just inside the edge (the ring), bit 15 the far
// corner's neighbour on the other edge. The edge squares and the four middle
// squares of the ring are written by no other edge's rules; the two ends of
// the ring, next to the corners, get 5 whenever their corner is taken, from
// whichever edge.
//
// What the rules write on the middle four of the ring depends on the edge and
// on the ring. A table by edge gives the change on the edge and one of a few
// ring rules, scored by a second table by the middle four's contents; only
// when a corner's inner run may reach into the middle four (a corner, its
// two neighbours along the edge, its neighbour on the other edge and the
// first two ring squares, all of one colour) are the runs walked.
enum RingRule : std::uint8_t {
  NoRingRule,
  StartCornerRule,  // 3 on the two middle squares nearer the start corner
  FarCornerRule,    // 3 on the two nearer the far corner
  BothCornersRule,
  BetweenRule,  // -5, 0, 0, -5; BetweenRule + 3 * (colour - 1) + steep side
  RingRules = BetweenRule + 6
};

struct EdgeEntry {
  std::int16_t change;     // on the six squares between the corners
  std::uint8_t ringRule;
  std::uint8_t innerCaps;  // how far the start corner's inner run may reach; the far one's << 4
};

// The squares of an edge line, by its bits.
constexpr std::uint32_t EdgeSquaresMask = 0x00FF;  // bits 0..7: the edge itself
constexpr std::uint32_t StartCornerBit = 0x0001;
constexpr std::uint32_t FarCornerBit = 0x0080;
constexpr std::uint32_t StartNeighbourBit = 0x0100;  // the start corner's neighbour on the other edge
constexpr std::uint32_t FarNeighbourBit = 0x8000;    // the far corner's
constexpr int RingShift = 9;                         // bits 9..14: the ring, as six bits
constexpr std::uint32_t RingMask = 0x3F;
constexpr int MiddleFourShift = 10;  // bits 10..13: the ring's middle four
constexpr std::uint32_t MiddleFourMask = 0x0F;
// Of the ring's six bits: the middle four, and the two of them nearer each
// corner, which the corner's rule makes 3.
constexpr std::uint32_t RingMiddleFour = 0b011110;
constexpr std::uint32_t RingNearStart = 0b000110;
constexpr std::uint32_t RingNearFar = 0b011000;
// What a corner's inner run needs to reach into the middle four: the
// corner, its neighbour on the other edge and the first two ring squares
// all of one colour, and a cap of at least 2.
constexpr std::uint32_t StartRunSquares = StartCornerBit | StartNeighbourBit | (0b000011u << RingShift);
constexpr std::uint32_t FarRunSquares = FarCornerBit | FarNeighbourBit | (0b110000u << RingShift);
constexpr std::uint8_t StartCapMask = 0x0F;
constexpr int FarCapShift = 4;
constexpr std::uint8_t StartCapAtLeastTwo = 0x0E;
constexpr std::uint8_t FarCapAtLeastTwo = 0xE0;
static_assert(StartRunSquares == 0x0701 && FarRunSquares == 0xE080);

constexpr int EdgeConfigurations = 6561;  // 3^8
constexpr int RingConfigurations = 81;    // 3^4
extern std::array<EdgeEntry, EdgeConfigurations> EdgeTable;
extern std::array<std::array<std::int16_t, RingConfigurations>, RingRules> RingTable;

template <int Digits>
constexpr std::array<std::uint16_t, 1 << Digits> MakeTernary() {
  std::array<std::uint16_t, 1 << Digits> ternary{};
  for (int b = 0; b < (1 << Digits); ++b) {
    int value = 0;
    for (int k = Digits - 1; k >= 0; --k) value = value * 3 + ((b >> k) & 1);
    ternary[b] = static_cast<std::uint16_t>(value);
  }
  return ternary;
}
inline constexpr std::array<std::uint16_t, 256> Ternary = MakeTernary<8>();
inline constexpr std::array<std::uint16_t, 16> Ternary4 = MakeTernary<4>();

constexpr std::array<std::uint8_t, 256> MakeReversed() {
  std::array<std::uint8_t, 256> reversed{};
  for (int b = 0; b < 256; ++b) {
    int r = 0;
    for (int k = 0; k < 8; ++k) r |= ((b >> k) & 1) << (7 - k);
    reversed[b] = static_cast<std::uint8_t>(r);
  }
  return reversed;
}
inline constexpr std::array<std::uint8_t, 256> Reversed = MakeReversed();

constexpr std::array<std::int8_t, 64> MakeBitsIn6() {
  std::array<std::int8_t, 64> counts{};
  for (int b = 0; b < 64; ++b) counts[b] = static_cast<std::int8_t>(std::popcount(static_cast<unsigned>(b)));
  return counts;
}
inline constexpr std::array<std::int8_t, 64> BitsIn6 = MakeBitsIn6();

constexpr int RingBaseWeight = -2;  // the middle four of every ring in SquareWeights

// The positional sum, the table weights with the edge rules' changes, is
// added up by regions: each edge's two outer rows or columns, which are all
// that its rules read, and the 4x4 centre, which no rule touches. Rows 1-2
// and 7-8 count the weights of all their squares and the corners' diagonal
// neighbours, columns A-B and G-H only those of rows 3-6.
//
// Edges change seldom between neighbouring leaves: each edge's last sums
// worked out are kept, by the contents of its region: 32 bits, 16 squares
// of each colour (EdgeKey), so that an entry takes 8 bytes and many fit the
// caches.
constexpr std::array<Bitboard, 4> EdgeRegions = {0x000000000000FFFFull, 0x0303030303030303ull,
                                                 0xFFFF000000000000ull, 0xC0C0C0C0C0C0C0C0ull};
constexpr std::array<Bitboard, 4> EdgeWeighedSquares = {0x000000000000FFFFull, 0x0000030303030000ull,
                                                        0xFFFF000000000000ull, 0x0000C0C0C0C00000ull};
constexpr Bitboard CentreSquares = 0x00003C3C3C3C0000ull;
static_assert(std::popcount(EdgeWeighedSquares[0]) + std::popcount(EdgeWeighedSquares[1]) +
                      std::popcount(EdgeWeighedSquares[2]) + std::popcount(EdgeWeighedSquares[3]) +
                      std::popcount(CentreSquares) ==
                  64 &&
              (EdgeWeighedSquares[0] | EdgeWeighedSquares[1] | EdgeWeighedSquares[2] | EdgeWeighedSquares[3] |
               CentreSquares) == ~Bitboard{0});  // every square counted once
constexpr int EdgeMemoBits = 14;  // 128 KiB an edge; more entries miss the caches more
struct EdgeMemoEntry {
  std::uint32_t key;  // see EdgeKey
  std::int32_t sum;
};
// Each thread keeps its own memo, cleared the first time the thread uses it.
// A plain array: through std::array's operator[], the check of the
// sanitizers' build that the thread's array is not null is miscompiled by
// GCC 12 (it branches on the flags of another instruction) and reports a
// null pointer that is none.
extern thread_local constinit EdgeMemoEntry EdgeMemo[4][1 << EdgeMemoBits];
extern thread_local constinit bool EdgeMemoCleared;
void ClearEdgeMemo();
inline void EnsureEdgeMemo() {
  if (!EdgeMemoCleared) ClearEdgeMemo();
}

// The weights of the centre's squares by the patterns of rows 3-4 and 5-6,
// four squares of each row.
extern std::array<std::array<std::int16_t, 256>, 2> CentreWeightSums;

// The change on the middle four of an edge's ring when the corners' inner
// runs may reach into it; walks the runs.
std::int32_t RingChangeWithRuns(const EdgeEntry& entry, std::uint32_t computerLine, std::uint32_t humanLine);

namespace {  // one copy per build of the fast search, as in bitboard.h

// An edge region's contents as 32 bits: the computer's 16 squares, then the
// human's. The column edges hold four bits of each row, gathered.
inline std::uint32_t GatherLowNibbles(Bitboard x) {
#if defined(__BMI2__)
  return static_cast<std::uint32_t>(_pext_u64(x, 0x0F0F0F0F0F0F0F0Full));
#else
  x &= 0x0F0F0F0F0F0F0F0Full;
  x = (x | x >> 4) & 0x00FF00FF00FF00FFull;
  x = (x | x >> 8) & 0x0000FFFF0000FFFFull;
  return static_cast<std::uint32_t>(x | x >> 16);
#endif
}

template <int Edge>
inline std::uint32_t EdgeKey(Bitboard computer, Bitboard human) {
  const Bitboard c = computer & EdgeRegions[Edge], h = human & EdgeRegions[Edge];
  if constexpr (Edge == 0) return static_cast<std::uint32_t>(c | h << 16);
  if constexpr (Edge == 1) return GatherLowNibbles(c | h << 2);
  if constexpr (Edge == 2) return static_cast<std::uint32_t>((c >> 48) | (h >> 32));
  return GatherLowNibbles((c | h >> 2) >> 4);
}

// The sum of the table weights of `discs`.
inline std::int32_t WeightSum(Bitboard discs) {
  std::int32_t sum = 0;
  for (int row = 0; row < 8; ++row) sum += RowWeightSums[row][(discs >> (8 * row)) & 0xFF];
  return sum;
}

inline std::int32_t CentreWeightSum(Bitboard discs) {
#if defined(__BMI2__)
  const auto centre = static_cast<std::uint32_t>(_pext_u64(discs, CentreSquares));
  return CentreWeightSums[0][centre & 0xFF] + CentreWeightSums[1][centre >> 8];
#else
  return CentreWeightSums[0][((discs >> 18) & 0x0F) | ((discs >> 22) & 0xF0)] +
         CentreWeightSums[1][((discs >> 34) & 0x0F) | ((discs >> 38) & 0xF0)];
#endif
}

// Edge rules can apply to an edge only with one of its corners taken, or
// with its four middle squares held by one colour. Edges in the order of
// CornerEdges.
constexpr Bitboard EdgeCorners[4] = {0x0000000000000081ull, 0x0100000000000001ull,
                                     0x8100000000000000ull, 0x8000000000000080ull};
constexpr Bitboard EdgeMiddles[4] = {0x000000000000003Cull, 0x0000010101010000ull,
                                     0x3C00000000000000ull, 0x0000808080800000ull};

inline bool EdgeRulesMayApply(Bitboard computer, Bitboard human, int edge) {
  return ((computer | human) & EdgeCorners[edge]) || (computer & EdgeMiddles[edge]) == EdgeMiddles[edge] ||
         (human & EdgeMiddles[edge]) == EdgeMiddles[edge];
}

constexpr std::uint32_t Column(Bitboard x, int column) {
  return static_cast<std::uint32_t>((((x >> column) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
}

// Edge `Edge` of CornerEdges as a line.
template <int Edge>
inline std::uint32_t EdgeLine(Bitboard x) {
  if constexpr (Edge == 0) return static_cast<std::uint32_t>(x & 0xFFFF);
  if constexpr (Edge == 1) return Column(x, 0) | Column(x, 1) << 8;
  if constexpr (Edge == 2) return Reversed[x >> 56] | static_cast<std::uint32_t>(Reversed[(x >> 48) & 0xFF]) << 8;
  if constexpr (Edge == 3) return Reversed[Column(x, 7)] | static_cast<std::uint32_t>(Reversed[Column(x, 6)]) << 8;
}

template <int Edge>
inline std::int32_t EdgeChangeByTable(Bitboard computer, Bitboard human) {
  const std::uint32_t computerLine = EdgeLine<Edge>(computer);
  const std::uint32_t humanLine = EdgeLine<Edge>(human);
  const EdgeEntry& entry =
      EdgeTable[Ternary[computerLine & EdgeSquaresMask] + 2 * Ternary[humanLine & EdgeSquaresMask]];
  const std::uint32_t startLine = computerLine & StartCornerBit ? computerLine : humanLine;
  const std::uint32_t farLine = computerLine & FarCornerBit ? computerLine : humanLine;
  const bool startRun = (entry.innerCaps & StartCapAtLeastTwo) && (startLine & StartRunSquares) == StartRunSquares;
  const bool farRun = (entry.innerCaps & FarCapAtLeastTwo) && (farLine & FarRunSquares) == FarRunSquares;
  if (startRun || farRun) [[unlikely]]
    return entry.change + RingChangeWithRuns(entry, computerLine, humanLine);
  return entry.change +
         RingTable[entry.ringRule][Ternary4[(computerLine >> MiddleFourShift) & MiddleFourMask] +
                                   2 * Ternary4[(humanLine >> MiddleFourShift) & MiddleFourMask]];
}

// The squares diagonally next to the corners weigh 5 instead of -24 once
// their corner is taken: rows 1-2 and 7-8 hold both.
template <int Edge>
inline std::int32_t CornerNeighbourChange(Bitboard computer, Bitboard human) {
  if constexpr (Edge == 1 || Edge == 3) return 0;
  const Bitboard corners = (computer | human) & CornerBits;
  Bitboard x;
  if constexpr (Edge == 0) x = ((corners & 0x01) << 9) | ((corners & 0x80) << 7);
  else x = ((corners >> 7) & (Bitboard{1} << 49)) | ((corners >> 9) & (Bitboard{1} << 54));
  return (5 - (-24)) * (CountBits(computer & x) - CountBits(human & x));
}

// The positional sum over the region of edge `Edge`, from scratch.
template <int Edge>
std::int32_t EdgeRegionSum(Bitboard computer, Bitboard human) {
  const std::int32_t rules = EdgeRulesMayApply(computer, human, Edge) ? EdgeChangeByTable<Edge>(computer, human) : 0;
  return rules + CornerNeighbourChange<Edge>(computer, human) + WeightSum(computer & EdgeWeighedSquares[Edge]) -
         WeightSum(human & EdgeWeighedSquares[Edge]);
}

template <int Edge>
inline std::int32_t EdgeRegionPositional(Bitboard computer, Bitboard human) {
  const std::uint32_t key = EdgeKey<Edge>(computer, human);
  EdgeMemoEntry& memo = EdgeMemo[Edge][(key * 0x9E3779B97F4A7C15ull) >> (64 - EdgeMemoBits)];
  if (memo.key != key) [[unlikely]] memo = {key, EdgeRegionSum<Edge>(computer, human)};
  return memo.sum;
}

// The sum of the work weights of the computer's discs minus the human's:
// what the table and the edge rules make of the position.
[[gnu::always_inline]] inline std::int32_t Positional(Bitboard computer, Bitboard human) {
  return EdgeRegionPositional<0>(computer, human) + EdgeRegionPositional<1>(computer, human) +
         EdgeRegionPositional<2>(computer, human) + EdgeRegionPositional<3>(computer, human) +
         CentreWeightSum(computer) - CentreWeightSum(human);
}

// The inner squares holding a disc with 3 to 6 empty neighbours, among some
// empty squares that the caller masks off. An inner square's eight neighbours
// are all on the board, so the shifts need no masks there. The empty squares
// of each 3x3 block are added up, first down the columns, then across; on a
// disc's square the block's count is its neighbours'.
inline Bitboard FrontierSquares(Bitboard empty) {
#if defined(__AVX512VL__)
  // The same sums in a vector register, where three-way logic merges each
  // adder's two or three operations into one.
  constexpr int Xor3 = 0x96, Majority = 0xE8, XorAnd = 0x78, And3 = 0x80, AndNotAnd = 0x20;
  const __m128i e = _mm_cvtsi64_si128(static_cast<long long>(empty));
  const __m128i up = _mm_slli_epi64(e, 8), down = _mm_srli_epi64(e, 8);
  const __m128i ones3 = _mm_ternarylogic_epi64(up, e, down, Xor3);
  const __m128i twos3 = _mm_ternarylogic_epi64(up, e, down, Majority);
  const __m128i onesLeft = _mm_slli_epi64(ones3, 1), onesRight = _mm_srli_epi64(ones3, 1);
  const __m128i twosLeft = _mm_slli_epi64(twos3, 1), twosRight = _mm_srli_epi64(twos3, 1);
  const __m128i ones = _mm_ternarylogic_epi64(onesLeft, ones3, onesRight, Xor3);
  const __m128i onesCarry = _mm_ternarylogic_epi64(onesLeft, ones3, onesRight, Majority);
  const __m128i twosSum = _mm_ternarylogic_epi64(twosLeft, twos3, twosRight, Xor3);
  const __m128i twosCarry = _mm_ternarylogic_epi64(twosLeft, twos3, twosRight, Majority);
  const __m128i twos = _mm_xor_si128(twosSum, onesCarry);
  const __m128i fours = _mm_ternarylogic_epi64(twosCarry, twosSum, onesCarry, XorAnd);
  const __m128i eights = _mm_ternarylogic_epi64(twosCarry, twosSum, onesCarry, And3);
  const __m128i inRange = _mm_ternarylogic_epi64(fours, twos, ones, XorAnd);
  const __m128i inner = _mm_cvtsi64_si128(static_cast<long long>(InnerBits));
  return static_cast<Bitboard>(_mm_cvtsi128_si64(_mm_ternarylogic_epi64(inner, eights, inRange, AndNotAnd)));
#else
  // Each column of three as a two-bit count: ones and twos.
  const Bitboard up = empty << 8, down = empty >> 8, upXorSelf = up ^ empty;
  const Bitboard ones3 = upXorSelf ^ down, twos3 = (up & empty) | (down & upXorSelf);
  // Three columns side by side: their ones and their twos, each three bits
  // with a carry.
  const Bitboard onesLeft = ones3 << 1, onesRight = ones3 >> 1, onesPair = onesLeft ^ ones3;
  const Bitboard ones = onesPair ^ onesRight, onesCarry = (onesLeft & ones3) | (onesRight & onesPair);
  const Bitboard twosLeft = twos3 << 1, twosRight = twos3 >> 1, twosPair = twosLeft ^ twos3;
  const Bitboard twosSum = twosPair ^ twosRight, twosCarry = (twosLeft & twos3) | (twosRight & twosPair);
  const Bitboard twos = twosSum ^ onesCarry, twosSumCarry = twosSum & onesCarry;
  const Bitboard fours = twosCarry ^ twosSumCarry, eights = twosCarry & twosSumCarry;
  return InnerBits & ~eights & (fours ^ (twos & ones));
#endif
}

[[gnu::always_inline]] inline std::int32_t ScoreLeaf(Bitboard computer, Bitboard human, bool computerToMove,
                                                     std::int32_t leafMobility, std::int32_t lastMoverMobility,
                                                     const LeafCoefficients& coefficients) {
  const std::int32_t positional = Positional(computer, human);

  const Bitboard frontier = FrontierSquares(~(computer | human));
  const std::int32_t frontierDifference = CountBits(frontier & human) - CountBits(frontier & computer);

  return EvaluationScore(positional, lastMoverMobility, leafMobility, computerToMove, frontierDifference,
                         CountBits(computer), CountBits(human), coefficients);
}

inline std::int32_t FinalScoreOf(Bitboard computer, Bitboard human) {
  return FinalScoreOfCounts(CountBits(computer), CountBits(human));
}

}  // namespace
}  // namespace virelle
