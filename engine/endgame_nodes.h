// The nodes of the exact endgame solver: negamax alpha-beta to the end of the
// game, principal variation search, on bitboards. Included by one source file
// per instruction set; everything here has internal linkage, so that each
// build keeps its own code.
//
// By the number of empty squares:
//   - deep nodes (TableEmpties and more): the transposition table, enhanced
//     transposition cut-offs, a stability cut-off, the table's move first and
//     the rest fastest first (the fewest replies, corners counting double),
//     the later moves shared out among threads once the first is done;
//   - middle nodes: fastest first, no table;
//   - the last FewEmpties squares: each empty square tried in turn, those of
//     regions with an odd number of empty squares first (parity), the last
//     two without a move list, and the last square counted without playing
//     it.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/bitboard.h"
#include "engine/endgame_state.h"
#include "engine/fast_evaluate.h"

namespace virelle::endgame {
namespace {

constexpr int FewEmpties = 6;
constexpr int TableEmpties = 10;
constexpr int EtcEmpties = 12;
constexpr int SplitEmpties = 13;

constexpr std::array<Bitboard, 4> Quadrants = {0x000000000F0F0F0Full, 0x00000000F0F0F0F0ull,
                                               0x0F0F0F0F00000000ull, 0xF0F0F0F000000000ull};

constexpr std::array<Bitboard, 64> MakeNeighbourMasks() {
  std::array<Bitboard, 64> masks{};
  for (int bit = 0; bit < 64; ++bit) masks[bit] = Neighbours(Bitboard{1} << bit);
  return masks;
}
inline constexpr std::array<Bitboard, 64> NeighbourMasks = MakeNeighbourMasks();

// The 15 diagonals and 15 antidiagonals, for the full lines of stability.
constexpr std::array<Bitboard, 30> MakeDiagonalLines() {
  std::array<Bitboard, 30> lines{};
  for (int bit = 0; bit < 64; ++bit) {
    const int row = bit / 8, column = bit % 8;
    lines[row - column + 7] |= Bitboard{1} << bit;
    lines[15 + row + column] |= Bitboard{1} << bit;
  }
  return lines;
}
inline constexpr std::array<Bitboard, 30> DiagonalLines = MakeDiagonalLines();

inline void CountNode(Worker& worker) {
  worker.nodes.store(worker.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline void Pause() {
#if defined(__x86_64__)
  _mm_pause();
#endif
}

// ---------------------------------------------------------------------------
// Stops and cut-offs from elsewhere.

// True when the solve is stopped, or a split point this thread works under
// was cut off by another thread: whatever the node finds is then of no use.
inline bool Aborted(const Worker& worker) {
  if (worker.shared->stop.load(std::memory_order_relaxed)) return true;
  for (const SplitPoint* split = worker.current; split; split = split->parent) {
    if (split->cutoff.load(std::memory_order_relaxed)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Scores.

// The final score for the side to move when neither side can move.
inline int FinalScore(const Worker& worker, Bitboard player, Bitboard opponent) {
  const int own = CountBits(player), other = CountBits(opponent);
  int difference = own - other;
  if (!worker.gameRule) {
    const int empties = 64 - own - other;
    if (difference > 0) difference += empties;
    else if (difference < 0) difference -= empties;
  }
  return difference;
}

// The last empty square, `bit`: every other square holds a disc.
inline int LastSquare(Worker& worker, Bitboard player, int bit) {
  CountNode(worker);
  const int own = CountBits(player);
  int flipped = LastSquareFlipCount(bit, player);
  if (flipped) return 2 * (own + flipped) - 62;
  flipped = LastSquareFlipCount(bit, ~(player | (Bitboard{1} << bit)));
  if (flipped) return 2 * (own - flipped) - 64;
  // Neither side can move: 63 discs, so someone is ahead.
  if (worker.gameRule) return 2 * own - 63;
  return 2 * own > 63 ? 2 * own - 62 : 2 * own - 64;
}

// ---------------------------------------------------------------------------
// The transposition table.

inline std::uint64_t HashOf(Bitboard player, Bitboard opponent) {
  std::uint64_t h = player * 0x9E3779B97F4A7C15ull ^ (opponent + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

struct Bounds {
  int lower = -Infinity;
  int upper = Infinity;
  int bit = NoBit;
};

// data: lower + 64 (bits 0-7), upper + 64 (8-15), move (16-23), empties
// (24-31), the game's rule (32), generation (40-63).
inline std::uint64_t PackEntry(const Bounds& bounds, int empties, bool gameRule, std::uint64_t generation) {
  return static_cast<std::uint64_t>(bounds.lower + 64) | static_cast<std::uint64_t>(bounds.upper + 64) << 8 |
         static_cast<std::uint64_t>(bounds.bit) << 16 | static_cast<std::uint64_t>(empties) << 24 |
         static_cast<std::uint64_t>(gameRule) << 32 | generation << 40;
}

inline bool EntryHolds(const TableEntry& entry, Bitboard player, Bitboard opponent, bool gameRule,
                       std::uint64_t& data) {
  data = entry.data.load(std::memory_order_relaxed);
  return (entry.player.load(std::memory_order_relaxed) ^ data) == player &&
         (entry.opponent.load(std::memory_order_relaxed) ^ data) == opponent &&
         ((data >> 32) & 1) == static_cast<std::uint64_t>(gameRule);
}

inline bool Probe(const Shared& shared, Bitboard player, Bitboard opponent, Bounds& bounds) {
  const TableBucket& bucket = shared.table[HashOf(player, opponent) & shared.bucketMask];
  for (const TableEntry& entry : bucket.entries) {
    std::uint64_t data;
    if (EntryHolds(entry, player, opponent, shared.gameRule, data)) {
      bounds.lower = static_cast<int>(data & 0xFF) - 64;
      bounds.upper = static_cast<int>((data >> 8) & 0xFF) - 64;
      bounds.bit = static_cast<int>((data >> 16) & 0xFF);
      return true;
    }
  }
  return false;
}

inline void WriteEntry(TableEntry& entry, Bitboard player, Bitboard opponent, std::uint64_t data) {
  entry.data.store(data, std::memory_order_relaxed);
  entry.player.store(player ^ data, std::memory_order_relaxed);
  entry.opponent.store(opponent ^ data, std::memory_order_relaxed);
}

// The bounds that a search on (alpha, beta) found, merged with what the
// entry of the same position held; else the entry of the older solve or the
// smaller subtree makes room.
inline void Store(Shared& shared, Bitboard player, Bitboard opponent, int empties, int alpha, int beta, int value,
                  int bit) {
  Bounds bounds;
  if (value > alpha) bounds.lower = value;
  if (value < beta) bounds.upper = value;
  bounds.lower = std::max(bounds.lower, -64);
  bounds.upper = std::min(bounds.upper, 64);
  bounds.bit = bit;
  TableBucket& bucket = shared.table[HashOf(player, opponent) & shared.bucketMask];
  TableEntry* victim = &bucket.entries[0];
  int victimWorth = INT32_MAX;
  for (TableEntry& entry : bucket.entries) {
    std::uint64_t data;
    if (EntryHolds(entry, player, opponent, shared.gameRule, data)) {
      const int lower = static_cast<int>(data & 0xFF) - 64, upper = static_cast<int>((data >> 8) & 0xFF) - 64;
      if (std::max(lower, bounds.lower) <= std::min(upper, bounds.upper)) {
        bounds.lower = std::max(lower, bounds.lower);
        bounds.upper = std::min(upper, bounds.upper);
      }
      if (bounds.bit == NoBit) bounds.bit = static_cast<int>((data >> 16) & 0xFF);
      WriteEntry(entry, player, opponent, PackEntry(bounds, empties, shared.gameRule, shared.generation));
      return;
    }
    const bool current = (data >> 40) == (shared.generation & 0xFFFFFF);
    const int worth = (current ? 64 : 0) + static_cast<int>((data >> 24) & 0xFF);
    if (worth < victimWorth) {
      victimWorth = worth;
      victim = &entry;
    }
  }
  WriteEntry(*victim, player, opponent, PackEntry(bounds, empties, shared.gameRule, shared.generation & 0xFFFFFF));
}

// ---------------------------------------------------------------------------
// Stability: discs that no move can turn over any more.

inline Bitboard StableDiscs(Bitboard own, Bitboard other) {
  const Bitboard filled = own | other;
  Bitboard fullRows = 0, fullDiagonals = 0, fullAntidiagonals = 0;
  for (int row = 0; row < 8; ++row) {
    if (((filled >> (8 * row)) & 0xFF) == 0xFF) fullRows |= Bitboard{0xFF} << (8 * row);
  }
  Bitboard columns = filled & (filled >> 32);
  columns &= columns >> 16;
  columns &= columns >> 8;
  const Bitboard fullColumns = (columns & 0xFF) * 0x0101010101010101ull;
  for (int k = 0; k < 15; ++k) {
    if ((filled & DiagonalLines[k]) == DiagonalLines[k]) fullDiagonals |= DiagonalLines[k];
    if ((filled & DiagonalLines[15 + k]) == DiagonalLines[15 + k]) fullAntidiagonals |= DiagonalLines[15 + k];
  }
  constexpr Bitboard notA = 0xFEFEFEFEFEFEFEFEull, notH = 0x7F7F7F7F7F7F7F7Full;
  constexpr Bitboard sideColumns = 0x8181818181818181ull, endRows = 0xFF000000000000FFull;
  constexpr Bitboard edges = sideColumns | endRows;
  // A disc is stable when along each of the four lines through it the line
  // is full, or a neighbour is off the board or a stable disc of its own.
  Bitboard stable = 0;
  for (;;) {
    const Bitboard across = fullRows | sideColumns | ((stable << 1) & notA) | ((stable >> 1) & notH);
    const Bitboard down = fullColumns | endRows | (stable << 8) | (stable >> 8);
    const Bitboard diagonal = fullDiagonals | edges | ((stable << 9) & notA) | ((stable >> 9) & notH);
    const Bitboard antidiagonal = fullAntidiagonals | edges | ((stable << 7) & notH) | ((stable >> 7) & notA);
    const Bitboard grown = own & across & down & diagonal & antidiagonal;
    if (grown == stable) return stable;
    stable = grown;
  }
}

// ---------------------------------------------------------------------------
// The last few empty squares.

template <int Empties>
int SolveFew(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta);

template <>
inline int SolveFew<1>(Worker& worker, Bitboard player, Bitboard opponent, int, int) {
  return LastSquare(worker, player, LowestBit(~(player | opponent)));
}

// Two empty squares: each tried in turn for the side to move, else for the
// other side, without listing moves.
template <>
inline int SolveFew<2>(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta) {
  CountNode(worker);
  const Bitboard empty = ~(player | opponent);
  const int first = LowestBit(empty), second = LowestBit(empty & (empty - 1));
  int best = -Infinity;
  if (NeighbourMasks[first] & opponent) {
    const Bitboard flips = Flips(first, player, opponent);
    if (flips) {
      best = -LastSquare(worker, opponent ^ flips, second);
      if (best >= beta) return best;
    }
  }
  if (NeighbourMasks[second] & opponent) {
    const Bitboard flips = Flips(second, player, opponent);
    if (flips) best = std::max(best, -LastSquare(worker, opponent ^ flips, first));
  }
  if (best > -Infinity) return best;
  // A pass: the other side's best is the worst for the side to move.
  int worst = Infinity;
  if (NeighbourMasks[first] & player) {
    const Bitboard flips = Flips(first, opponent, player);
    if (flips) {
      worst = LastSquare(worker, player ^ flips, second);
      if (worst <= alpha) return worst;
    }
  }
  if (NeighbourMasks[second] & player) {
    const Bitboard flips = Flips(second, opponent, player);
    if (flips) worst = std::min(worst, LastSquare(worker, player ^ flips, first));
  }
  if (worst < Infinity) return worst;
  return FinalScore(worker, player, opponent);
}

// The squares of the regions with an odd number of empty squares.
inline Bitboard OddRegions(Bitboard empty) {
  Bitboard odd = 0;
  for (const Bitboard quadrant : Quadrants) {
    if (CountBits(empty & quadrant) & 1) odd |= quadrant;
  }
  return odd;
}

template <int Empties>
int SolveFew(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta) {
  CountNode(worker);
  const Bitboard empty = ~(player | opponent);
  const Bitboard odd = OddRegions(empty);
  int best = -Infinity;
  for (Bitboard squares : {empty & odd, empty & ~odd}) {
    for (; squares; squares &= squares - 1) {
      const int bit = LowestBit(squares);
      if (!(NeighbourMasks[bit] & opponent)) continue;
      const Bitboard flips = Flips(bit, player, opponent);
      if (!flips) continue;
      const int value = -SolveFew<Empties - 1>(worker, opponent ^ flips, player | flips | (Bitboard{1} << bit), -beta,
                                               -std::max(alpha, best));
      if (value > best) {
        best = value;
        if (value >= beta) return value;
      }
    }
  }
  if (best > -Infinity) return best;
  if (!LegalMoves(opponent, player)) return FinalScore(worker, player, opponent);
  return -SolveFew<Empties>(worker, opponent, player, -beta, -alpha);
}

// ---------------------------------------------------------------------------
// Move lists.

struct MoveItem {
  Bitboard flips;
  Bitboard replies;  // the opponent's moves after it
  int key;           // lower is tried first
  int bit;
};

struct MoveList {
  std::array<MoveItem, MaxMoves> items;
  int count = 0;
};

// Fastest first: the fewer the opponent's replies, corners counting double,
// and the fewer empty squares next to the mover's discs after the move (the
// opponent's moves to come), the sooner; a corner sooner still, and a move
// into a crowd of empty squares later. `first` (a bit, or NoBit) goes
// before all.
inline int OrderKey(Bitboard player, Bitboard opponent, const MoveItem& item) {
  const Bitboard after = player | item.flips | (Bitboard{1} << item.bit);
  const Bitboard emptyAfter = ~(after | opponent);
  return 16 * (CountBits(item.replies) + CountBits(item.replies & CornerBits)) +
         CountBits(NeighbourMasks[item.bit] & ~(player | opponent)) +
         6 * CountBits(Neighbours(after) & emptyAfter) - (((Bitboard{1} << item.bit) & CornerBits) ? 16 : 0);
}

inline void SortMoves(MoveList& list) {
  // Insertion sort: lists are short.
  for (int i = 1; i < list.count; ++i) {
    const MoveItem item = list.items[i];
    int j = i;
    for (; j > 0 && list.items[j - 1].key > item.key; --j) list.items[j] = list.items[j - 1];
    list.items[j] = item;
  }
}

inline void ListMoves(Bitboard player, Bitboard opponent, Bitboard moves, int first, MoveList& list) {
  list.count = 0;
  for (; moves; moves &= moves - 1) {
    const int bit = LowestBit(moves);
    MoveItem& item = list.items[list.count++];
    item.bit = bit;
    item.flips = Flips(bit, player, opponent);
    item.replies = LegalMoves(opponent ^ item.flips, player | item.flips | (Bitboard{1} << bit));
    item.key = bit == first ? INT32_MIN : OrderKey(player, opponent, item);
  }
  SortMoves(list);
}

// ---------------------------------------------------------------------------
// Ordering by the levels' evaluation: at the deep nodes with many empty
// squares, each move is scored by a shallow search that the levels'
// evaluation ends, and its fastest-first key added, weighed by
// FastestWeight: the evaluation tells good moves from bad ones far better
// than the count of replies alone, which still parts moves of about the
// same worth.

constexpr int EvaluationOrderEmpties = 16;
constexpr int FastestWeight = 3;
constexpr int RootOrderDepth = 6;
// A finished game within the shallow search, beyond every evaluation.
constexpr int ShallowWin = 30000;
constexpr int ShallowInfinity = 1000000;

// The depth of the shallow searches of a deep node's moves: two plies from
// 16 empty squares, a ply more every two, at most six (their nodes are
// about a tenth of the solve's, and spare far more).
constexpr int OrderDepthAt(int empties) {
  return empties < EvaluationOrderEmpties ? 0 : std::min(6, 2 + (empties - EvaluationOrderEmpties) / 2);
}

// The levels' evaluation of the position for the side to move, searched
// `depth` plies deep by negamax alpha-beta. `lastMobility` is the number of
// moves the side that made the last move had. Reads only the evaluation's
// tables and this thread's own edge memo.
int ShallowValue(Worker& worker, Bitboard player, Bitboard opponent, int depth, int alpha, int beta,
                 int lastMobility) {
  CountNode(worker);
  const Bitboard moves = LegalMoves(player, opponent);
  if (!moves && !LegalMoves(opponent, player)) {
    const int difference = CountBits(player) - CountBits(opponent);
    return difference > 0 ? ShallowWin + difference : difference < 0 ? -ShallowWin + difference : 0;
  }
  const int mobility = CountBits(moves);
  if (depth == 0 || !moves) {
    return ScoreLeaf(player, opponent, true, mobility, lastMobility, LeafCoefficients{});
  }
  int best = -ShallowInfinity;
  for (Bitboard m = moves; m; m &= m - 1) {
    const int bit = LowestBit(m);
    const Bitboard flips = Flips(bit, player, opponent);
    const int value = -ShallowValue(worker, opponent ^ flips, player | flips | (Bitboard{1} << bit), depth - 1,
                                    -beta, -std::max(alpha, best), mobility);
    if (value > best) {
      best = value;
      if (value >= beta) break;
    }
  }
  return best;
}

// Sorts `list` (keyed fastest first) by the shallow searches of `depth`
// plies; `first` (the table's move, or NoBit) stays before all.
inline void OrderByEvaluation(Worker& worker, Bitboard player, Bitboard opponent, int depth, int first,
                              MoveList& list) {
  if (list.count < 2) return;
  EnsureEdgeMemo();
  for (int i = 0; i < list.count; ++i) {
    MoveItem& item = list.items[i];
    if (item.bit == first) continue;
    const int value = ShallowValue(worker, opponent ^ item.flips, player | item.flips | (Bitboard{1} << item.bit),
                                   depth - 1, -ShallowInfinity, ShallowInfinity, list.count);
    item.key = value + FastestWeight * item.key;
  }
  SortMoves(list);
}

int SolveDeep(Worker& worker, Bitboard player, Bitboard opponent, Bitboard moves, int alpha, int beta, int empties);
int SolveMiddle(Worker& worker, Bitboard player, Bitboard opponent, Bitboard moves, int alpha, int beta,
                int empties);

// Any node: the layer that its number of empty squares calls for. `moves`
// are the legal moves of player.
inline int SolveNode(Worker& worker, Bitboard player, Bitboard opponent, Bitboard moves, int alpha, int beta,
                     int empties) {
  if (empties >= TableEmpties) return SolveDeep(worker, player, opponent, moves, alpha, beta, empties);
  if (empties > FewEmpties) return SolveMiddle(worker, player, opponent, moves, alpha, beta, empties);
  switch (empties) {
    case 6: return SolveFew<6>(worker, player, opponent, alpha, beta);
    case 5: return SolveFew<5>(worker, player, opponent, alpha, beta);
    case 4: return SolveFew<4>(worker, player, opponent, alpha, beta);
    case 3: return SolveFew<3>(worker, player, opponent, alpha, beta);
    case 2: return SolveFew<2>(worker, player, opponent, alpha, beta);
    case 1: return SolveFew<1>(worker, player, opponent, alpha, beta);
    default: return FinalScore(worker, player, opponent);
  }
}

// The value of one move from the node: the first on the window (alpha,
// beta), a later one on the null window above alpha, and again on the
// window when it beats alpha.
inline int SearchMove(Worker& worker, Bitboard player, Bitboard opponent, const MoveItem& item, int alpha, int beta,
                      int empties, bool first) {
  const Bitboard childPlayer = opponent ^ item.flips;
  const Bitboard childOpponent = player | item.flips | (Bitboard{1} << item.bit);
  if (first) return -SolveNode(worker, childPlayer, childOpponent, item.replies, -beta, -alpha, empties - 1);
  int value = -SolveNode(worker, childPlayer, childOpponent, item.replies, -alpha - 1, -alpha, empties - 1);
  if (value > alpha && value < beta) {
    value = -SolveNode(worker, childPlayer, childOpponent, item.replies, -beta, -value, empties - 1);
  }
  return value;
}

// A node whose side to move has no move: the other side moves, or the game
// is over.
inline int SolvePass(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta, int empties) {
  const Bitboard replies = LegalMoves(opponent, player);
  if (!replies) return FinalScore(worker, player, opponent);
  return -SolveNode(worker, opponent, player, replies, -beta, -alpha, empties);
}

// An upper bound on the side to move's score: the opponent's stable discs
// stay the opponent's. True, with `value`, when it is no better than alpha.
inline bool StabilityCut(Bitboard player, Bitboard opponent, int alpha, int& value) {
  if (alpha < 64 - 2 * CountBits(opponent)) return false;  // the bound cannot reach alpha
  const int bound = 64 - 2 * CountBits(StableDiscs(opponent, player));
  if (bound > alpha) return false;
  value = bound;
  return true;
}

int SolveMiddle(Worker& worker, Bitboard player, Bitboard opponent, Bitboard moves, int alpha, int beta,
                int empties) {
  CountNode(worker);
  if (!moves) return SolvePass(worker, player, opponent, alpha, beta, empties);
  int cut;
  if (StabilityCut(player, opponent, alpha, cut)) return cut;
  MoveList list;
  ListMoves(player, opponent, moves, NoBit, list);
  int best = -Infinity;
  for (int i = 0; i < list.count; ++i) {
    const int value = SearchMove(worker, player, opponent, list.items[i], std::max(alpha, best), beta, empties, i == 0);
    if (value > best) {
      best = value;
      if (value >= beta) break;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Split points.

inline int PackBest(int score, int bit) { return (score + 128) << 8 | bit; }
inline int ScoreOf(int packed) { return (packed >> 8) - 128; }
inline int MoveBitOf(int packed) { return packed & 0xFF; }

inline void RaiseBest(std::atomic<int>& best, int score, int bit) {
  int old = best.load(std::memory_order_relaxed);
  while (ScoreOf(old) < score && !best.compare_exchange_weak(old, PackBest(score, bit), std::memory_order_relaxed)) {
  }
}

// Takes moves of the split point one at a time until none is left, it is
// cut off, or the work is of no use any more.
inline void WorkAt(Worker& worker, SplitPoint& split) {
  SplitPoint* const outer = worker.current;
  worker.current = &split;
  for (;;) {
    const int index = split.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= split.moveCount || Aborted(worker)) break;
    MoveItem item;
    item.bit = split.moves[index];
    item.flips = split.flips[index];
    item.replies = LegalMoves(split.opponent ^ item.flips, split.player | item.flips | (Bitboard{1} << item.bit));
    if (split.everyMove) {
      const int value = SearchMove(worker, split.player, split.opponent, item, split.alpha, split.beta, split.empties,
                                   true);
      if (Aborted(worker)) break;
      split.values[index] = static_cast<std::int8_t>(value);
      RaiseBest(split.best, value, item.bit);
      continue;
    }
    const int alpha = std::max(split.alpha, ScoreOf(split.best.load(std::memory_order_relaxed)));
    const int value = SearchMove(worker, split.player, split.opponent, item, alpha, split.beta, split.empties, false);
    if (Aborted(worker)) break;
    RaiseBest(split.best, value, item.bit);
    if (value >= split.beta) {
      split.cutoff.store(true, std::memory_order_relaxed);
      break;
    }
  }
  worker.current = outer;
}

inline bool Within(const SplitPoint* split, const SplitPoint* ancestor) {
  for (; split; split = split->parent) {
    if (split == ancestor) return true;
  }
  return false;
}

// A split point with moves left, the helper counted in; with `ancestor`,
// only one below it (an owner waiting for its helpers helps them only).
inline SplitPoint* FindWork(Worker& worker, const SplitPoint* ancestor) {
  Shared& shared = *worker.shared;
  for (int w = 0; w < shared.workerCount; ++w) {
    Worker& other = shared.workers[w];
    const int count = other.splitCount.load(std::memory_order_acquire);
    for (int k = 0; k < count; ++k) {
      SplitPoint& split = other.splits[k];
      if (!split.mutex.try_lock()) continue;
      const bool take = split.open && !split.cutoff.load(std::memory_order_relaxed) &&
                        split.next.load(std::memory_order_relaxed) < split.moveCount &&
                        (!ancestor || Within(&split, ancestor));
      if (take) ++split.helpers;
      split.mutex.unlock();
      if (take) return &split;
    }
  }
  return nullptr;
}

inline void LeaveSplit(SplitPoint& split) {
  std::lock_guard lock(split.mutex);
  --split.helpers;
}

// A thread with nothing to do helps where it can.
// It counts as idle only while it looks for work.
bool Help(Worker& worker) {
  SplitPoint* const split = FindWork(worker, nullptr);
  if (!split) return false;
  worker.shared->idle.fetch_sub(1, std::memory_order_relaxed);
  WorkAt(worker, *split);
  LeaveSplit(*split);
  worker.shared->idle.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// Shares out the moves of `list` from `from` on: this thread and any helper
// take them one at a time. Returns the best of `best` and theirs, packed.
inline int SplitMoves(Worker& worker, Bitboard player, Bitboard opponent, const MoveList& list, int from, int alpha,
                      int beta, int empties, int best, std::int8_t* values) {
  const int depth = worker.splitCount.load(std::memory_order_relaxed);
  SplitPoint& split = worker.splits[depth];
  {
    std::lock_guard lock(split.mutex);
    split.open = true;
    split.helpers = 0;
    split.player = player;
    split.opponent = opponent;
    split.empties = empties;
    split.alpha = alpha;
    split.beta = beta;
    split.everyMove = values != nullptr;
    split.values = values;
    split.moveCount = 0;
    for (int i = from; i < list.count; ++i) {
      split.moves[split.moveCount] = static_cast<std::uint8_t>(list.items[i].bit);
      split.flips[split.moveCount++] = list.items[i].flips;
    }
    split.parent = worker.current;
    split.next.store(0, std::memory_order_relaxed);
    split.best.store(best, std::memory_order_relaxed);
    split.cutoff.store(false, std::memory_order_relaxed);
  }
  worker.splitCount.store(depth + 1, std::memory_order_release);
  WorkAt(worker, split);
  // Help the helpers below, until the last has left. Meanwhile the owner
  // counts as idle, so that they share their moves with it: every split
  // point a helper of this one opens lies below it.
  Shared& shared = *worker.shared;
  bool idle = false;
  for (;;) {
    {
      std::lock_guard lock(split.mutex);
      if (split.helpers == 0) {
        split.open = false;
        break;
      }
    }
    if (!idle) {
      shared.idle.fetch_add(1, std::memory_order_relaxed);
      idle = true;
    }
    SplitPoint* const below = FindWork(worker, &split);
    if (below) {
      shared.idle.fetch_sub(1, std::memory_order_relaxed);
      idle = false;
      WorkAt(worker, *below);
      LeaveSplit(*below);
    } else {
      Pause();
    }
  }
  if (idle) shared.idle.fetch_sub(1, std::memory_order_relaxed);
  worker.splitCount.store(depth, std::memory_order_release);
  return split.best.load(std::memory_order_relaxed);
}

inline bool MaySplit(const Worker& worker, int empties, int left) {
  return empties >= SplitEmpties && left > 0 && worker.shared->idle.load(std::memory_order_relaxed) > 0 &&
         worker.splitCount.load(std::memory_order_relaxed) < MaxSplitsPerWorker;
}

// ---------------------------------------------------------------------------
// Deep nodes.

inline void MaybeReport(Worker& worker) {
  if (!worker.isMain) return;
  Shared& shared = *worker.shared;
  if (worker.nodes.load(std::memory_order_relaxed) < shared.nextReport) return;
  shared.nextReport = worker.nodes.load(std::memory_order_relaxed) + ProgressNodes;
  if (shared.report) shared.report(shared.reportContext);
}

int SolveDeep(Worker& worker, Bitboard player, Bitboard opponent, Bitboard moves, int alpha, int beta, int empties) {
  CountNode(worker);
  if (Aborted(worker)) return 0;
  MaybeReport(worker);
  if (!moves) return SolvePass(worker, player, opponent, alpha, beta, empties);
  Shared& shared = *worker.shared;
  Bounds bounds;
  if (Probe(shared, player, opponent, bounds)) {
    if (bounds.lower >= beta) return bounds.lower;
    if (bounds.upper <= alpha) return bounds.upper;
    if (bounds.lower == bounds.upper) return bounds.lower;
    alpha = std::max(alpha, bounds.lower);
    beta = std::min(beta, bounds.upper);
  }
  int cut;
  if (StabilityCut(player, opponent, alpha, cut)) return cut;
  MoveList list;
  ListMoves(player, opponent, moves, bounds.bit, list);
  if (const int depth = OrderDepthAt(empties); depth > 0) {
    OrderByEvaluation(worker, player, opponent, depth, bounds.bit, list);
  }
  if (empties >= EtcEmpties) {
    // A child whose upper bound is known to be low enough cuts at once.
    for (int i = 0; i < list.count; ++i) {
      const MoveItem& item = list.items[i];
      Bounds child;
      if (Probe(shared, opponent ^ item.flips, player | item.flips | (Bitboard{1} << item.bit), child) &&
          -child.upper >= beta) {
        Store(shared, player, opponent, empties, alpha, beta, -child.upper, item.bit);
        return -child.upper;
      }
    }
  }
  int best = -Infinity, bestBit = NoBit;
  for (int i = 0; i < list.count; ++i) {
    const int window = std::max(alpha, best);
    if (i > 0 && MaySplit(worker, empties, list.count - i)) {
      const int packed =
          SplitMoves(worker, player, opponent, list, i, window, beta, empties, PackBest(best, bestBit), nullptr);
      if (ScoreOf(packed) > best) {
        best = ScoreOf(packed);
        bestBit = MoveBitOf(packed);
      }
      break;
    }
    const int value = SearchMove(worker, player, opponent, list.items[i], window, beta, empties, i == 0);
    if (Aborted(worker)) return 0;
    if (value > best) {
      best = value;
      bestBit = list.items[i].bit;
      if (value >= beta) break;
    }
  }
  if (Aborted(worker)) return 0;
  Store(shared, player, opponent, empties, alpha, beta, best, bestBit);
  return best;
}

// ---------------------------------------------------------------------------
// The root.

int Search(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta) {
  const int empties = 64 - CountBits(player | opponent);
  return SolveNode(worker, player, opponent, LegalMoves(player, opponent), alpha, beta, empties);
}

int OrderRoot(Worker& worker, Bitboard player, Bitboard opponent, std::array<std::uint8_t, MaxMoves>& moves) {
  Bounds bounds;
  Probe(*worker.shared, player, opponent, bounds);
  MoveList list;
  ListMoves(player, opponent, LegalMoves(player, opponent), bounds.bit, list);
  // The root's order is worth a deeper look: it is sorted once a solve.
  if (64 - CountBits(player | opponent) >= EvaluationOrderEmpties) {
    OrderByEvaluation(worker, player, opponent, RootOrderDepth, bounds.bit, list);
  }
  for (int i = 0; i < list.count; ++i) moves[i] = static_cast<std::uint8_t>(list.items[i].bit);
  return list.count;
}

// The root's moves in the order given. The calling thread reports which
// move it searches; the best so far is kept in the shared state.
int SearchRoot(Worker& worker, Bitboard player, Bitboard opponent, const std::uint8_t* moves, int count, int alpha,
               int beta, std::int8_t* values) {
  Shared& shared = *worker.shared;
  const int empties = 64 - CountBits(player | opponent);
  MoveList list;
  list.count = count;
  for (int i = 0; i < count; ++i) {
    MoveItem& item = list.items[i];
    item.bit = moves[i];
    item.flips = Flips(item.bit, player, opponent);
    item.replies = LegalMoves(opponent ^ item.flips, player | item.flips | (Bitboard{1} << item.bit));
  }
  int best = -Infinity, bestBit = NoBit;
  for (int i = 0; i < count; ++i) {
    const int window = values ? alpha : std::max(alpha, best);
    // The root's moves are shared out only when each is searched on the
    // whole window: otherwise a thread that searches a later move against
    // a best score that the move before it is about to raise wastes a whole
    // subtree (measured: twice the nodes of one thread), and the nodes
    // below the root share theirs anyway.
    if (i > 0 && values && MaySplit(worker, std::max(empties, SplitEmpties), count - i)) {
      const int packed = SplitMoves(worker, player, opponent, list, i, window, beta, empties, PackBest(best, bestBit),
                                    values ? values + i : nullptr);
      if (ScoreOf(packed) > best) {
        best = ScoreOf(packed);
        bestBit = MoveBitOf(packed);
      }
      break;
    }
    shared.rootSearching.store(list.items[i].bit, std::memory_order_relaxed);
    if (shared.report) shared.report(shared.reportContext);
    const int value = SearchMove(worker, player, opponent, list.items[i], window, beta, empties, i == 0 || values);
    if (Aborted(worker)) return best;
    if (values) values[i] = static_cast<std::int8_t>(value);
    if (value > best) {
      best = value;
      bestBit = list.items[i].bit;
      shared.rootBest.store(PackBest(best, bestBit), std::memory_order_relaxed);
      if (value >= beta && !values) break;
    }
  }
  shared.rootBest.store(PackBest(best, bestBit), std::memory_order_relaxed);
  return best;
}

EndgameBuild ThisBuild() { return {Search, OrderRoot, SearchRoot, Help}; }

}  // namespace
}  // namespace virelle::endgame
