// The nodes of the fast search. Included by one source file per instruction
// set the search is built for: everything here has internal linkage, so that
// each build keeps its own code.
#pragma once

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/fast_evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {
namespace {

// SquareOrder by bit, read again for every root move since the driver may
// move one square in it: the position of each square, and back.
std::array<std::int8_t, 64> RankOfBit{};
std::array<std::int8_t, 64> BitAtRank{};

// The passes in a row of the search context while the fast search runs;
// the nodes hand the depth and the ply to each other.
std::int32_t PassRun = 0;

void ReadSquareOrder() {
  for (int rank = 0; rank < 64; ++rank) {
    const int bit = BitOfSquare(SquareOrder[rank]);
    RankOfBit[bit] = static_cast<std::int8_t>(rank);
    BitAtRank[rank] = static_cast<std::int8_t>(bit);
  }
}

// Below this many empty squares an exhaustive node tries each empty square
// in turn instead of listing its moves first: it needs no mobility.
constexpr int FewEmpties = 7;

template <bool ComputerMoves, bool Exhaustive>
bool Interior(Bitboard mover, Bitboard other, Bitboard moves, bool cornersOnly, std::int32_t positional,
              std::int32_t depth, int parent, int p);

// Writes into one row of PrincipalVariation that take effect only if the
// node that makes them returns true: at most three columns.
class PendingLine {
 public:
  void Set(int column, Square square) {
    columns_[count_] = column;
    squares_[count_] = square;
    ++count_;
  }
  // What a child that returned true wrote into its copy of the row.
  void Take(const PendingLine& child) {
    for (int i = 0; i < child.count_; ++i) Set(child.columns_[i], child.squares_[i]);
  }
  void WriteInto(Line& row) const {
    for (int i = 0; i < count_; ++i) row[columns_[i]] = squares_[i];
  }

 private:
  std::array<int, 4> columns_{};
  std::array<Square, 4> squares_{};
  int count_ = 0;
};

// An exhaustive node with one empty square left, below ply 1: the node and
// the node after its pass, worked out in place. Their rows of
// PrincipalVariation and PlyScore entries are kept here instead: nothing
// reads them but their parents, and the nodes of those plies that come later
// fill them afresh. What the node would copy into row `parent` goes there.
template <bool ComputerMoves>
inline bool LastEmptySquare(Bitboard mover, Bitboard other, int parent, int p) {
  // The node at ply p keeps the highest score when the computer moves there.
  auto better = [](bool highest, std::int32_t value, std::int32_t than) {
    return highest ? value > than : value < than;
  };
  const int bit = LowestBit(~(mover | other));
  const Bitboard placed = Bitboard{1} << bit;
  std::int32_t score = PlyScore[p - 2];
  PendingLine line;
  bool result = true;

  if (const Bitboard flips = Flips(bit, mover, other)) {
    PassRun = 0;
    LeafCount += 1;
    const Bitboard moverAfter = mover | flips | placed;
    const std::int32_t value = ComputerMoves ? FinalScoreOf(moverAfter, other & ~flips)
                                             : FinalScoreOf(other & ~flips, moverAfter);
    if (better(ComputerMoves, value, score)) {
      score = value;
      line.Set(p + 1, NoMove);
      if (better(!ComputerMoves, score, PlyScore[parent])) {
        line.Set(p, SquareOfBit(bit));
      } else {
        result = false;
      }
    }
  } else if (++PassRun == 2) {
    LeafCount += 1;
    score = ComputerMoves ? FinalScoreOf(mover, other) : FinalScoreOf(other, mover);
    line.Set(p, Pass);
    line.Set(p + 1, NoMove);
  } else {
    // The other side at ply p + 1 in the same position.
    std::int32_t childScore = PlyScore[p - 1];
    PendingLine childLine;
    bool childResult = true;
    if (const Bitboard flips = Flips(bit, other, mover)) {
      PassRun = 0;
      LeafCount += 1;
      const Bitboard otherAfter = other | flips | placed;
      const std::int32_t value = ComputerMoves ? FinalScoreOf(mover & ~flips, otherAfter)
                                               : FinalScoreOf(otherAfter, mover & ~flips);
      if (better(!ComputerMoves, value, childScore)) {
        childScore = value;
        childLine.Set(p + 2, NoMove);
        if (better(ComputerMoves, childScore, score)) {
          childLine.Set(p + 1, SquareOfBit(bit));
        } else {
          childResult = false;
        }
      }
    } else {
      PassRun += 1;
      LeafCount += 1;
      childScore = ComputerMoves ? FinalScoreOf(mover, other) : FinalScoreOf(other, mover);
      childLine.Set(p + 1, Pass);
      childLine.Set(p + 2, NoMove);
    }
    if (childResult) {
      score = childScore;
      line.Take(childLine);
      if (better(!ComputerMoves, score, PlyScore[parent])) {
        line.Set(p, Pass);
      } else {
        result = false;
      }
    }
  }

  if (result) {
    PlyScore[parent] = score;
    line.WriteInto(PrincipalVariation[parent]);
  }
  return result;
}

// The node of SearchNode with ComputerMoves telling the side to move (the
// computer moves at the even plies) and Exhaustive whether DepthLimit is
// ExhaustiveDepth. `positional` is TablePositional of the position, kept up
// to date move by move. Leaves are scored right here, in the caller's loop;
// other nodes go on in Interior.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::always_inline]] inline bool Visit(Bitboard mover, Bitboard other, std::int32_t lastMoverMobility,
                                         std::int32_t positional, std::int32_t depth, int parent) {
  const int p = parent + 1;
  bool result;
  const Bitboard computer = ComputerMoves ? mover : other;
  const Bitboard human = ComputerMoves ? other : mover;

  const Bitboard empty = ~(mover | other);
  if constexpr (Exhaustive) {
    // No line reaches the horizon: a node is a leaf only on a full board.
    if (empty == 0) {
      LeafCount += 1;
      const std::int32_t value = FinalScoreOf(computer, human);
      result = ComputerMoves ? value < PlyScore[parent] : value > PlyScore[parent];
      if (result) {
        PlyScore[parent] = value;
        PrincipalVariation[parent][p] = NoMove;
      }
    } else if (p >= 2 && (empty & (empty - 1)) == 0) {
      result = LastEmptySquare<ComputerMoves>(mover, other, parent, p);
    } else {
      result = Interior<ComputerMoves, true>(mover, other, 0, false, positional, depth, parent, p);
    }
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
    if (width == 0) {
      LeafCount += 1;
      const std::int32_t value = ScoreLeaf(computer, human, ComputerMoves, CountBits(moves),
                                                 lastMoverMobility, positional);
      // An even parent keeps the highest score, an odd one the lowest.
      result = ComputerMoves ? value < PlyScore[parent] : value > PlyScore[parent];
      if (result) {
        PlyScore[parent] = value;
        PrincipalVariation[parent][p] = NoMove;
      }
    } else {
      result = Interior<ComputerMoves, false>(mover, other, moves, width == 4, positional, depth, parent, p);
    }
  }
  return result;
}

// The rest of a node that is not a leaf. An exhaustive node gets no moves
// and finds them itself.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool Interior(Bitboard mover, Bitboard other, Bitboard moves, bool cornersOnly,
                                std::int32_t positional, std::int32_t depth, int parent, int p) {
  auto betterForParent = [parent](std::int32_t value) {
    return ComputerMoves ? value < PlyScore[parent] : value > PlyScore[parent];
  };
  bool result = true;
  PlyScore[p] = PlyScore[p - 2];
  PrincipalVariation[p] = PrincipalVariation[p - 1];

  // The squares to try, in SquareOrder order: the legal moves, or with few
  // empty squares in an exhaustive search every empty square, skipped when
  // it turns nothing over.
  Bitboard candidates;
  std::int32_t mobility = 0;  // read by leaves only, and an exhaustive leaf does not
  if constexpr (Exhaustive) {
    const Bitboard empty = ~(mover | other);
    candidates = CountBits(empty) < FewEmpties ? empty & Neighbours(other) : LegalMoves(mover, other);
  } else {
    candidates = cornersOnly ? moves & CornerBits : moves;
    mobility = CountBits(moves);
  }
  std::uint64_t ranks = 0;
  for (Bitboard rest = candidates; rest; rest &= rest - 1)
    ranks |= std::uint64_t{1} << RankOfBit[LowestBit(rest)];

  bool moved = false;
  while (ranks != 0 && result) {
    const int bit = BitAtRank[LowestBit(ranks)];
    ranks &= ranks - 1;
    const Bitboard flips = Flips(bit, mover, other);
    if (Exhaustive && flips == 0) continue;
    moved = true;
    PassRun = 0;
    const Bitboard placed = Bitboard{1} << bit;
    const std::int32_t gain = Exhaustive ? 0 : BitWeights[bit] + 2 * WeightSum(flips);
    if (Visit<!ComputerMoves, Exhaustive>(other & ~flips, mover | flips | placed, mobility,
                                          ComputerMoves ? positional + gain : positional - gain, depth + 1, p)) {
      if (betterForParent(PlyScore[p])) {
        PrincipalVariation[p][p] = SquareOfBit(bit);
      } else {
        result = false;
      }
    }
  }

  if (!moved) {
    // A pass uses no depth.
    PassRun += 1;
    if (PassRun == 2) {
      LeafCount += 1;
      PlyScore[p] = FinalScoreOf(ComputerMoves ? mover : other, ComputerMoves ? other : mover);
      PrincipalVariation[p][p] = Pass;
      PrincipalVariation[p][p + 1] = NoMove;
    } else if (Visit<!ComputerMoves, Exhaustive>(other, mover, 0, positional, depth, p)) {
      if (betterForParent(PlyScore[p])) {
        PrincipalVariation[p][p] = Pass;
      } else {
        result = false;
      }
    }
  }

  if (result) {
    PlyScore[parent] = PlyScore[p];
    PrincipalVariation[parent] = PrincipalVariation[p];
  }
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
  const std::int32_t positional =
      computerMoves ? TablePositional(mover, other) : TablePositional(other, mover);
  bool result;
  const std::int32_t depth = context.Depth + 1;
  if (DepthLimit >= ExhaustiveDepth) {
    result = computerMoves ? Visit<true, true>(mover, other, lastMoverMobility, positional, depth, context.Ply)
                           : Visit<false, true>(mover, other, lastMoverMobility, positional, depth, context.Ply);
  } else {
    result = computerMoves ? Visit<true, false>(mover, other, lastMoverMobility, positional, depth, context.Ply)
                           : Visit<false, false>(mover, other, lastMoverMobility, positional, depth, context.Ply);
  }
  context.PassRun = PassRun;
  return result;
}

}  // namespace
}  // namespace virelle
