// The exact endgame solver: with perfect play by both sides from a position,
// the final disc difference, the best move and its principal variation, or
// the exact value of every legal move, or only whether the side to move
// wins, draws or loses. Not the levels' search: its own tree, its own order,
// a transposition table, on every thread it is given.
//
// A solve is a value in (SolveRequest), a value out (SolveResult); it writes
// nothing program-wide. One EndgameSolver holds the table and the threads
// and runs one solve at a time; a stop token ends a solve within
// milliseconds, and a callback hears of its progress on the calling thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

#include "engine/position.h"
#include "engine/types.h"

namespace virelle {

// Who gets the empty squares left when neither side can move any more.
enum class ScoringRule : std::uint8_t {
  World,  // the winner, as tournaments, records and the NBoard protocol count
  Game,   // nobody, as the levels' exact endgame counts
};

enum class SolveMode : std::uint8_t {
  Exact,        // the final disc difference
  WinDrawLoss,  // only its sign: +1, 0 or -1
};

struct SolveRequest {
  PositionValue position;
  ScoringRule rule = ScoringRule::World;
  SolveMode mode = SolveMode::Exact;
  bool everyMove = false;  // the value of every legal move, not only the best
  int threads = 0;         // 0: every hardware thread the process may use
};

struct MoveValue {
  Square square = Pass;
  std::int32_t score = 0;
};

constexpr int SolveLineLength = 64;

struct SolveResult {
  // The best move; Pass when the side to move must pass (the line then
  // starts with the pass) or when the game is over (the line is empty).
  Square move = Pass;
  // For the side to move, by the rule: the final disc difference, or in the
  // win/draw/loss mode +1, 0 or -1.
  std::int32_t score = 0;
  bool gameOver = false;
  // The principal variation, passes as Pass, ended by NoMove. In the
  // win/draw/loss mode a line that keeps the result.
  std::array<Square, SolveLineLength + 1> line{};
  // With everyMove: every legal move's value, best first (of equal values,
  // in board order).
  std::array<MoveValue, 64> moves{};
  int moveCount = 0;
  std::int64_t nodes = 0;
  double seconds = 0;  // by the wall clock
  int threads = 1;
  bool stopped = false;  // then only `move` (the best so far) and the counts mean anything
};

struct SolveProgress {
  std::int64_t nodes = 0;
  double seconds = 0;
  Square searching = Pass;  // the root move the calling thread searches
  Square best = Pass;       // the best root move so far, Pass before any
  std::int32_t bestScore = 0;
};

using SolveProgressCallback = std::function<void(const SolveProgress&)>;

class EndgameSolver {
 public:
  static constexpr std::size_t DefaultTableMegabytes = 64;

  // The table is allocated here, once; the threads are started by the first
  // solve that needs them and kept for the next ones.
  explicit EndgameSolver(std::size_t tableMegabytes = DefaultTableMegabytes);
  ~EndgameSolver();
  EndgameSolver(const EndgameSolver&) = delete;
  EndgameSolver& operator=(const EndgameSolver&) = delete;

  // Solves one position; one solve at a time (a second caller waits).
  // `progress` is called on the calling thread, now and then and at the end.
  SolveResult Solve(const SolveRequest& request, std::stop_token stop = {},
                    const SolveProgressCallback& progress = {});

  std::size_t TableBytes() const;

  // Forgets every position the table holds, so that the next solve starts
  // from nothing (a benchmark times each solve so). Not while a solve runs.
  void ClearTable();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A request for the position of the cells (A1, B1, ..., H8; Empty, Black or
// White) and the side to move, the rest as by default.
SolveRequest RequestOfCells(const std::array<std::int32_t, 64>& cells, std::int32_t sideToMove);

}  // namespace virelle
