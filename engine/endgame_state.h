// What the endgame solver's threads share while they solve one position: the
// transposition table, the split points through which they divide a node's
// later moves, and each thread's own counters. Plain data only: the code that
// works on it is built once per instruction set (endgame_nodes.h).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/bitboard.h"

namespace virelle::endgame {

// Scores are final disc differences for the side to move, -64..64; the
// bounds of a full window lie just outside.
constexpr int Infinity = 65;
// A legal move list never holds more than this (a position has at most 33
// moves in play, but any position may be set up).
constexpr int MaxMoves = 64;
constexpr int NoBit = 64;
// A best move and its score packed in one word, (score + 128) << 8 | bit,
// so that raising it is one compare-and-swap; this one stands for none yet.
constexpr int PackedNone = (128 - Infinity) << 8 | NoBit;

// One position's bounds. The three words are stored as player ^ data,
// opponent ^ data and data, so that a reader that meets half of another
// thread's write finds a position that is not its own and ignores it.
struct TableEntry {
  std::atomic<std::uint64_t> player{0};
  std::atomic<std::uint64_t> opponent{0};
  std::atomic<std::uint64_t> data{0};
};

struct alignas(64) TableBucket {
  std::array<TableEntry, 2> entries;
};

struct Worker;

// A node whose first move is searched and whose later moves any thread may
// take, one at a time (Young Brothers Wait). The owner writes the fields
// under the mutex as it opens the split point and changes none of them
// until every helper has left; the atomics change meanwhile.
struct SplitPoint {
  std::mutex mutex;
  bool open = false;      // under the mutex
  int helpers = 0;        // threads other than the owner working here; under the mutex
  Bitboard player = 0, opponent = 0;
  int empties = 0;
  int alpha = 0, beta = 0;  // the window of the node when it split
  // Every move searched on the whole window, its value kept by its index:
  // the root when every move's value is asked for.
  bool everyMove = false;
  std::int8_t* values = nullptr;
  std::array<std::uint8_t, MaxMoves> moves{};
  std::array<Bitboard, MaxMoves> flips{};
  int moveCount = 0;
  SplitPoint* parent = nullptr;  // the split point the owner worked in when it split
  std::atomic<int> next{0};      // the index of the next move to take
  std::atomic<int> best{PackedNone};
  std::atomic<bool> cutoff{false};
};

constexpr int MaxSplitsPerWorker = 32;

struct Shared;

struct alignas(64) Worker {
  std::atomic<std::uint64_t> nodes{0};  // written by its thread only
  SplitPoint* current = nullptr;         // the split point it works in, if any
  Shared* shared = nullptr;
  bool gameRule = false;  // the empty squares at the end count for nobody
  bool isMain = false;    // the thread that called Solve: it reports progress
  std::array<SplitPoint, MaxSplitsPerWorker> splits;
  std::atomic<int> splitCount{0};
};

// One solver's state for the solve that runs: set before the helpers are
// woken, read by them afterwards.
struct Shared {
  TableBucket* table = nullptr;
  std::size_t bucketMask = 0;
  std::uint64_t generation = 0;
  bool gameRule = false;
  std::atomic<bool> stop{false};
  std::atomic<int> idle{0};  // helpers looking for work
  Worker* workers = nullptr;
  int workerCount = 1;
  // Progress: the root move the calling thread searches, and the best root
  // move so far, packed.
  std::atomic<int> rootSearching{NoBit};
  std::atomic<int> rootBest{PackedNone};
  // Called on the calling thread every ProgressNodes of its nodes or so.
  void (*report)(void* context) = nullptr;
  void* reportContext = nullptr;
  std::uint64_t nextReport = 0;
};

constexpr std::uint64_t ProgressNodes = std::uint64_t{1} << 21;

// The search's entry points in one build; BestEndgameBuild picks the one the
// processor runs best.
struct EndgameBuild {
  // The value of the position for `player` to move on the window
  // (alpha, beta): exact inside it, a bound outside (fail-soft).
  int (*search)(Worker& worker, Bitboard player, Bitboard opponent, int alpha, int beta);
  // The root: the moves of `player` in the order they are tried (best
  // first by the table and the order of the nodes); returns their count.
  int (*orderRoot)(Worker& worker, Bitboard player, Bitboard opponent, std::array<std::uint8_t, MaxMoves>& moves);
  // The root's moves on the window, the first alone and the later ones
  // shared out; with `values`, each move on the whole window, its value kept.
  int (*searchRoot)(Worker& worker, Bitboard player, Bitboard opponent, const std::uint8_t* moves, int count,
                    int alpha, int beta, std::int8_t* values);
  // A helper's turn: finds a split point with moves left and works there.
  bool (*help)(Worker& worker);
};

EndgameBuild BaselineEndgame();
EndgameBuild Avx2Endgame();
EndgameBuild Avx512Endgame();
EndgameBuild BestEndgameBuild();

}  // namespace virelle::endgame
