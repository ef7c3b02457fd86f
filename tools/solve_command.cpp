// `solve`: the exact endgame solver on one position, or on every problem of
// an OBF file with its known values checked.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "engine/parallel_search.h"
#include "game/obf_line.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/position.h"
#include "tools/solve_command.h"

namespace virelle::tool {
namespace {

// The request holds only the options until the input is known to be a position or a file;
// SolveCommand then puts the options into a request made from the squares.
struct SolveArguments {
  SolveRequest request;
  std::string positionOrFile;
  std::size_t tableMegabytes = EndgameSolver::DefaultTableMegabytes;
};

ScoringRule ParseRule(std::string_view text) {
  if (text == "world") return ScoringRule::World;
  if (text == "game") return ScoringRule::Game;
  throw CommandLineError("solve: --rule takes world or game, not '" + std::string(text) + "'");
}

// Options and the input may come in any order, and an option given twice keeps its last value.
// Without --threads the request takes the machine's count.
SolveArguments ParseSolveArguments(Arguments arguments) {
  SolveArguments parsed;
  parsed.request.threads = HardwareThreads();
  bool haveInput = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--wld") {
      parsed.request.mode = SolveMode::WinDrawLoss;
      continue;
    }
    if (argument == "--all") {
      parsed.request.everyMove = true;
      continue;
    }
    if (!IsOptionArgument(argument)) {
      if (haveInput) throw CommandLineError("solve: more than one POSITION or FILE");
      if (argument.empty()) throw CommandLineError("solve: the POSITION or FILE is empty");
      parsed.positionOrFile = argument;
      haveInput = true;
      continue;
    }
    // The chain below tells --threads and --table apart and takes whatever else comes back as
    // --rule, so a name added to this list needs a branch of its own before the last one.
    const Option option = TakeOption(arguments, i, "solve", {"--threads", "--rule", "--table"});
    if (option.name == "--threads") {
      parsed.request.threads = ParseThreads(option.value, "solve");
    } else if (option.name == "--table") {
      parsed.tableMegabytes = ParseTableMegabytes(option.value, "solve");
    } else {
      parsed.request.rule = ParseRule(option.value);
    }
  }
  if (!haveInput) throw CommandLineError("solve: missing POSITION or FILE");
  return parsed;
}

// A position is 64 square characters, blanks and a side; anything else
// names a file.
bool LooksLikePosition(std::string_view text) {
  // 66 is the shortest position: 64 squares, one blank and the side.
  if (text.size() < 66) return false;
  for (std::size_t i = 0; i < 64; ++i) {
    if (std::string_view("XxOo*-.").find(text[i]) == std::string_view::npos) return false;
  }
  // The side itself is not looked at: 64 good squares, a blank and a wrong letter still count as a
  // position, so ParsePosition judges them and no file of that name is sought.
  return text[64] == ' ' || text[64] == '\t';
}

// Only a score above zero needs a sign added: 12 gives "+12", 0 stays "0", and to_string brings
// the minus of -4.
std::string Signed(std::int32_t score) {
  std::string text = score > 0 ? "+" : "";
  return text += std::to_string(score);
}

}  // namespace

std::size_t ParseTableMegabytes(std::string_view text, std::string_view command) {
  return static_cast<std::size_t>(ParseWholeNumber(text, 1, MaxTableMegabytes, std::string(command) + ": table"));
}

// In the win/draw/loss mode only the sign of the score counts, so 1 and 12 both read "win".
std::string ScoreText(std::int32_t score, SolveMode mode) {
  if (mode == SolveMode::WinDrawLoss) return score > 0 ? "win" : score < 0 ? "loss" : "draw";
  return Signed(score);
}

std::string DescribeSolve(const SolveResult& result, const SolveRequest& request) {
  std::string text = "move=";
  text += SquareName(result.move).c_str();
  text += " score=" + ScoreText(result.score, request.mode);
  text += " line=";
  // The line ends at its first NoMove, or at the end of the array when no square is left unused.
  for (std::size_t k = 0; k < result.line.size() && result.line[k] != NoMove; ++k) {
    if (k > 0) text += ' ';
    text += SquareName(result.line[k]).c_str();
  }
  if (request.everyMove) {
    text += " values=";
    for (int k = 0; k < result.moveCount; ++k) {
      if (k > 0) text += ' ';
      text += SquareName(result.moves[k].square).c_str();
      text += ':' + ScoreText(result.moves[k].score, request.mode);
    }
  }
  char figures[128];
  // A solve too short for the clock has 0 seconds; its speed is given as 0 instead of dividing by
  // zero.
  const double nps = result.seconds > 0 ? static_cast<double>(result.nodes) / result.seconds : 0.0;
  std::snprintf(figures, sizeof figures, " nodes=%lld seconds=%.3f nps=%.0f", static_cast<long long>(result.nodes),
                result.seconds, nps);
  return text + figures;
}

// Reads byte by byte in binary mode, so a carriage return before the line feed stays in the line
// that ReadObfLine gets. The first refused line ends the reading, and the problems before it are
// dropped with the exception.
std::vector<ObfProblem> ReadObfFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    throw CommandLineError("solve: " + name + ": " + std::strerror(errno));
  }
  std::vector<ObfProblem> problems;
  std::string line, error;
  int number = 0;
  bool more = true;
  while (more) {
    line.clear();
    // An int, not a char, so that EOF stays distinct from the byte 0xFF.
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') line += static_cast<char>(c);
    more = c != EOF;
    if (!more && line.empty()) break;
    // Counts every line read, whatever its kind, so that the number in an error is the line's
    // place in the file.
    ++number;
    ObfProblem problem;
    const ObfLineKind kind = ReadObfLine(line, number, problem, error);
    if (kind == ObfLineKind::Refused) {
      // The FILE has no destructor to close it, so it is closed before the throw.
      std::fclose(file);
      throw CommandLineError("solve: " + name + ": " + error);
    }
    if (kind == ObfLineKind::Problem) problems.push_back(problem);
  }
  std::fclose(file);
  if (problems.empty()) throw CommandLineError("solve: " + name + ": no problem line");
  return problems;
}

ObfCheck CheckKnownValues(const ObfProblem& problem, const SolveResult& result, const SolveRequest& request) {
  if (problem.valueCount == 0 || request.rule != ScoringRule::World) return ObfCheck::Unchecked;
  const bool signOnly = request.mode == SolveMode::WinDrawLoss;
  // In the win/draw/loss mode the known score is cut down to -1, 0 or 1 and the found one is
  // compared as it stands: known +12 becomes 1 and fits a found 1. Otherwise the two must be
  // equal.
  auto same = [signOnly](std::int32_t known, std::int32_t found) {
    return signOnly ? (known > 0) - (known < 0) == found : known == found;
  };
  // The first known value is the best one's.
  if (!same(problem.values[0].score, result.score)) return ObfCheck::Differs;
  // The best score alone does not settle it. With F5:+12 and D6:+10 known, a solver choosing D6 at
  // +12 passes the test above and fails here on D6. Known moves that the result does not list are
  // passed over.
  for (int k = 0; k < problem.valueCount; ++k) {
    const ObfValue& known = problem.values[k];
    if (known.square == result.move && !same(known.score, result.score)) return ObfCheck::Differs;
    for (int m = 0; m < result.moveCount; ++m) {
      if (result.moves[m].square == known.square && !same(known.score, result.moves[m].score)) {
        return ObfCheck::Differs;
      }
    }
  }
  return ObfCheck::Matches;
}

// Returns 0 for a single position, which has no known values to check. For a file it returns 1
// when at least one problem differs; unchecked problems do not count against it.
int SolveCommand(Arguments arguments) {
  SolveArguments parsed = ParseSolveArguments(arguments);
  SolveRequest& request = parsed.request;
  if (LooksLikePosition(parsed.positionOrFile)) {
    const Position position = ParsePosition(parsed.positionOrFile);
    // RequestOfCells gives a whole new request, and request refers to the parsed one, so the
    // options are copied aside first and put back after. An option added to SolveRequest must be
    // carried over here and in the file loop below.
    const SolveRequest asked = request;
    request = RequestOfCells(position.cells, position.sideToMove);
    request.rule = asked.rule;
    request.mode = asked.mode;
    request.everyMove = asked.everyMove;
    request.threads = asked.threads;
    EndgameSolver solver(parsed.tableMegabytes);
    const SolveResult result = solver.Solve(request);
    std::printf("%s\n", DescribeSolve(result, request).c_str());
    return 0;
  }
  const std::vector<ObfProblem> problems = ReadObfFile(parsed.positionOrFile);
  // One solver, with one table, serves all the problems of the file.
  EndgameSolver solver(parsed.tableMegabytes);
  int matched = 0, differ = 0, unchecked = 0;
  std::int64_t nodes = 0;
  double seconds = 0;
  for (std::size_t k = 0; k < problems.size(); ++k) {
    const ObfProblem& problem = problems[k];
    SolveRequest one = RequestOfCells(problem.cells, problem.sideToMove);
    one.rule = request.rule;
    one.mode = request.mode;
    one.everyMove = request.everyMove;
    one.threads = request.threads;
    const SolveResult result = solver.Solve(one);
    nodes += result.nodes;
    seconds += result.seconds;
    const ObfCheck check = CheckKnownValues(problem, result, one);
    const char* verdict = check == ObfCheck::Matches ? "yes" : check == ObfCheck::Differs ? "no" : "unchecked";
    matched += check == ObfCheck::Matches;
    differ += check == ObfCheck::Differs;
    unchecked += check == ObfCheck::Unchecked;
    // The known value is printed as a number in both modes, so a line can read score=win beside
    // known=+12.
    std::string known = problem.valueCount > 0 ? ScoreText(problem.values[0].score, SolveMode::Exact) : "none";
    std::printf("problem=%zu empties=%d %s known=%s match=%s\n", k + 1,
                one.position.Empties(), DescribeSolve(result, one).c_str(), known.c_str(), verdict);
    // Each result shows as soon as it is found, even when the output goes to a pipe or a file,
    // where it would otherwise wait in the buffer.
    std::fflush(stdout);
  }
  // Total nodes over total time, not the mean of the speeds: 1000 nodes in 1 second and 1000 in 3
  // give 500, where the mean would give 667.
  const double nps = seconds > 0 ? static_cast<double>(nodes) / seconds : 0.0;
  std::printf("problems=%zu matched=%d differ=%d unchecked=%d nodes=%lld seconds=%.3f nps=%.0f\n", problems.size(),
              matched, differ, unchecked, static_cast<long long>(nodes), seconds, nps);
  return differ > 0 ? 1 : 0;
}

}  // namespace virelle::tool
