// The nodes of the fast search. Included by one source file per instruction
// set the search is built for: everything here has internal linkage, so that
// each build keeps its own code.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/fast_evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {
namespace {

// SquareOrder by bit, read again for every root move since the driver may
// move one square in it: the square at each position, and for each byte of
// a move mask and its 256 values the positions of those squares, so that a
// node finds the order of its moves with eight look-ups.
std::array<std::int8_t, 64> BitAtRank{};
std::array<std::int8_t, 64> RankOfBit{};
// The flips' function of the square at each position: a node's next move
// is known by its position first, and the call waits on one look-up less.
std::array<Bitboard (*)(Bitboard, Bitboard), 64> FlipsAtRank{};
alignas(64) std::array<std::array<std::uint64_t, 256>, 8> RanksOfByte{};

// The passes in a row of the search context while the fast search runs;
// the nodes hand the depth and the ply to each other.
std::int32_t PassRun = 0;

void ReadSquareOrder() {
  std::array<std::uint64_t, 64> rankBit{};
  for (int rank = 0; rank < 64; ++rank) {
    const int bit = BitOfSquare(SquareOrder[rank]);
    rankBit[bit] = std::uint64_t{1} << rank;
    RankOfBit[bit] = static_cast<std::int8_t>(rank);
    BitAtRank[rank] = static_cast<std::int8_t>(bit);
    FlipsAtRank[rank] = FlipsAtSquare[bit];
  }
  for (int byte = 0; byte < 8; ++byte) {
    RanksOfByte[byte][0] = 0;
    for (int value = 1; value < 256; ++value) {
      const int low = std::countr_zero(static_cast<unsigned>(value));
      RanksOfByte[byte][value] = RanksOfByte[byte][value & (value - 1)] | rankBit[8 * byte + low];
    }
  }
}

// The positions in SquareOrder of the squares of `squares`, as a mask: bit by
// bit for a few squares, else by bytes.
inline std::uint64_t FewRanksOf(Bitboard squares) {
  std::uint64_t ranks = 0;
  for (; squares; squares &= squares - 1) ranks |= std::uint64_t{1} << RankOfBit[LowestBit(squares)];
  return ranks;
}

inline std::uint64_t RanksOf(Bitboard squares) {
  std::uint64_t ranks = 0;
  for (int byte = 0; byte < 8; ++byte) ranks |= RanksOfByte[byte][(squares >> (8 * byte)) & 0xFF];
  return ranks;
}

// The corners stand first in SquareOrder, in the order of their bits, and
// never move: corner moves need no look-up.
static_assert(BitOfSquare(11) == 0 && BitOfSquare(18) == 7 && BitOfSquare(81) == 56 && BitOfSquare(88) == 63);

// Below this many empty squares an exhaustive node tries each empty square
// in turn instead of listing its moves first: it needs no mobility.
constexpr int FewEmpties = 7;

// A node's row of PrincipalVariation and its PlyScore entry. Nothing reads
// them below ply 1 but the node's children, which start from the node's row
// and score, and its parent, which takes them over when the node returns
// true; so below ply 1 a node keeps its score here and, of its row, only the
// columns written since it started: the rest is its parent's row, unchanged
// while the node runs. Rows 0 and 1 and their scores are in place: the
// driver and the analysis panel read them.
class NodeRow {
 public:
  // The row of the root, which is where it is.
  static NodeRow Root(int ply) { return NodeRow(ply, PlyScore[ply], true); }

  // The row of a node at `ply` as it starts, with the score of the nearest
  // ancestor with the same side to move; at ply 1 a copy of row 0.
  static NodeRow Start(int ply, std::int32_t startScore) {
    NodeRow row(ply, startScore, ply <= 1);
    if (row.inPlace_) PrincipalVariation[ply] = PrincipalVariation[ply - 1];
    return row;
  }

  std::int32_t score;

  void Write(int column, Square square) {
    if (inPlace_) {
      PrincipalVariation[ply_][column] = square;
    } else {
      written_[column] = square;
      writtenEnd_ = std::max(writtenEnd_, column + 1);
    }
  }

  // The node ends. The driver reads PlyScore[1] whatever the node returned.
  void Finish() const {
    if (inPlace_) PlyScore[ply_] = score;
  }

  // The node returns true: its parent takes over the score and the row.
  void CopyToParent(NodeRow& parent) const {
    parent.score = score;
    if (inPlace_) {
      PrincipalVariation[ply_ - 1] = PrincipalVariation[ply_];
    } else if (writtenEnd_ > ply_) {
      CopyColumns(written_.data(), parent.inPlace_ ? PrincipalVariation[parent.ply_].data() : parent.written_.data(),
                  ply_, writtenEnd_);
      if (!parent.inPlace_) parent.writtenEnd_ = std::max(parent.writtenEnd_, writtenEnd_);
    }
  }

 private:
  NodeRow(int ply, std::int32_t startScore, bool inPlace) : score(startScore), ply_(ply), inPlace_(inPlace) {}

  // Columns begin to end - 1 of `from` to `to`.
  static void CopyColumns(const Square* from, Square* to, int begin, int end) {
#if defined(__AVX512F__)
    if (end - begin <= 16) {
      const __mmask16 columns = static_cast<__mmask16>((1u << (end - begin)) - 1);
      _mm512_mask_storeu_epi32(to + begin, columns, _mm512_maskz_loadu_epi32(columns, from + begin));
      return;
    }
#endif
    for (int column = begin; column < end; ++column) to[column] = from[column];
  }

  int ply_;
  bool inPlace_;
  // A node writes its own column last, after its children's, and each child
  // writes from the column after it: the columns written since the node
  // started run from ply_ to writtenEnd_ - 1, or there are none.
  int writtenEnd_ = 0;
  std::array<Square, LineLength> written_;  // from ply_ to writtenEnd_ - 1
};

template <bool ComputerMoves, bool Exhaustive>
bool Interior(Bitboard mover, Bitboard other, Bitboard moves, bool cornersOnly, std::uint64_t emptyRanks,
              std::int32_t depth, NodeRow& parentRow, std::int32_t startScore, int p);
template <bool ComputerMoves, bool Exhaustive>
bool PassTurn(Bitboard mover, Bitboard other, std::uint64_t emptyRanks, std::int32_t depth, NodeRow& row,
              std::int32_t parentScore, int p);

// Whether `value` is better than `than` for the node at a ply where the
// computer moves (it keeps the highest score) or not (the lowest).
inline bool Better(bool computerMoves, std::int32_t value, std::int32_t than) {
  return computerMoves ? value > than : value < than;
}

// A leaf below the node whose row is `parentRow`, at ply p, scored `value`.
template <bool ComputerMoves>
inline bool Leaf(std::int32_t value, NodeRow& parentRow, int p) {
  LeafCount += 1;
  if (!Better(!ComputerMoves, value, parentRow.score)) return false;
  parentRow.score = value;
  parentRow.Write(p, NoMove);  // the parent's line ends here
  return true;
}

// The final score with `mover` to move at ply p: the computer moves at the
// even plies.
template <bool ComputerMoves>
inline std::int32_t FinalScoreWithMover(Bitboard mover, Bitboard other) {
  return ComputerMoves ? FinalScoreOf(mover, other) : FinalScoreOf(other, mover);
}

// The final score once `player` has filled the last square, turning over
// `turned` of `opponent`'s discs.
inline std::int32_t FinalScoreAfterLastMove(Bitboard player, Bitboard opponent, int turned, bool playerIsComputer) {
  const std::int32_t playerDiscs = CountBits(player) + turned + 1, opponentDiscs = CountBits(opponent) - turned;
  return playerIsComputer ? FinalScoreOfCounts(playerDiscs, opponentDiscs)
                          : FinalScoreOfCounts(opponentDiscs, playerDiscs);
}

// An exhaustive node with one empty square left, below ply 1: the node and
// the node after its pass, worked out in place, without rows of their own.
template <bool ComputerMoves>
inline bool LastEmptySquare(Bitboard mover, Bitboard other, NodeRow& parentRow, std::int32_t startScore, int p) {
  const int bit = LowestBit(~(mover | other));
  std::int32_t score = startScore;
  // The columns this node writes, p to p + 2, or NoWrite.
  constexpr Square NoWrite = -2;
  std::array<Square, 3> line = {NoWrite, NoWrite, NoWrite};
  bool result = true;

  if (const int turned = LastSquareFlipCount(bit, mover)) {
    PassRun = 0;
    LeafCount += 1;
    const std::int32_t value = FinalScoreAfterLastMove(mover, other, turned, ComputerMoves);
    if (Better(ComputerMoves, value, score)) {
      score = value;
      line[1] = NoMove;
      if (Better(!ComputerMoves, score, parentRow.score)) {
        line[0] = SquareOfBit(bit);
      } else {
        result = false;
      }
    }
  } else if (++PassRun == 2) {
    LeafCount += 1;
    score = FinalScoreWithMover<ComputerMoves>(mover, other);
    line[0] = Pass;
    line[1] = NoMove;
  } else {
    // The other side at ply p + 1 in the same position, whose score starts
    // from the parent's.
    if (const int turned = LastSquareFlipCount(bit, other)) {
      PassRun = 0;
      LeafCount += 1;
      const std::int32_t value = FinalScoreAfterLastMove(other, mover, turned, !ComputerMoves);
      if (!Better(!ComputerMoves, value, parentRow.score)) {
        // The child keeps the score it started from and hands it up, which
        // is no better for the parent.
        result = false;
      } else if (Better(ComputerMoves, value, score)) {
        score = value;
        line = {Pass, SquareOfBit(bit), NoMove};
      }
      // Otherwise the child returns false: the node hands up its own start.
    } else {
      PassRun += 1;
      LeafCount += 1;
      score = FinalScoreWithMover<ComputerMoves>(mover, other);
      if (Better(!ComputerMoves, score, parentRow.score)) {
        line = {Pass, Pass, NoMove};
      } else {
        result = false;
      }
    }
  }

  if (result) {
    parentRow.score = score;
    for (int k = 0; k < 3; ++k)
      if (line[k] != NoWrite) parentRow.Write(p + k, line[k]);
  }
  return result;
}

// An exhaustive node with two or three empty squares left, below ply 1:
// Interior without its general machinery; its moves lead to the node with
// one empty square fewer.
template <bool ComputerMoves, int Empties>
inline bool TwoOrThreeEmptySquares(Bitboard mover, Bitboard other, std::uint64_t emptyRanks, std::int32_t depth,
                                   NodeRow& parentRow, std::int32_t startScore, int p) {
  NodeRow row = NodeRow::Start(p, startScore);
  bool result = true;
  bool moved = false;
  for (std::uint64_t ranks = emptyRanks; ranks != 0; ranks &= ranks - 1) {
    const int rank = LowestBit(ranks);
    const int bit = BitAtRank[rank];
    const Bitboard flips = FlipsAtRank[rank](mover, other);
    if (flips == 0) continue;
    moved = true;
    PassRun = 0;
    const Bitboard childMover = other & ~flips, childOther = mover | flips | (Bitboard{1} << bit);
    bool improved;
    if constexpr (Empties == 2) {
      improved = LastEmptySquare<!ComputerMoves>(childMover, childOther, row, parentRow.score, p + 1);
    } else {
      improved = TwoOrThreeEmptySquares<!ComputerMoves, Empties - 1>(
          childMover, childOther, emptyRanks & ~(std::uint64_t{1} << rank), depth + 1, row, parentRow.score, p + 1);
    }
    if (improved) {
      if (Better(!ComputerMoves, row.score, parentRow.score)) {
        row.Write(p, SquareOfBit(bit));
      } else {
        result = false;
        break;
      }
    }
  }

  if (!moved) result = PassTurn<ComputerMoves, true>(mover, other, emptyRanks, depth, row, parentRow.score, p);

  row.Finish();
  if (result) row.CopyToParent(parentRow);
  return result;
}

// A node past the horizon with one move, a corner, below ply 1: when the
// reply is a leaf (the other side cannot take a corner then), the node and
// its leaf are worked out here, without rows of their own; else -1, and the
// node goes on in Interior.
template <bool ComputerMoves>
[[gnu::always_inline]] inline int CornerBeforeLeaf(Bitboard mover, Bitboard other, Bitboard moves, NodeRow& parentRow,
                                                   std::int32_t startScore, int p) {
  const int bit = LowestBit(moves & CornerBits);
  const Bitboard flips = Flips(bit, mover, other);
  const Bitboard replier = other & ~flips, corner = mover | flips | (Bitboard{1} << bit);
  const Bitboard replies = LegalMoves(replier, corner);  // none on a full board
  if (replies & CornerBits) return -1;
  PassRun = 0;
  LeafCount += 1;
  const std::int32_t value = ScoreLeaf(ComputerMoves ? corner : replier, ComputerMoves ? replier : corner,
                                       !ComputerMoves, CountBits(replies), CountBits(moves));
  if (!Better(ComputerMoves, value, startScore)) {
    parentRow.score = startScore;  // the leaf is no better for the node, which hands up its start
    return 1;
  }
  if (!Better(!ComputerMoves, value, parentRow.score)) return 0;
  parentRow.score = value;
  parentRow.Write(p, SquareOfBit(bit));
  parentRow.Write(p + 1, NoMove);
  return 1;
}

// The node of SearchNode with ComputerMoves telling the side to move (the
// computer moves at the even plies) and Exhaustive whether DepthLimit is
// ExhaustiveDepth, at ply p below the node whose row is `parentRow`, starting
// from the score of the parent's parent, `startScore`. An exhaustive search
// hands down the positions in SquareOrder of the empty squares, `emptyRanks`
// (each move takes its own out), so that the last few squares come in order
// without look-ups; the other search hands down 0.
// Leaves are scored right here, in the caller's loop; other nodes go on
// in Interior, with the parent's row put in place first.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::always_inline]] inline bool Visit(Bitboard mover, Bitboard other, std::int32_t lastMoverMobility,
                                         std::uint64_t emptyRanks, std::int32_t depth, NodeRow& parentRow,
                                         std::int32_t startScore, int p) {
  const Bitboard empty = ~(mover | other);
  if constexpr (Exhaustive) {
    // No line reaches the horizon: a node is a leaf only on a full board.
    if (empty == 0)
      return Leaf<ComputerMoves>(FinalScoreWithMover<ComputerMoves>(mover, other), parentRow, p);
    if (p >= 2) {
      const Bitboard second = empty & (empty - 1);
      if (second == 0) return LastEmptySquare<ComputerMoves>(mover, other, parentRow, startScore, p);
      const Bitboard third = second & (second - 1);
      if (third == 0)
        return TwoOrThreeEmptySquares<ComputerMoves, 2>(mover, other, emptyRanks, depth, parentRow, startScore, p);
      if ((third & (third - 1)) == 0)
        return TwoOrThreeEmptySquares<ComputerMoves, 3>(mover, other, emptyRanks, depth, parentRow, startScore, p);
    }
    return Interior<ComputerMoves, true>(mover, other, 0, false, emptyRanks, depth, parentRow, startScore, p);
  } else {
    Bitboard moves = 0;
    int width = 0;
    if (empty != 0) {
      moves = LegalMoves(mover, other);
      if (depth < DepthLimit) {
        width = 64;
      } else if (depth == DepthLimit && HasCornerMove(other, mover)) {
        width = 64;
      } else if (moves & CornerBits) {
        width = 4;
      }
    }
    if (width == 0)
      return Leaf<ComputerMoves>(ScoreLeaf(ComputerMoves ? mover : other, ComputerMoves ? other : mover,
                                           ComputerMoves, CountBits(moves), lastMoverMobility),
                                 parentRow, p);
    const Bitboard corners = moves & CornerBits;
    if (width == 4 && p >= 2 && (corners & (corners - 1)) == 0) {
      const int result = CornerBeforeLeaf<ComputerMoves>(mover, other, moves, parentRow, startScore, p);
      if (result >= 0) return result;
    }
    return Interior<ComputerMoves, false>(mover, other, moves, width == 4, 0, depth, parentRow, startScore, p);
  }
}

// A node without a move, whose row is `row`, passes. The pass is a node of
// its own but uses no depth: a second pass in a row ends the game, otherwise
// the other side moves in the same position. False when the node is cut off.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool PassTurn(Bitboard mover, Bitboard other, std::uint64_t emptyRanks, std::int32_t depth,
                                NodeRow& row, std::int32_t parentScore, int p) {
  PassRun += 1;
  if (PassRun == 2) {
    LeafCount += 1;
    row.score = FinalScoreWithMover<ComputerMoves>(mover, other);
    row.Write(p, Pass);
    row.Write(p + 1, NoMove);
    return true;
  }
  if (!Visit<!ComputerMoves, Exhaustive>(other, mover, 0, emptyRanks, depth, row, parentScore, p + 1)) return true;
  if (!Better(!ComputerMoves, row.score, parentScore)) return false;
  row.Write(p, Pass);
  return true;
}

// The rest of a node that is not a leaf. An exhaustive node gets no moves
// and finds them itself.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool Interior(Bitboard mover, Bitboard other, Bitboard moves, bool cornersOnly,
                                std::uint64_t emptyRanks, std::int32_t depth, NodeRow& parentRow,
                                std::int32_t startScore, int p) {
  if (AbandonSearch.load(std::memory_order_relaxed)) return false;
  NodeRow row = NodeRow::Start(p, startScore);
  bool result = true;

  // The squares to try by their positions in SquareOrder: the legal moves,
  // or with few empty squares in an exhaustive search every empty square
  // next to the other side, skipped when it turns nothing over. Corner moves
  // stand in the order of their bits, which is theirs in SquareOrder.
  std::uint64_t ranks;
  std::int32_t mobility = 0;  // read by leaves only, and an exhaustive leaf does not
  if constexpr (Exhaustive) {
    const Bitboard empty = ~(mover | other);
    ranks = CountBits(empty) < FewEmpties ? emptyRanks & ~FewRanksOf(empty & ~Neighbours(other))
                                          : RanksOf(LegalMoves(mover, other));
  } else {
    ranks = cornersOnly ? moves & CornerBits : RanksOf(moves);
    mobility = CountBits(moves);
  }
  const bool byBits = !Exhaustive && cornersOnly;

  bool moved = false;
  while (ranks != 0 && result) {
    const int rank = LowestBit(ranks);
    const int bit = byBits ? rank : BitAtRank[rank];
    ranks &= ranks - 1;
    const Bitboard flips = byBits ? Flips(bit, mover, other) : FlipsAtRank[rank](mover, other);
    if (Exhaustive && flips == 0) continue;
    moved = true;
    PassRun = 0;
    const Bitboard placed = Bitboard{1} << bit;
    const std::uint64_t childEmptyRanks = Exhaustive ? emptyRanks & ~(std::uint64_t{1} << rank) : 0;
    if (Visit<!ComputerMoves, Exhaustive>(other & ~flips, mover | flips | placed, mobility, childEmptyRanks,
                                          depth + 1, row, parentRow.score, p + 1)) {
      if (Better(!ComputerMoves, row.score, parentRow.score)) {
        row.Write(p, SquareOfBit(bit));
      } else {
        result = false;  // already no better for the parent: cut off
      }
    }
  }

  if (!moved) result = PassTurn<ComputerMoves, Exhaustive>(mover, other, emptyRanks, depth, row, parentRow.score, p);

  row.Finish();
  if (result) row.CopyToParent(parentRow);
  return result;
}

Bitboard DiscsOf(std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (Board[SquareOfBit(bit)] == colour) discs |= Bitboard{1} << bit;
  return discs;
}

// The discs that record MoveCount turned over, from its flip counts.
Bitboard FlipsOfLastMove() {
  const MoveRecord& record = History[MoveCount];
  Bitboard flips = 0;
  for (int k = 0; k < 8; ++k)
    for (int i = 1; i <= record.FlipCounts[k]; ++i)
      flips |= BitOf(record.square + i * DirectionOffsets[k]);
  return flips;
}

// The search below one root move; see FastSearchNode.
inline bool SearchBelowRootMove(SearchContext& context, std::int32_t colour) {
  PrepareFastEvaluation();
  ReadSquareOrder();
  const Bitboard mover = DiscsOf(colour);
  const Bitboard other = DiscsOf(3 - colour);

  // The last mover's mobility before its move, which a leaf right below
  // needs: take the move back on the bitboards.
  std::int32_t lastMoverMobility = 0;
  if (MoveCount > 0 && History[MoveCount].square != Pass) {
    const Bitboard flips = FlipsOfLastMove();
    const Bitboard before = other & ~flips & ~BitOf(History[MoveCount].square);
    lastMoverMobility = CountBits(LegalMoves(before, mover | flips));
  }

  PassRun = context.PassRun;
  const bool computerMoves = colour == ComputerColour;
  const std::int32_t depth = context.Depth + 1;
  const int p = context.Ply + 1;
  NodeRow root = NodeRow::Root(context.Ply);
  const std::int32_t start = PlyScore[context.Ply - 1];
  bool result;
  if (DepthLimit >= ExhaustiveDepth) {
    const std::uint64_t emptyRanks = RanksOf(~(mover | other));
    result = computerMoves ? Visit<true, true>(mover, other, lastMoverMobility, emptyRanks, depth, root, start, p)
                           : Visit<false, true>(mover, other, lastMoverMobility, emptyRanks, depth, root, start, p);
  } else {
    result = computerMoves ? Visit<true, false>(mover, other, lastMoverMobility, 0, depth, root, start, p)
                           : Visit<false, false>(mover, other, lastMoverMobility, 0, depth, root, start, p);
  }
  PlyScore[context.Ply] = root.score;
  context.PassRun = PassRun;
  return result;
}

}  // namespace
}  // namespace virelle
