#include "tools/bench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/endgame_bench.h"
#include "tools/search_command.h"
#include "tools/solve_command.h"

namespace virelle::tool {
namespace {

// Positions of seeded random games, from the opening to exact endgames
// (exact-47 from 17 empty squares); levels 6 to 12. The straightforward
// search takes about a minute over them, each time they are run.
constexpr std::array<BenchCase, 10> Suite = {{
    {"opening-16", "------------------X---O---XXXOO--XXXO-O----OX-----OX------------ X", 10},
    {"early-24", "-O-X------OX-------XO-----XXO----XXXO----XOXO---OO-OOX--O---O--- X", 10},
    {"middle-26", "----------O-------OO--O-X-OXXXXXXXOOXOX-X--OOX----OO-O-----O---- X", 9},
    {"middle-30", "----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 6},
    {"middle-33", "----------O-X----OOXX-O-XXXXXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- O", 11},
    {"middle-36", "----------O-X----OOOOOO-XXXXOOOXXXXOOOOOXX-OXXO---OOOO-----O-O-- X", 8},
    {"middle-40", "---------OOO--O--XOO--O-XOOXXXXXOOXOOO--OOOOOOOXOX-OOO-X--XOO--X X", 12},
    {"late-44", "-OOO------OXO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- X", 12},
    {"exact-49", "-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O", 7},
    {"exact-47", "OOOX----OOXX-X--OXXXXXXOOOOOXOOOOXXXXOXOO--OX-XO-XXXXXOO----XO-- O", 12},
}};

double PerSecond(std::int64_t leaves, double seconds) {
  return seconds > 0 ? static_cast<double>(leaves) / seconds : 0.0;
}

bool SameResult(const BenchRun& a, const BenchRun& b) {
  return a.move == b.move && a.score == b.score && a.depth == b.depth && a.leaves == b.leaves;
}

double Seconds(const BenchImplementation& implementation, const BenchRun& run) {
  return implementation.wallClock ? run.wallSeconds : run.seconds;
}

// `ratio`: how many times faster than the implementation compared with, or
// 0 for none.
void PrintRun(std::FILE* out, std::string_view name, std::string_view level, const BenchImplementation& implementation,
              const BenchRun& run, double ratio, bool differs) {
  std::fprintf(out, "%-14.*s %5.*s %-9.*s %12lld %9.3f %9.3f %12.0f", static_cast<int>(name.size()), name.data(),
               static_cast<int>(level.size()), level.data(), static_cast<int>(implementation.name.size()),
               implementation.name.data(), static_cast<long long>(run.leaves), run.seconds, run.wallSeconds,
               PerSecond(run.leaves, Seconds(implementation, run)));
  if (ratio > 0) {
    // A speed-up on several threads is small: one more digit.
    std::fprintf(out, implementation.wallClock ? " %7.2fx" : " %7.1fx", ratio);
  } else {
    std::fprintf(out, " %8s", "");
  }
  const std::int64_t searched = run.counted + run.thrownAway;
  if (implementation.wallClock && searched > 0) {
    std::fprintf(out, " %6.1f%%", 100.0 * static_cast<double>(run.thrownAway) / static_cast<double>(searched));
  } else {
    std::fprintf(out, " %7s", "");
  }
  if (!name.starts_with("total")) {
    std::fprintf(out, "  %s %6d %5d", SquareName(run.move).c_str(), run.score, run.depth);
  }
  std::fprintf(out, "%s\n", differs ? "  DIFFERS" : "");
}

// How many times faster implementation i ran than the one it is compared
// with, or 0 for the first.
template <typename Runs>
double Ratio(std::span<const BenchImplementation> implementations, const Runs& runs, std::size_t i) {
  if (i == 0) return 0.0;
  const BenchImplementation& implementation = implementations[i];
  const double seconds = Seconds(implementation, runs[i]);
  return seconds > 0 ? Seconds(implementation, runs[implementation.comparedWith]) / seconds : 0.0;
}

// Processor time of this program: what the search itself costs, whatever
// else the machine runs meanwhile.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

BenchRun RunWithThreads(const BenchCase& benchCase, int threads, SearchForm form = SearchForm::Fast) {
  const Position position = ParsePosition(benchCase.position);
  const int outerThreads = SearchThreads;
  SearchThreads = threads;
  StartSearchThreads();  // outside the timing
  SeedRandom(1);
  const double start = ProcessorSeconds(), wallStart = WallSeconds();
  const SelectionResult result = ChooseMove(position, benchCase.level, DefaultCoefficients, form);
  BenchRun run{result.square,  result.figures.score,         result.figures.horizon, result.figures.leaves,
               ProcessorSeconds() - start, WallSeconds() - wallStart};
  run.counted = result.countedLeaves;
  run.thrownAway = result.thrownAwayLeaves;
  SearchThreads = outerThreads;
  return run;
}

}  // namespace

std::span<const BenchCase> BenchSuite() { return Suite; }

int BenchThreads = HardwareThreads();

BenchRun RunEngineSearch(const BenchCase& benchCase) { return RunWithThreads(benchCase, 1); }

BenchRun RunParallelSearch(const BenchCase& benchCase) { return RunWithThreads(benchCase, BenchThreads); }

BenchRun RunReferenceSearch(const BenchCase& benchCase) { return RunWithThreads(benchCase, 1, SearchForm::Literal); }

bool RunBench(std::span<const BenchCase> suite, std::span<const BenchImplementation> implementations, int runs,
              std::FILE* out) {
  std::fprintf(out, "%-14s %5s %-9s %12s %9s %9s %12s %8s %7s  %s\n", "position", "level", "search", "leaves",
               "cpu s", "wall s", "leaves/s", "ratio", "thrown", "move score depth");
  constexpr std::size_t MaxImplementations = 8;
  const std::size_t count = std::min(implementations.size(), MaxImplementations);
  // Round after round over the whole suite, the forms taking turns on each
  // case: a slow spell of the machine falls on both forms, and on one round
  // of a case rather than on all of them. Each keeps its fastest run.
  std::vector<std::array<BenchRun, MaxImplementations>> best(suite.size());
  std::vector<std::array<bool, MaxImplementations>> differs(suite.size());
  for (int r = 0; r < runs; ++r) {
    for (std::size_t c = 0; c < suite.size(); ++c) {
      for (std::size_t i = 0; i < count; ++i) {
        const BenchRun run = implementations[i].run(suite[c]);
        if (r > 0 && !SameResult(best[c][i], run)) differs[c][i] = true;
        const double fastestWall = r == 0 ? run.wallSeconds : std::min(run.wallSeconds, best[c][i].wallSeconds);
        if (r == 0 || Seconds(implementations[i], run) < Seconds(implementations[i], best[c][i])) best[c][i] = run;
        // The wall column shows the fastest run by the wall clock, the one
        // that a search on several threads is compared with.
        best[c][i].wallSeconds = fastestWall;
      }
    }
  }
  std::array<BenchRun, MaxImplementations> totals{};
  bool agree = true;
  for (std::size_t c = 0; c < suite.size(); ++c) {
    for (std::size_t i = 0; i < count; ++i) {
      const bool caseDiffers = differs[c][i] || (i > 0 && !SameResult(best[c][0], best[c][i]));
      agree = agree && !caseDiffers;
      PrintRun(out, suite[c].name, std::to_string(suite[c].level), implementations[i], best[c][i],
               Ratio(implementations, best[c], i), caseDiffers);
      totals[i].leaves += best[c][i].leaves;
      totals[i].seconds += best[c][i].seconds;
      totals[i].wallSeconds += best[c][i].wallSeconds;
      totals[i].counted += best[c][i].counted;
      totals[i].thrownAway += best[c][i].thrownAway;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    PrintRun(out, "total", "", implementations[i], totals[i], Ratio(implementations, totals, i), false);
  }
  return agree;
}

int BenchCommand(Arguments arguments) {
  int runs = 3;
  bool endgame = false, runsGiven = false, newSuite = false;
  std::string suite = VIRELLE_ENDGAME_SUITE;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--endgame") {
      endgame = true;
      continue;
    }
    if (argument == "--new-endgame-obf") {
      newSuite = true;
      continue;
    }
    if (!IsOptionArgument(argument))
      throw CommandLineError("bench: unexpected argument '" + std::string(argument) + "'");
    const Option option = TakeOption(arguments, i, "bench", {"--runs", "--threads", "--obf", "--table"});
    if (option.name == "--runs") {
      runs = static_cast<int>(ParseWholeNumber(option.value, 1, 20, "bench: runs"));
      runsGiven = true;
    } else if (option.name == "--table") {
      EndgameBenchTableMegabytes = ParseTableMegabytes(option.value, "bench");
      endgame = true;
    } else if (option.name == "--obf") {
      suite = option.value;
      endgame = true;
    } else {
      BenchThreads = ParseThreads(option.value, "bench");
    }
  }
  if (newSuite) return NewEndgameSuite(BenchThreads, stdout);
  if (endgame) {
    // The solver's runs are long and steady: one each unless asked.
    const std::vector<ObfProblem> problems = ReadObfFile(suite);
    return RunEndgameBench(problems, BenchThreads, runsGiven ? runs : 1, stdout) ? 0 : 1;
  }
  // The straightforward search first: the fast one must agree with it, and
  // its line shows how many times faster it was; then the fast one on
  // BenchThreads threads against the fast one on one, by the wall clock.
  const std::string threadsName = std::to_string(BenchThreads) + (BenchThreads == 1 ? " thread" : " threads");
  const std::array<BenchImplementation, 3> implementations = {{
      {"reference", RunReferenceSearch},
      {"fast", RunEngineSearch},
      {threadsName, RunParallelSearch, 1, true},
  }};
  return RunBench(Suite, implementations, runs, stdout) ? 0 : 1;
}

}  // namespace virelle::tool
