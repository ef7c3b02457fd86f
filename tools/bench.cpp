#include "tools/bench.h"

#include <array>
#include <chrono>
#include <string>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/search.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/search_command.h"

namespace virelle::tool {
namespace {

// Positions of seeded random games, from the opening to an exact endgame;
// levels 6 to 12. The suite takes about 40 seconds at a million leaves a
// second.
constexpr std::array<BenchCase, 8> Suite = {{
    {"opening-16", "------------------X---O---XXXOO--XXXO-O----OX-----OX------------ X", 10},
    {"early-24", "-O-X------OX-------XO-----XXO----XXXO----XOXO---OO-OOX--O---O--- X", 10},
    {"middle-26", "----------O-------OO--O-X-OXXXXXXXOOXOX-X--OOX----OO-O-----O---- X", 9},
    {"middle-30", "----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 6},
    {"middle-33", "----------O-X----OOXX-O-XXXXXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- O", 11},
    {"middle-36", "----------O-X----OOOOOO-XXXXOOOXXXXOOOOOXX-OXXO---OOOO-----O-O-- X", 8},
    {"late-44", "-OOO------OXO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-OOOOO----O-O-- X", 12},
    {"exact-49", "-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O", 7},
}};

constexpr std::array<BenchImplementation, 1> Implementations = {{
    {"engine", RunEngineSearch},
}};

double PerSecond(std::int64_t leaves, double seconds) {
  return seconds > 0 ? static_cast<double>(leaves) / seconds : 0.0;
}

bool SameResult(const BenchRun& a, const BenchRun& b) {
  return a.move == b.move && a.score == b.score && a.depth == b.depth && a.leaves == b.leaves;
}

void PrintRun(std::FILE* out, std::string_view name, std::string_view level,
              std::string_view implementation, const BenchRun& run, bool differs) {
  std::fprintf(out, "%-14.*s %5.*s %-8.*s %12lld %9.3f %12.0f", static_cast<int>(name.size()),
               name.data(), static_cast<int>(level.size()), level.data(),
               static_cast<int>(implementation.size()), implementation.data(),
               static_cast<long long>(run.leaves), run.seconds,
               PerSecond(run.leaves, run.seconds));
  if (!name.starts_with("total")) {
    std::fprintf(out, "  %s %6d %5d", SquareName(run.move).c_str(), run.score, run.depth);
  }
  std::fprintf(out, "%s\n", differs ? "  DIFFERS" : "");
}

}  // namespace

std::span<const BenchCase> BenchSuite() { return Suite; }

BenchRun RunEngineSearch(const BenchCase& benchCase) {
  const Position position = ParsePosition(benchCase.position);
  SeedRandom(1);
  const auto start = std::chrono::steady_clock::now();
  const Square move = ChooseMove(position, benchCase.level, DefaultCoefficients);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return {move, PlyScore[0], DepthLimit, LeafCount, elapsed.count()};
}

bool RunBench(std::span<const BenchCase> suite, std::span<const BenchImplementation> implementations,
              std::FILE* out) {
  std::fprintf(out, "%-14s %5s %-8s %12s %9s %12s  %s\n", "position", "level", "search",
               "leaves", "seconds", "leaves/s", "move score depth");
  std::array<BenchRun, 8> totals{};
  bool agree = true;
  for (const BenchCase& benchCase : suite) {
    BenchRun first;
    for (std::size_t i = 0; i < implementations.size() && i < totals.size(); ++i) {
      const BenchRun run = implementations[i].run(benchCase);
      if (i == 0) first = run;
      const bool differs = i > 0 && !SameResult(first, run);
      agree = agree && !differs;
      PrintRun(out, benchCase.name, std::to_string(benchCase.level), implementations[i].name, run,
               differs);
      std::fflush(out);
      totals[i].leaves += run.leaves;
      totals[i].seconds += run.seconds;
    }
  }
  for (std::size_t i = 0; i < implementations.size() && i < totals.size(); ++i) {
    PrintRun(out, "total", "", implementations[i].name, totals[i], false);
  }
  return agree;
}

int BenchCommand(Arguments arguments) {
  if (!arguments.empty()) throw CommandLineError("bench: takes no arguments");
  return RunBench(Suite, Implementations, stdout) ? 0 : 1;
}

}  // namespace virelle::tool
