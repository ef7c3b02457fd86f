// The endgame solver's benchmark (`virelle-engine bench --endgame`) and the
// making of its suite (`bench --new-endgame-obf`).
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "game/obf_line.h"

namespace virelle::tool {

// Positions per number of empty squares (18, 20, ..., 26) in a new suite.
constexpr int EndgameSuitePerCount = 5;

// Prints a new suite in OBF lines, solved on `threads`: the best move's
// value by the world's rule.
int NewEndgameSuite(int threads, std::FILE* out);

// The table of the benchmark's solver, in megabytes.
extern std::size_t EndgameBenchTableMegabytes;

// Solves every problem `runs` times on one thread and on `threads`, prints
// the fastest run of each by the wall clock, nodes and nodes a second, then
// the medians for each number of empty squares. False when a result
// differs from the problem's known values.
bool RunEndgameBench(const std::vector<ObfProblem>& suite, int threads, int runs, std::FILE* out);

}  // namespace virelle::tool
