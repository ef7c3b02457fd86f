// The benchmark: a fixed suite of searches, timed. The suite is one table and
// the search is a parameter, so that two implementations of the computer
// player can be run side by side on the same positions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "engine/types.h"

namespace virelle::tool {

struct BenchCase {
  std::string_view name;
  std::string_view position;  // as on the command line
  std::int32_t level;
};

struct BenchRun {
  Square move = Pass;
  std::int32_t score = 0;
  std::int32_t depth = 0;
  std::int64_t leaves = 0;  // positions scored in the final pass
  double seconds = 0;  // processor time
  double wallSeconds = 0;
  std::int64_t counted = 0;     // leaves of both passes as the sequential search counts them
  std::int64_t thrownAway = 0;  // leaves that a parallel search searched in vain
};

struct BenchImplementation {
  std::string_view name;
  BenchRun (*run)(const BenchCase& benchCase);
  // Which implementation its ratio compares it with, and whether by the
  // clock on the wall (a search on several threads) rather than processor time.
  std::size_t comparedWith = 0;
  bool wallClock = false;
};

std::span<const BenchCase> BenchSuite();
// The fast search on one thread, and on BenchThreads threads.
BenchRun RunEngineSearch(const BenchCase& benchCase);
BenchRun RunParallelSearch(const BenchCase& benchCase);
extern int BenchThreads;
// The same through the same driver, with the straightforward search below
// the root moves.
BenchRun RunReferenceSearch(const BenchCase& benchCase);

// Runs every case `runs` times with each implementation, in rounds over the
// whole suite, the implementations taking turns on each case; then prints one
// line per case and implementation with its fastest run (by its clock; the
// wall column the fastest by the wall clock), and the totals of those per
// implementation: leaves, processor and wall seconds, leaves a second and
// the ratio by the implementation's clock, and for searches on several
// threads the share of the leaves searched that were thrown away. Returns
// false when implementations, or the runs of one, disagree on a move,
// score, depth or leaf count (such lines are marked).
bool RunBench(std::span<const BenchCase> suite, std::span<const BenchImplementation> implementations, int runs,
              std::FILE* out);

}  // namespace virelle::tool
