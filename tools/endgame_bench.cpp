// The endgame benchmark: the exact solver timed on the suite of positions of
// 18 to 26 empty squares kept in bench/endgame.obf, on one thread and on
// several, every result checked against the values the file holds. The
// suite itself comes from `bench --new-endgame-obf`: games of the levels'
// computer player after a few random moves, each position solved.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "tools/command_line.h"
#include "tools/endgame_bench.h"
#include "tools/position.h"
#include "tools/search_command.h"
#include "tools/solve_command.h"

namespace virelle::tool {
namespace {

// The bound is inclusive on both sides: a position solved at 16 or -16 enters the suite, one at 18
// does not.
constexpr int MaxSuiteScore = 16;

// The seconds and nodes come from the same run, so dividing them gives a real speed; matches
// speaks for all the runs, not just the fastest.
struct Timing {
  double seconds = 0;  // the fastest run, by the wall clock
  std::int64_t nodes = 0;
  bool matches = true;
};

// Takes its own copy because it sorts. An even count averages the middle pair: 10, 1, 3, 2 sorts
// to 1, 2, 3, 10 and gives 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The solver is the caller's and is reused, so the table must be emptied before each run, or a
// later run would profit from what an earlier one stored.
Timing TimeProblem(EndgameSolver& solver, const ObfProblem& problem, int threads, int runs) {
  Timing timing;
  for (int run = 0; run < runs; ++run) {
    SolveRequest request = RequestOfCells(problem.cells, problem.sideToMove);
    request.threads = threads;
    solver.ClearTable();  // each run from nothing, outside the timing
    const SolveResult result = solver.Solve(request);
    // One wrong run marks the problem for good, even when another run is the fastest. Any outcome
    // but Matches counts as wrong.
    timing.matches = timing.matches && CheckKnownValues(problem, result, request) == ObfCheck::Matches;
    // The first run is taken unconditionally, since seconds starts at 0 and no run could be below
    // that.
    if (run == 0 || result.seconds < timing.seconds) {
      timing.seconds = result.seconds;
      timing.nodes = result.nodes;
    }
  }
  return timing;
}

int EmptiesOf(const ObfProblem& problem) {
  return static_cast<int>(std::count(problem.cells.begin(), problem.cells.end(), Empty));
}

// The position of a game between the levels' computer players after
// `openingPlies` random moves, once `empties` squares are left with the side
// to move able to move; false when the game ends before.
bool PositionOfGame(std::uint64_t seed, int openingPlies, int empties, Position& position) {
  position = ParsePosition(StartPosition);
  SeedRandom(seed);
  // A pass takes a turn of this loop too, so one that falls in the opening uses up one of the
  // random plies.
  for (int ply = 0;; ++ply) {
    Bitboard mover = 0, other = 0;
    for (int bit = 0; bit < 64; ++bit) {
      if (position.cells[bit] == position.sideToMove) mover |= Bitboard{1} << bit;
      else if (position.cells[bit] != Empty) other |= Bitboard{1} << bit;
    }
    const Bitboard moves = LegalMoves(mover, other);
    // With no move for either side the game is over. Otherwise only the side to move changes, and
    // the next turn rebuilds both bitboards from its point of view.
    if (!moves) {
      if (!LegalMoves(other, mover)) return false;
      position.sideToMove = Opponent(position.sideToMove);
      continue;
    }
    // Tested only once the mover is known to have a move. Each move fills exactly one square, so
    // the count falls by one at a time and cannot step over the target.
    if (64 - CountBits(mover | other) == empties) return true;
    int bit;
    if (ply < openingPlies) {
      Bitboard left = moves;
      // Each step clears the lowest remaining move: with moves on bits 19, 26 and 37 and a skip of
      // 2, bits 19 and 26 go and 37 is played.
      for (int skip = RandomBelow(CountBits(moves)); skip > 0; --skip) left &= left - 1;
      bit = LowestBit(left);
    } else {
      const SelectionResult choice = ChooseMove(position, 3, DefaultCoefficients);
      bit = BitOfSquare(choice.square);
    }
    // The flips are worked out before the cells change. The cells and the side to move are all
    // that must be updated, as the bitboards are made anew from them.
    const Bitboard flips = Flips(bit, mover, other);
    position.cells[bit] = position.sideToMove;
    for (Bitboard f = flips; f; f &= f - 1) position.cells[LowestBit(f)] = position.sideToMove;
    position.sideToMove = Opponent(position.sideToMove);
  }
}

}  // namespace

// RunEndgameBench reads this when it builds its solver, so it must be set before that call;
// NewEndgameSuite does not use it.
std::size_t EndgameBenchTableMegabytes = EndgameSolver::DefaultTableMegabytes;

int NewEndgameSuite(int threads, std::FILE* out) {
  std::fprintf(out, "%% The endgame benchmark's suite: games of the computer at level 3 after a few\n");
  std::fprintf(out, "%% random moves, made by `virelle-engine bench --new-endgame-obf`; the best\n");
  std::fprintf(out, "%% move and its exact value by the world's rule, within -%d..%d.\n", MaxSuiteScore, MaxSuiteScore);
  EndgameSolver solver;
  // The seed goes up after refused games as well and does not restart for the next number of empty
  // squares, so no seed is used twice.
  std::uint64_t seed = 1;
  for (int empties = 18; empties <= 26; empties += 2) {
    for (int made = 0; made < EndgameSuitePerCount; ++seed) {
      Position position;
      // The opening is 6 to 12 random plies long, by the seed: seed 6 gives 12, seed 7 gives 6
      // again.
      if (!PositionOfGame(seed, 6 + static_cast<int>(seed % 7), empties, position)) continue;
      SolveRequest request = RequestOfCells(position.cells, position.sideToMove);
      request.threads = threads;
      // The table is not cleared between positions here, unlike in TimeProblem, since nothing is
      // being timed.
      const SolveResult result = solver.Solve(request);
      // Games decided long before are no test of a solver.
      if (result.score < -MaxSuiteScore || result.score > MaxSuiteScore) continue;
      ObfProblem problem;
      problem.cells = position.cells;
      problem.sideToMove = position.sideToMove;
      problem.valueCount = 1;
      problem.values[0] = {result.move, result.score};
      std::fprintf(out, "%s\n", ObfLineText(problem).c_str());
      // Solving the next position can take long; flushing keeps the lines already made if the run
      // is stopped.
      std::fflush(out);
      ++made;
    }
  }
  return 0;
}

// Problems are numbered from 1 in the order of the suite. A mismatch does not stop the run: the
// remaining problems are still timed, and the result turns false.
bool RunEndgameBench(const std::vector<ObfProblem>& suite, int threads, int runs, std::FILE* out) {
  EndgameSolver solver(EndgameBenchTableMegabytes);
  std::fprintf(out, "%-8s %7s %12s %9s %12s %12s %9s %12s %7s\n", "problem", "empties", "nodes 1t", "s 1t", "nps 1t",
               ("nodes " + std::to_string(threads) + "t").c_str(), ("s " + std::to_string(threads) + "t").c_str(),
               ("nps " + std::to_string(threads) + "t").c_str(), "match");
  struct Row {
    int empties;
    Timing one, many;
  };
  std::vector<Row> rows;
  bool allMatch = true;
  for (std::size_t k = 0; k < suite.size(); ++k) {
    // A braced list is evaluated from left to right, so the runs on one thread are finished before
    // those on several begin.
    Row row{EmptiesOf(suite[k]), TimeProblem(solver, suite[k], 1, runs), TimeProblem(solver, suite[k], threads, runs)};
    const bool matches = row.one.matches && row.many.matches;
    allMatch = allMatch && matches;
    std::fprintf(out, "%-8zu %7d %12lld %9.3f %12.0f %12lld %9.3f %12.0f %7s\n", k + 1, row.empties,
                 static_cast<long long>(row.one.nodes), row.one.seconds, row.one.nodes / std::max(row.one.seconds, 1e-9),
                 static_cast<long long>(row.many.nodes), row.many.seconds,
                 row.many.nodes / std::max(row.many.seconds, 1e-9), matches ? "yes" : "DIFFERS");
    std::fflush(out);
    rows.push_back(row);
  }
  std::fprintf(out, "%-8s %7s %12s %9s %12s %12s %9s %12s\n", "median", "empties", "", "s 1t", "nps 1t", "",
               ("s " + std::to_string(threads) + "t").c_str(), ("nps " + std::to_string(threads) + "t").c_str());
  // Going through every possible count groups the rows in ascending order without sorting them;
  // counts that no problem has are left out.
  for (int empties = 0; empties <= 64; ++empties) {
    std::vector<double> one, many, npsOne, npsMany;
    for (const Row& row : rows) {
      if (row.empties != empties) continue;
      one.push_back(row.one.seconds);
      many.push_back(row.many.seconds);
      // Speeds get a median of their own, which need not equal median nodes over median seconds.
      // The floor of 1e-9 keeps a run timed at 0 from dividing by zero.
      npsOne.push_back(row.one.nodes / std::max(row.one.seconds, 1e-9));
      npsMany.push_back(row.many.nodes / std::max(row.many.seconds, 1e-9));
    }
    if (one.empty()) continue;
    std::fprintf(out, "%-8s %7d %12s %9.3f %12.0f %12s %9.3f %12.0f\n", "", empties, "", Median(one), Median(npsOne), "",
                 Median(many), Median(npsMany));
  }
  return allMatch;
}

}  // namespace virelle::tool
