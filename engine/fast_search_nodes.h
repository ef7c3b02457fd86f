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
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/selection.h"

namespace virelle {
namespace {

// Everything the search writes is its scope's (SearchState, on the thread
// that runs it) or its selection's context, so that threads and selections
// search side by side. Nothing here reads the program-wide state: what a
// search reads comes from its context or its split point, and the tables
// read are built once at start-up.

// SquareOrder by bit, set for every root move since the driver may move one
// square in it: the bit at each position of the order, and for each byte of
// a move mask and its 256 values the positions of those squares, so that a
// node finds the order of its moves with eight look-ups. The thread's own,
// set by each search scope and kept while the order stays the same.
struct OrderTables {
  alignas(64) std::array<std::array<std::uint64_t, 256>, 8> positionsOfByte;
  OrderBits bitAtPosition;
  std::array<std::int8_t, 64> positionOfBit;
  // The flips' function of the square at each position: a node's next move
  // is known by its position first, and the call waits on one look-up less.
  std::array<Bitboard (*)(Bitboard, Bitboard), 64> flipsAtPosition;
  bool set;

  void Set(const OrderBits& order) {
    if (set && order == bitAtPosition) return;
    set = true;
    std::array<std::uint64_t, 64> positionBit{};
    for (int position = 0; position < 64; ++position) {
      const int bit = order[position];
      positionBit[bit] = std::uint64_t{1} << position;
      positionOfBit[bit] = static_cast<std::int8_t>(position);
      bitAtPosition[position] = static_cast<std::int8_t>(bit);
      flipsAtPosition[position] = FlipsAtSquare[bit];
    }
    for (int byte = 0; byte < 8; ++byte) {
      positionsOfByte[byte][0] = 0;
      for (int value = 1; value < 256; ++value) {
        const int low = std::countr_zero(static_cast<unsigned>(value));
        positionsOfByte[byte][value] = positionsOfByte[byte][value & (value - 1)] | positionBit[8 * byte + low];
      }
    }
  }

  // The positions in SquareOrder of the squares of `squares`, as a mask: bit
  // by bit for a few squares, else by bytes.
  std::uint64_t FewPositionsOf(Bitboard squares) const {
    std::uint64_t positions = 0;
    for (; squares; squares &= squares - 1) positions |= std::uint64_t{1} << positionOfBit[LowestBit(squares)];
    return positions;
  }
  std::uint64_t PositionsOf(Bitboard squares) const {
    std::uint64_t positions = 0;
    for (int byte = 0; byte < 8; ++byte) positions |= positionsOfByte[byte][(squares >> (8 * byte)) & 0xFF];
    return positions;
  }
};
thread_local constinit OrderTables Order{};

// What a search scope writes as it searches: the passes in a row on the
// current line, its leaves, the coefficients its leaves are scored with, and
// where rows 0 and 1 and their scores are. One struct, the running scope's
// (SearchScope), which the nodes read and write where it stands, on their
// thread: reached through an argument or through the nodes' rows, it made
// the one-thread search two to three per cent slower.
struct SearchState {
  // The coefficients of the selection whose leaves the scope scores: a copy,
  // read where a program-wide one would be.
  LeafCoefficients weights;
  // Rows 0 and 1 of PrincipalVariation and PlyScore, which the nodes of
  // plies 0 and 1 write in place: the selection context's in the sequential
  // search, the root slot's own in the parallel one; null in a later move
  // of a split node, which lies below ply 1.
  Line* rows;
  PlyScoreTable* scores;
  std::int32_t passRun;  // the search context's PassRun
  std::int32_t leaves;
  bool inScope;  // a scope runs on the thread
};
thread_local constinit SearchState State{};

// A search scope: the search below a root move, a root move's slot, one
// later move of a split node. It owns the thread's search state and sets the
// order while it runs; a scope nested in another on the same thread (a slot
// searched while the thread waits at its own split point) gives the outer
// one back, whole, when it ends.
class SearchScope {
 public:
  SearchScope(const OrderBits& order, const LeafCoefficients& weights, Line* rows, PlyScoreTable* scores)
      : outer_(State), outerOrder_(Order.bitAtPosition) {
    Order.Set(order);
    EnsureEdgeMemo();
    State = {weights, rows, scores, 0, 0, true};
  }
  ~SearchScope() {
    State = outer_;
    if (outer_.inScope) Order.Set(outerOrder_);
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

  std::int32_t Leaves() const { return State.leaves; }

 private:
  const SearchState outer_;
  const OrderBits outerOrder_;
};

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
  static NodeRow Root(int ply) { return NodeRow(ply, (*State.scores)[ply], true); }

  // The row of a node at `ply` kept apart, whatever its ply: a split node's
  // row into which a thread searches one of its moves.
  static NodeRow Detached(int ply, std::int32_t score) { return NodeRow(ply, score, false); }

  // The row of a node at `ply` as it starts, with the score of the nearest
  // ancestor with the same side to move; at ply 1 a copy of row 0.
  static NodeRow Start(int ply, std::int32_t startScore) {
    NodeRow row(ply, startScore, ply <= 1);
    if (row.inPlace_) State.rows[ply] = State.rows[ply - 1];
    return row;
  }

  std::int32_t score;

  void Write(int column, Square square) {
    if (inPlace_) {
      State.rows[ply_][column] = square;
    } else {
      written_[column] = square;
      writtenEnd_ = std::max(writtenEnd_, column + 1);
    }
  }

  // The node ends. The driver reads PlyScore[1] whatever the node returned.
  void Finish() const {
    if (inPlace_) (*State.scores)[ply_] = score;
  }

  // The node returns true: its parent takes over the score and the row.
  void CopyToParent(NodeRow& parent) const {
    parent.score = score;
    if (inPlace_) {
      State.rows[ply_ - 1] = State.rows[ply_];
    } else if (writtenEnd_ > ply_) {
      CopyColumns(written_.data(), parent.inPlace_ ? State.rows[parent.ply_].data() : parent.written_.data(),
                  ply_, writtenEnd_);
      if (!parent.inPlace_) parent.writtenEnd_ = std::max(parent.writtenEnd_, writtenEnd_);
    }
  }

  // A detached row's columns written by its children, from the ply after
  // its own: into a slot.
  void ExportColumns(Line& columns, int& end) const {
    end = writtenEnd_;
    for (int column = ply_ + 1; column < writtenEnd_; ++column) columns[column] = written_[column];
  }

  // The score and columns that one child of this node left in a detached
  // row, as if the child had been searched right here.
  void TakeOver(std::int32_t childScore, const Line& columns, int end) {
    score = childScore;
    for (int column = ply_ + 1; column < end; ++column) Write(column, columns[column]);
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

// A node's position: the discs of the side to move and of the other side.
// Sixteen bytes, handed over in two registers as two arguments would be.
struct Discs {
  Bitboard mover, other;
};

// A node's window, in the search's own words: `start`, the score the node
// starts from (its grandparent's, the nearest ancestor's with the same side
// to move), and `parent`, its parent's score as it stands. The node hands
// its value up only when it is better than `parent` for the parent, and it
// stops (a cut-off) as soon as its own score no longer is. Where the
// computer moves `start` is alpha and `parent` beta; where the human moves,
// the other way round. A child's window is its parent's turned round:
// {parent, the node's own score}.
struct Window {
  std::int32_t start, parent;
};

template <bool ComputerMoves, bool Exhaustive>
bool Interior(Discs discs, Bitboard moves, bool cornersOnly, std::uint64_t emptyPositions, std::int32_t pliesLeft,
              NodeRow& parentRow, Window window, int p);
template <bool ComputerMoves, bool Exhaustive>
bool PassTurn(Bitboard mover, Bitboard other, std::uint64_t emptyPositions, std::int32_t pliesLeft, NodeRow& row,
              Window window, int p);

template <bool ComputerMoves, bool Exhaustive>
bool SplitRest(Discs discs, std::uint64_t positions, std::int32_t mobility, std::uint64_t emptyPositions,
               std::int32_t pliesLeft, NodeRow& row, Window window, int p);

// Whether a node splits after its first move: see SplitMinPlies.
template <bool Exhaustive>
inline bool WorthSplitting(Bitboard mover, Bitboard other, std::int32_t pliesLeft, int p) {
  if (p > MaxSplitPly) return false;
  if constexpr (Exhaustive) {
    if (CountBits(~(mover | other)) < SplitMinEmpties) return false;
  } else {
    if (pliesLeft < SplitMinPlies) return false;
  }
  return SplitWanted();
}

// Whether `value` is better than `than` for the node at a ply where the
// computer moves (it keeps the highest score) or not (the lowest).
inline bool Better(bool computerMoves, std::int32_t value, std::int32_t than) {
  return computerMoves ? value > than : value < than;
}

// A leaf below the node whose row is `parentRow`, at ply p, scored `value`.
template <bool ComputerMoves>
inline bool Leaf(std::int32_t value, NodeRow& parentRow, Window window, int p) {
  State.leaves += 1;
  if (!Better(!ComputerMoves, value, window.parent)) return false;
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
inline bool LastEmptySquare(Bitboard mover, Bitboard other, NodeRow& parentRow, Window window, int p) {
  const int bit = LowestBit(~(mover | other));
  std::int32_t score = window.start;
  // The columns this node writes, p to p + 2, or NoWrite.
  constexpr Square NoWrite = -2;
  std::array<Square, 3> line = {NoWrite, NoWrite, NoWrite};
  bool result = true;

  if (const int turned = LastSquareFlipCount(bit, mover)) {
    State.passRun = 0;
    State.leaves += 1;
    const std::int32_t value = FinalScoreAfterLastMove(mover, other, turned, ComputerMoves);
    if (Better(ComputerMoves, value, score)) {
      score = value;
      line[1] = NoMove;
      if (Better(!ComputerMoves, score, window.parent)) {
        line[0] = SquareOfBit(bit);
      } else {
        result = false;
      }
    }
  } else if (++State.passRun == 2) {
    State.leaves += 1;
    score = FinalScoreWithMover<ComputerMoves>(mover, other);
    line[0] = Pass;
    line[1] = NoMove;
  } else {
    // The other side at ply p + 1 in the same position, whose score starts
    // from the parent's.
    if (const int turned = LastSquareFlipCount(bit, other)) {
      State.passRun = 0;
      State.leaves += 1;
      const std::int32_t value = FinalScoreAfterLastMove(other, mover, turned, !ComputerMoves);
      if (!Better(!ComputerMoves, value, window.parent)) {
        // The child keeps the score it started from and hands it up, which
        // is no better for the parent.
        result = false;
      } else if (Better(ComputerMoves, value, score)) {
        score = value;
        line = {Pass, SquareOfBit(bit), NoMove};
      }
      // Otherwise the child returns false: the node hands up its own start.
    } else {
      State.passRun += 1;
      State.leaves += 1;
      score = FinalScoreWithMover<ComputerMoves>(mover, other);
      if (Better(!ComputerMoves, score, window.parent)) {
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
inline bool TwoOrThreeEmptySquares(Bitboard mover, Bitboard other, std::uint64_t emptyPositions, std::int32_t pliesLeft,
                                   NodeRow& parentRow, Window window, int p) {
  NodeRow row = NodeRow::Start(p, window.start);
  bool result = true;
  bool moved = false;
  for (std::uint64_t positions = emptyPositions; positions != 0; positions &= positions - 1) {
    const int position = LowestBit(positions);
    const int bit = Order.bitAtPosition[position];
    const Bitboard flips = Order.flipsAtPosition[position](mover, other);
    if (flips == 0) continue;
    moved = true;
    State.passRun = 0;
    const Bitboard childMover = other & ~flips, childOther = mover | flips | (Bitboard{1} << bit);
    bool improved;
    if constexpr (Empties == 2) {
      improved = LastEmptySquare<!ComputerMoves>(childMover, childOther, row, {window.parent, row.score}, p + 1);
    } else {
      improved = TwoOrThreeEmptySquares<!ComputerMoves, Empties - 1>(
          childMover, childOther, emptyPositions & ~(std::uint64_t{1} << position), pliesLeft - 1, row, {window.parent, row.score}, p + 1);
    }
    if (improved) {
      if (Better(!ComputerMoves, row.score, window.parent)) {
        row.Write(p, SquareOfBit(bit));
      } else {
        result = false;
        break;
      }
    }
  }

  if (!moved) result = PassTurn<ComputerMoves, true>(mover, other, emptyPositions, pliesLeft, row, window, p);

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
                                                   Window window, int p) {
  const int bit = LowestBit(moves & CornerBits);
  const Bitboard flips = Flips(bit, mover, other);
  const Bitboard replier = other & ~flips, corner = mover | flips | (Bitboard{1} << bit);
  const Bitboard replies = LegalMoves(replier, corner);  // none on a full board
  if (replies & CornerBits) return -1;
  State.passRun = 0;
  State.leaves += 1;
  const std::int32_t value = ScoreLeaf(ComputerMoves ? corner : replier, ComputerMoves ? replier : corner,
                                       !ComputerMoves, CountBits(replies), CountBits(moves), State.weights);
  if (!Better(ComputerMoves, value, window.start)) {
    parentRow.score = window.start;  // the leaf is no better for the node, which hands up its start
    return 1;
  }
  if (!Better(!ComputerMoves, value, window.parent)) return 0;
  parentRow.score = value;
  parentRow.Write(p, SquareOfBit(bit));
  parentRow.Write(p + 1, NoMove);
  return 1;
}

// The node of SearchNode with ComputerMoves telling the side to move (the
// computer moves at the even plies) and Exhaustive whether the horizon is
// ExhaustiveDepth, `pliesLeft` plies above the horizon (the horizon less the
// node's Depth), at ply p below the node whose row is `parentRow`, in
// `window` (see Window). An exhaustive search
// hands down the positions in SquareOrder of the empty squares, `emptyPositions`
// (each move takes its own out), so that the last few squares come in order
// without look-ups; the other search hands down 0.
// Leaves are scored right here, in the caller's loop; other nodes go on
// in Interior, with the parent's row put in place first.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::always_inline]] inline bool Visit(Bitboard mover, Bitboard other, std::int32_t lastMoverMobility,
                                         std::uint64_t emptyPositions, std::int32_t pliesLeft, NodeRow& parentRow,
                                         Window window, int p) {
  const Bitboard empty = ~(mover | other);
  if constexpr (Exhaustive) {
    // No line reaches the horizon: a node is a leaf only on a full board.
    if (empty == 0)
      return Leaf<ComputerMoves>(FinalScoreWithMover<ComputerMoves>(mover, other), parentRow, window, p);
    if (p >= 2) {
      const Bitboard second = empty & (empty - 1);
      if (second == 0) return LastEmptySquare<ComputerMoves>(mover, other, parentRow, window, p);
      const Bitboard third = second & (second - 1);
      if (third == 0)
        return TwoOrThreeEmptySquares<ComputerMoves, 2>(mover, other, emptyPositions, pliesLeft, parentRow, window, p);
      if ((third & (third - 1)) == 0)
        return TwoOrThreeEmptySquares<ComputerMoves, 3>(mover, other, emptyPositions, pliesLeft, parentRow, window, p);
    }
    return Interior<ComputerMoves, true>({mover, other}, 0, false, emptyPositions, pliesLeft, parentRow, window, p);
  } else {
    Bitboard moves = 0;
    int width = 0;
    if (empty != 0) {
      moves = LegalMoves(mover, other);
      if (pliesLeft > 0) {
        width = 64;
      } else if (pliesLeft == 0 && HasCornerMove(other, mover)) {
        width = 64;
      } else if (moves & CornerBits) {
        width = 4;
      }
    }
    if (width == 0)
      return Leaf<ComputerMoves>(ScoreLeaf(ComputerMoves ? mover : other, ComputerMoves ? other : mover,
                                           ComputerMoves, CountBits(moves), lastMoverMobility, State.weights),
                                 parentRow, window, p);
    const Bitboard corners = moves & CornerBits;
    if (width == 4 && p >= 2 && (corners & (corners - 1)) == 0) {
      const int result = CornerBeforeLeaf<ComputerMoves>(mover, other, moves, parentRow, window, p);
      if (result >= 0) return result;
    }
    return Interior<ComputerMoves, false>({mover, other}, moves, width == 4, 0, pliesLeft, parentRow, window, p);
  }
}

// A node without a move, whose row is `row`, passes. The pass is a node of
// its own but uses no pliesLeft: a second pass in a row ends the game, otherwise
// the other side moves in the same position. False when the node is cut off.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool PassTurn(Bitboard mover, Bitboard other, std::uint64_t emptyPositions, std::int32_t pliesLeft,
                                NodeRow& row, Window window, int p) {
  State.passRun += 1;
  if (State.passRun == 2) {
    State.leaves += 1;
    row.score = FinalScoreWithMover<ComputerMoves>(mover, other);
    row.Write(p, Pass);
    row.Write(p + 1, NoMove);
    return true;
  }
  if (!Visit<!ComputerMoves, Exhaustive>(other, mover, 0, emptyPositions, pliesLeft, row, {window.parent, row.score}, p + 1)) return true;
  if (!Better(!ComputerMoves, row.score, window.parent)) return false;
  row.Write(p, Pass);
  return true;
}

// The rest of a node that is not a leaf. An exhaustive node gets no moves
// and finds them itself.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool Interior(Discs discs, Bitboard moves, bool cornersOnly, std::uint64_t emptyPositions,
                                std::int32_t pliesLeft, NodeRow& parentRow, Window window, int p) {
  const Bitboard mover = discs.mover, other = discs.other;
  if (SearchStopped()) return false;
  NodeRow row = NodeRow::Start(p, window.start);
  bool result = true;

  // The squares to try by their positions in SquareOrder: the legal moves,
  // or with few empty squares in an exhaustive search every empty square
  // next to the other side, skipped when it turns nothing over. Corner moves
  // stand in the order of their bits, which is theirs in SquareOrder.
  std::uint64_t positions;
  std::int32_t mobility = 0;  // read by leaves only, and an exhaustive leaf does not
  if constexpr (Exhaustive) {
    const Bitboard empty = ~(mover | other);
    positions = CountBits(empty) < FewEmpties ? emptyPositions & ~Order.FewPositionsOf(empty & ~Neighbours(other))
                                          : Order.PositionsOf(LegalMoves(mover, other));
  } else {
    positions = cornersOnly ? moves & CornerBits : Order.PositionsOf(moves);
    mobility = CountBits(moves);
  }
  const bool byBits = !Exhaustive && cornersOnly;

  bool moved = false;
  while (positions != 0 && result) {
    if (moved && !byBits && WorthSplitting<Exhaustive>(mover, other, pliesLeft, p)) {
      // The first move is searched: the others side by side.
      result = SplitRest<ComputerMoves, Exhaustive>(discs, positions, mobility, emptyPositions, pliesLeft, row,
                                                    window, p);
      break;
    }
    const int position = LowestBit(positions);
    const int bit = byBits ? position : Order.bitAtPosition[position];
    positions &= positions - 1;
    const Bitboard flips = byBits ? Flips(bit, mover, other) : Order.flipsAtPosition[position](mover, other);
    if (Exhaustive && flips == 0) continue;
    moved = true;
    State.passRun = 0;
    const Bitboard placed = Bitboard{1} << bit;
    const std::uint64_t childEmptyPositions = Exhaustive ? emptyPositions & ~(std::uint64_t{1} << position) : 0;
    if (Visit<!ComputerMoves, Exhaustive>(other & ~flips, mover | flips | placed, mobility, childEmptyPositions,
                                          pliesLeft - 1, row, {window.parent, row.score}, p + 1)) {
      if (Better(!ComputerMoves, row.score, window.parent)) {
        row.Write(p, SquareOfBit(bit));
      } else {
        result = false;  // already no better for the parent: cut off
      }
    }
  }

  if (!moved) result = PassTurn<ComputerMoves, Exhaustive>(mover, other, emptyPositions, pliesLeft, row, window, p);

  row.Finish();
  if (result) row.CopyToParent(parentRow);
  return result;
}

// One later move of a split node, searched by any thread into a row of its
// own, in a scope of its own; see parallel_search.h.
template <bool ComputerMoves, bool Exhaustive>
void SearchNodeSlot(SplitPoint& split, Slot& slot) {
  const SearchScope scope(split.order, split.shared->coefficients, nullptr, nullptr);
  NodeRow row = NodeRow::Detached(split.p, slot.window);
  slot.improved = Visit<!ComputerMoves, Exhaustive>(slot.mover, slot.other, split.mobility, slot.emptyPositions,
                                                    split.pliesLeft - 1, row, {split.parentScore, row.score}, split.p + 1);
  slot.score0 = row.score;
  row.ExportColumns(slot.row1, slot.columnsEnd);
  slot.leaves = scope.Leaves();
}

// The owner of a split node takes each move's search over as the node's
// loop would have done it.
template <bool ComputerMoves>
class NodeMerger final : public SlotMerger {
 public:
  NodeMerger(NodeRow& row, std::int32_t parentScore, int p) : row_(row), parentScore_(parentScore), p_(p) {}

  bool cutOff = false;

  Verdict Merge(Slot& slot, int) override {
    State.leaves += static_cast<std::int32_t>(slot.leaves);
    row_.TakeOver(slot.score0, slot.row1, slot.columnsEnd);
    if (slot.improved) {
      if (!Better(!ComputerMoves, row_.score, parentScore_)) {
        cutOff = true;
        return {true, row_.score};
      }
      row_.Write(p_, slot.square);
    }
    return {false, row_.score};
  }

 private:
  NodeRow& row_;
  std::int32_t parentScore_;
  int p_;
};

// The moves at `positions` of a node whose first move is searched, side by
// side with the threads that wait for work. False when the node is cut off.
template <bool ComputerMoves, bool Exhaustive>
[[gnu::noinline]] bool SplitRest(Discs discs, std::uint64_t positions, std::int32_t mobility,
                                 std::uint64_t emptyPositions, std::int32_t pliesLeft, NodeRow& row, Window window,
                                 int p) {
  const Bitboard mover = discs.mover, other = discs.other;
  const std::int32_t parentScore = window.parent, startScore = window.start;
  SplitPoint& split = SplitPointForPly(p);
  for (; positions != 0; positions &= positions - 1) {
    const int position = LowestBit(positions);
    const int bit = Order.bitAtPosition[position];
    const Bitboard flips = Order.flipsAtPosition[position](mover, other);
    if (Exhaustive && flips == 0) continue;
    Slot& slot = split.entries[split.count++];
    slot.mover = other & ~flips;
    slot.other = mover | flips | (Bitboard{1} << bit);
    slot.emptyPositions = Exhaustive ? emptyPositions & ~(std::uint64_t{1} << position) : 0;
    slot.square = SquareOfBit(bit);
    slot.state = SlotState::Pending;
  }
  if (split.count == 0) return true;
  split.search = SearchNodeSlot<ComputerMoves, Exhaustive>;
  split.pliesLeft = pliesLeft;
  split.p = p;
  split.parentScore = parentScore;
  split.startScore = startScore;
  split.mobility = mobility;
  split.order = Order.bitAtPosition;
  split.bound = row.score;
  NodeMerger<ComputerMoves> merger(row, parentScore, p);
  if (!RunSplitPoint(split, merger, true)) return false;
  return !merger.cutOff;
}

// The search below one root move, the human to move in `human` and
// `computer` at ply 1, rows 0 and 1 and the scores those of the context:
// the scope of the root move.
inline bool SearchBelowRootMove(SelectionContext& context, Bitboard human, Bitboard computer) {
  const SearchScope scope(OrderOf(context.order), context.shared.coefficients, context.rows.data(),
                          &context.plyScore);
  NodeRow root = NodeRow::Root(0);
  const std::int32_t start = context.plyScore[-1];
  const std::int32_t pliesLeft = context.depthLimit - 1;
  const std::int32_t mobility = context.computerMobility;
  bool result;
  if (context.depthLimit >= ExhaustiveDepth) {
    const std::uint64_t emptyPositions = Order.PositionsOf(~(human | computer));
    result = Visit<false, true>(human, computer, mobility, emptyPositions, pliesLeft, root, {start, root.score}, 1);
  } else {
    result = Visit<false, false>(human, computer, mobility, 0, pliesLeft, root, {start, root.score}, 1);
  }
  context.plyScore[0] = root.score;
  context.leafCount += scope.Leaves();
  return result;
}

// One root move of the parallel search, the human to move at ply 1, searched
// by any thread in a scope of its own, with its own order and rows 0 and 1
// and their scores: what it did not write keeps FromRow0, FromRow1 or
// ScoreUnchanged, for the driver to fill from the rows as they stand when it
// takes the move over.
template <bool Exhaustive>
void SearchRootSlot(SplitPoint& split, Slot& slot) {
  std::array<Line, 2> rows;
  rows[0].fill(FromRow0);
  rows[1].fill(FromRow1);
  PlyScoreTable scores{};
  scores[-1] = Infinity;
  scores[0] = slot.window;
  scores[1] = ScoreUnchanged;
  const SearchScope scope(slot.order, split.shared->coefficients, rows.data(), &scores);
  NodeRow root = NodeRow::Root(0);
  const std::uint64_t emptyPositions = Exhaustive ? Order.PositionsOf(~(slot.mover | slot.other)) : 0;
  slot.improved = Visit<false, Exhaustive>(slot.mover, slot.other, slot.lastMoverMobility, emptyPositions,
                                           split.pliesLeft - 1, root, {Infinity, root.score}, 1);
  slot.score0 = root.score;
  slot.score1 = scores[1];
  slot.row0 = rows[0];
  slot.row1 = rows[1];
  slot.leaves = scope.Leaves();
}

inline SlotSearch RootSlotSearch(bool exhaustive) {
  return exhaustive ? SearchRootSlot<true> : SearchRootSlot<false>;
}

}  // namespace
}  // namespace virelle
