/*
 * Scores a position from bitboards by adding up precomputed sums. The tables are built once, in
 * order of need: weights by bit, then sums by row, then the centre and edge tables that read them.
 * FastEvaluate prepares the tables and the calling thread's memo before it hands the leaf to
 * ScoreLeaf; code that calls ScoreLeaf directly must have done both. Ring changes come from
 * RingTable, except where a corner's run can reach inward and RingChangeWithRuns has to walk it.
 */
#include "engine/fast_evaluate.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/board.h"
#include "engine/edge_rules.h"
#include "engine/sides.h"

namespace virelle {

std::array<std::int32_t, 64> BitWeights{};
std::array<std::array<std::int16_t, 256>, 8> RowWeightSums{};
std::array<std::array<std::int16_t, 256>, 2> CentreWeightSums{};
std::array<EdgeEntry, EdgeConfigurations> EdgeTable{};
std::array<std::array<std::int16_t, RingConfigurations>, RingRules> RingTable{};
// Entries stay valid from one position or search to the next: a sum depends only on its key and
// the fixed tables, not on the coefficients.
thread_local constinit EdgeMemoEntry EdgeMemo[4][1 << EdgeMemoBits]{};
thread_local constinit bool EdgeMemoCleared = false;

namespace {

// Maps ten-wide cell numbers to bits: cell 18 is row 1, column 8 and gets a bit, cell 19 would be
// column 9 and gets -1.
constexpr std::array<std::int8_t, BoardCells> MakeBitOfCell() {
  std::array<std::int8_t, BoardCells> bits{};
  for (Square s = 0; s < BoardCells; ++s) {
    const int row = s / 10, column = s % 10;
    bits[s] = (row >= 1 && row <= 8 && column >= 1 && column <= 8)
                  ? static_cast<std::int8_t>(BitOfSquare(s))
                  : std::int8_t{-1};
  }
  return bits;
}
constexpr std::array<std::int8_t, BoardCells> BitOfCell = MakeBitOfCell();

// The edge rules of Evaluate (edge_rules.h), read from the bitboards and
// writing into a sparse copy of the work weights: only the squares they
// touch. Cells read 0 (empty), 1 (computer) or 2 (human).
class EdgeRules {
 public:
  EdgeRules(Bitboard computer, Bitboard human) : computer_(computer), human_(human) {}

  void Apply() { ApplyEdgeRules(*this); }

  std::int32_t WeightAt(int bit) const {
    return (touched_ >> bit) & 1 ? weights_[bit] : BitWeights[bit];
  }

  std::int32_t Change() const {
    std::int32_t change = 0;
    for (Bitboard rest = touched_ & computer_; rest; rest &= rest - 1) {
      const int bit = LowestBit(rest);
      change += weights_[bit] - BitWeights[bit];
    }
    for (Bitboard rest = touched_ & human_; rest; rest &= rest - 1) {
      const int bit = LowestBit(rest);
      change -= weights_[bit] - BitWeights[bit];
    }
    return change;
  }

  // What the rules read and write.
  std::int32_t Cell(Square s) const {
    // Only the 64 squares may be asked for, here and in Write: the -1 of a border cell is no valid
    // shift count.
    const int bit = BitOfCell[s];
    return static_cast<std::int32_t>(((computer_ >> bit) & 1) | (((human_ >> bit) & 1) << 1));
  }

  // A later write to a square replaces the earlier one, so the order in which the rules run
  // decides its weight.
  void Write(Square s, std::int32_t weight) {
    const int bit = BitOfCell[s];
    weights_[bit] = weight;
    touched_ |= Bitboard{1} << bit;
  }

 private:
  Bitboard computer_;
  Bitboard human_;
  Bitboard touched_ = 0;
  std::array<std::int32_t, 64> weights_;  // meaningful where touched_ has the bit
};

// One entry from the slow rules run on a board holding only row 1.
EdgeEntry BuildEdgeEntry(const std::array<int, 8>& cells) {
  Bitboard computer = 0, human = 0;
  for (int k = 0; k < 8; ++k) {
    if (cells[k] == 1) computer |= Bitboard{1} << k;
    if (cells[k] == 2) human |= Bitboard{1} << k;
  }
  EdgeRules rules(computer, human);
  rules.Apply();
  EdgeEntry entry{};
  int change = 0;
  // Only the edge squares are read back; what the rules do to the ring is carried by ringRule and
  // innerCaps instead.
  for (int k = 1; k <= 6; ++k) {
    const int sign = cells[k] == 1 ? 1 : cells[k] == 2 ? -1 : 0;
    change += sign * (rules.WeightAt(k) - BitWeights[k]);
  }
  entry.change = static_cast<std::int16_t>(change);

  // Counts the squares next to a taken corner that share its colour, stopping short of the
  // opposite corner. Cells 1, 1, 1, 0 give 2; a full run of 6 is cut to 5.
  auto reach = [&](int corner, int step) {
    int run = 0;
    while (run < 6 && cells[corner + (run + 1) * step] == cells[corner]) ++run;
    return std::min(run, 5);
  };
  const bool start = cells[0] != Empty, far = cells[7] != Empty;
  entry.ringRule = start && far ? BothCornersRule : start ? StartCornerRule : far ? FarCornerRule : NoRingRule;
  // Caps of 2 at the start and 3 at the far end pack to 0x32.
  entry.innerCaps = static_cast<std::uint8_t>((start ? reach(0, 1) : 0) | (far ? reach(7, -1) : 0) << 4);
  const int owner = cells[2];
  if (!start && !far && owner != Empty && cells[3] == owner && cells[4] == owner && cells[5] == owner) {
    // Steep needs the owner on exactly one outer square and the other one empty; an opposing disc
    // there gives 0.
    const int steep = cells[1] == owner && cells[6] == Empty ? 1 : cells[1] == Empty && cells[6] == owner ? 2 : 0;
    // A human edge with steep 1 becomes rule 4 + 3 + 1 = 8.
    entry.ringRule = static_cast<std::uint8_t>(BetweenRule + 3 * (owner - 1) + steep);
  }
  return entry;
}

// The change on the middle four, holding `cells` (0 empty, 1 computer,
// 2 human), under one rule.
std::int16_t RingRuleChange(int rule, const std::array<int, 4>& cells) {
  // Starting from the table's weight makes squares the rule leaves alone contribute nothing.
  std::array<int, 4> weights = {RingBaseWeight, RingBaseWeight, RingBaseWeight, RingBaseWeight};
  int extra = 0;
  if (rule == StartCornerRule || rule == BothCornersRule) weights[0] = weights[1] = 3;
  if (rule == FarCornerRule || rule == BothCornersRule) weights[2] = weights[3] = 3;
  if (rule >= BetweenRule) {
    weights = {-5, 0, 0, -5};
    // Unpacks what BuildEdgeEntry packed: rule 8 gives owner 1 + 4 / 3 = 2 and steep 4 % 3 = 1.
    const int owner = 1 + (rule - BetweenRule) / 3;
    const int steep = (rule - BetweenRule) % 3;
    // A steep edge square: -16 instead of -2 when this ring square is the owner's.
    if ((steep == 1 && cells[3] == owner) || (steep == 2 && cells[0] == owner)) extra = owner == 1 ? -14 : 14;
  }
  int change = extra;
  for (int k = 0; k < 4; ++k) {
    const int sign = cells[k] == 1 ? 1 : cells[k] == 2 ? -1 : 0;
    // Under StartCornerRule, computer discs on the first two squares each add 3 - (-2) = 5,
    // together 10.
    change += sign * (weights[k] - RingBaseWeight);
  }
  return static_cast<std::int16_t>(change);
}

void BuildEdgeTables() {
  for (int index = 0; index < EdgeConfigurations; ++index) {
    std::array<int, 8> cells{};
    // Square k is the base-3 digit k, lowest first: index 5 = 2 + 1 * 3 is human, then computer.
    // EdgeChangeByTable forms the same index from Ternary, so the two must agree.
    for (int k = 0, rest = index; k < 8; ++k, rest /= 3) cells[k] = rest % 3;
    EdgeTable[index] = BuildEdgeEntry(cells);
  }
  for (int rule = 0; rule < RingRules; ++rule) {
    for (int index = 0; index < RingConfigurations; ++index) {
      std::array<int, 4> cells{};
      for (int k = 0, rest = index; k < 4; ++k, rest /= 3) cells[k] = rest % 3;
      RingTable[rule][index] = RingRuleChange(rule, cells);
    }
  }
}

void BuildFastEvaluationTables() {
  for (int bit = 0; bit < 64; ++bit) BitWeights[bit] = SquareWeights[SquareOfBit(bit)];
  for (int row = 0; row < 8; ++row) {
    for (int pattern = 0; pattern < 256; ++pattern) {
      int sum = 0;
      for (int column = 0; column < 8; ++column)
        if ((pattern >> column) & 1) sum += BitWeights[8 * row + column];
      RowWeightSums[row][pattern] = static_cast<std::int16_t>(sum);
    }
  }
  for (int half = 0; half < 2; ++half) {
    for (int pattern = 0; pattern < 256; ++pattern) {
      // Spreads the pattern over columns 3 to 6 of two rows. For half 0, 0x21 becomes bits 18 and
      // 27, one square in row 3 and one in row 4.
      const Bitboard rows = (Bitboard(pattern & 0x0F) << 2 | Bitboard(pattern & 0xF0) << 6) << (16 * (half + 1));
      // WeightSum reads RowWeightSums, which must therefore be complete by now.
      CentreWeightSums[half][pattern] = static_cast<std::int16_t>(WeightSum(rows));
    }
  }
  BuildEdgeTables();
}

}  // namespace

void ClearEdgeMemo() {
  // No square holds both colours: no position has this key.
  for (auto& memos : EdgeMemo)
    for (EdgeMemoEntry& memo : memos) memo = {~std::uint32_t{0}, 0};
  EdgeMemoCleared = true;
}

void InitEvaluationTables() {
  static std::once_flag built;
  // Threads that arrive during the first build wait for it to finish, so none reads a half-filled
  // table.
  std::call_once(built, BuildFastEvaluationTables);
}

// The change on the middle four of a ring with the corners' inner runs
// walked, as the rules do: the start corner's writes first, then the far
// corner's.
std::int32_t RingChangeWithRuns(const EdgeEntry& entry, std::uint32_t computerLine, std::uint32_t humanLine) {
  const std::uint32_t computerRing = (computerLine >> RingShift) & RingMask;
  const std::uint32_t humanRing = (humanLine >> RingShift) & RingMask;
  const int startCap = entry.innerCaps & StartCapMask, farCap = entry.innerCaps >> FarCapShift;
  std::uint32_t five = 0, three = 0;  // ring squares whose work weight becomes 5 or 3
  if ((computerLine | humanLine) & StartCornerBit) {
    const std::uint32_t ownLine = computerLine & StartCornerBit ? computerLine : humanLine;
    three = RingNearStart;
    if (startCap != 0 && (ownLine & StartNeighbourBit)) {
      // The run ends at the first ring square not of the corner's colour, or at the cap. Cap 2
      // with own ring 0b000111 gives reach 2: five is 0b000011 and three shrinks to 0b000100.
      const int reach = std::min<int>(startCap, std::countr_one((ownLine >> RingShift) & RingMask));
      five = (1u << reach) - 1;
    }
    three &= ~five;
  }
  if ((computerLine | humanLine) & FarCornerBit) {
    const std::uint32_t ownLine = computerLine & FarCornerBit ? computerLine : humanLine;
    std::uint32_t farFive = 0, farThree = RingNearFar;
    if (farCap != 0 && (ownLine & FarNeighbourBit)) {
      // Shifting by 26 puts the ring's six bits at the top of the word, so the run is counted from
      // the far end.
      const int reach = std::min<int>(farCap, std::countl_one(((ownLine >> RingShift) & RingMask) << 26));
      farFive = (RingMask << (6 - reach)) & RingMask;
    }
    farThree &= ~farFive;
    // The far corner's writes win where both corners reach a square: it leaves the start corner's
    // sets before joining the far one's.
    five = (five & ~(farFive | farThree)) | farFive;
    three = (three & ~(farFive | farThree)) | farThree;
  }
  // The ring's two end squares are dropped because CornerNeighbourChange already counts them.
  five &= RingMiddleFour;
  three &= RingMiddleFour;
  // In the cap 2 example, with the ring discs the computer's and the far corner empty, one square
  // adds 7 and one 5: 12, where RingTable would give 10.
  return (5 - RingBaseWeight) * (BitsIn6[five & computerRing] - BitsIn6[five & humanRing]) +
         (3 - RingBaseWeight) * (BitsIn6[three & computerRing] - BitsIn6[three & humanRing]);
}

std::int32_t FastEvaluate(Bitboard computer, Bitboard human, std::int32_t leafSide, std::int32_t computerColour,
                          std::int32_t lastMoverMobility, const LeafCoefficients& coefficients) {
  InitEvaluationTables();
  // The memo is per thread, so this check has to run on the thread that scores.
  EnsureEdgeMemo();
  const bool computerToMove = leafSide == computerColour;
  const Bitboard mover = computerToMove ? computer : human;
  const Bitboard other = computerToMove ? human : computer;
  // Mobility is counted for the side to move, whichever colour that is, while the discs are passed
  // as computer and human.
  return ScoreLeaf(computer, human, computerToMove, CountBits(LegalMoves(mover, other)), lastMoverMobility,
                   coefficients);
}

}  // namespace virelle
