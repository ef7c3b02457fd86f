/*
 * Runs one move choice from a position given as text and prints it as a single line. The arguments
 * become a request, the request is written into the engine's global state, and the search input is
 * taken from that state, so the global set-up has to be complete before a search starts. Because
 * those globals are shared, two choices cannot be set up at the same time, even on separate
 * contexts.
 */
#include "tools/search_command.h"

#include <cstdio>
#include <string_view>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/selection.h"
#include "engine/sides.h"
#include "tools/command_line.h"
#include "tools/commands.h"

namespace virelle::tool {
namespace {

// Takes one comma-separated part per turn, so "2,5,7,4,3" fills the array in five turns. Too many
// parts are caught inside the loop, too few after it.
Coefficients ParseCoefficients(std::string_view text) {
  Coefficients coefficients{};
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a further comma, comma is npos and substr takes all the remaining text as the last
    // part.
    const std::string_view part = text.substr(0, comma);
    // Tested before the store: a sixth part would otherwise be written past the end of the array.
    if (count == coefficients.size()) {
      throw CommandLineError("search: --coefs takes five numbers S,M1,M2,F,D");
    }
    coefficients[count++] =
        static_cast<std::int32_t>(ParseWholeNumber(part, 0, 99, "search: coefficient"));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != coefficients.size()) {
    throw CommandLineError("search: --coefs takes five numbers S,M1,M2,F,D, not " +
                           std::to_string(count));
  }
  return coefficients;
}

struct SearchRequest {
  std::int32_t level = DefaultLevel;
  Coefficients coefficients = DefaultCoefficients;
  int threads = HardwareThreads();
  Position position;
};

SearchRequest ParseSearchArguments(Arguments arguments) {
  SearchRequest request;
  // A separate flag is needed because request.position holds a default Position from the start,
  // which does not show whether one was given.
  bool havePosition = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (!IsOptionArgument(argument)) {
      if (havePosition) throw CommandLineError("search: more than one POSITION");
      request.position = ParsePosition(argument);
      havePosition = true;
      continue;
    }
    const Option option = TakeOption(arguments, i, "search", {"--level", "--coefs", "--threads"});
    if (option.name == "--level") {
      request.level = static_cast<std::int32_t>(ParseWholeNumber(option.value, 1, 12, "search: level"));
    } else if (option.name == "--threads") {
      request.threads = ParseThreads(option.value, "search");
    } else {
      request.coefficients = ParseCoefficients(option.value);
    }
  }
  if (!havePosition) throw CommandLineError("search: missing POSITION");
  return request;
}

// The program state as at the start of a game from position, the computer
// to move; the input of its choice.
SelectionInput SetUpChoice(const Position& position, std::int32_t level, const Coefficients& coefficients) {
  // The order counts: the default coefficients come first so that the caller's five replace them,
  // and the position is installed before the computer's colour is taken from SideToMove. The input
  // is read last, once all of this is in place.
  InitTables();
  SetDefaultCoefficients();
  CoefStructure = coefficients[0];
  CoefMobility1 = coefficients[1];
  CoefMobility2 = coefficients[2];
  CoefFrontier = coefficients[3];
  CoefDiscs = coefficients[4];
  Level = level;
  SetUpPosition(position);
  ComputerColour = SideToMove;
  HumanColour = Opponent(ComputerColour);
  return CurrentSelectionInput();
}

}  // namespace

SelectionResult ChooseMove(const Position& position, std::int32_t level, const Coefficients& coefficients,
                           SearchForm form) {
  if (form == SearchForm::Literal) return SelectMoveLiterally(SetUpChoice(position, level, coefficients));
  // Built on the first fast call and then kept for the rest of the run, so later calls reuse the
  // same context. A caller that needs its own, for instance to stop it from another thread, uses
  // ChooseMoveOn.
  static SelectionContext context;
  return ChooseMoveOn(context, position, level, coefficients);
}

SelectionResult ChooseMoveOn(SelectionContext& context, const Position& position, std::int32_t level,
                             const Coefficients& coefficients) {
  const SelectionInput input = SetUpChoice(position, level, coefficients);
  SelectionResult result = SelectMove(input, context);
  ApplySelectionFigures(result);
  return result;
}

std::string DescribeChoice(const SelectionResult& result) {
  std::string text = "move=";
  text += SquareName(result.square).c_str();
  if (!result.searched) return text;
  text += " score=" + std::to_string(result.figures.score);
  text += " depth=" + std::to_string(result.figures.horizon);
  text += " leaves=" + std::to_string(result.figures.leaves);
  text += " line=";
  const Line& line = result.figures.line;
  // The line ends at the first NoMove or, when every entry is used, at the array's length; the
  // length is tested first so that no entry past the end is read.
  for (std::size_t k = 0; k < line.size() && line[k] != NoMove; ++k) {
    if (k > 0) text += ' ';
    text += SquareName(line[k]).c_str();
  }
  return text;
}

int SearchCommand(Arguments arguments) {
  const SearchRequest request = ParseSearchArguments(arguments);
  // ChooseMove does not seed the generator, so it is done here, before the choice.
  SeedRandomFromClock();
  SearchThreads = request.threads;
  const SelectionResult result = ChooseMove(request.position, request.level, request.coefficients);
  std::printf("%s\n", DescribeChoice(result).c_str());
  return 0;
}

}  // namespace virelle::tool
