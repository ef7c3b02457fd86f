// `analyse`: the review of a saved game, as the window's "Analyse de la
// partie" shows it: one line per record, then the worst mistakes of each side.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/parallel_search.h"
#include "game/flow.h"
#include "game/game_review.h"
#include "game/save_file.h"
#include "game/silent_view.h"
#include "tools/command_line.h"
#include "tools/commands.h"

namespace virelle::tool {

namespace {

struct AnalyseRequest {
  std::string file;
  ScoringRule rule = ScoringRule::Game;
  int threads = HardwareThreads();
};

// Takes the file and the options in whatever order they come; each failure leaves as a
// CommandLineError.
AnalyseRequest ParseAnalyseArguments(Arguments arguments) {
  AnalyseRequest request;
  bool haveFile = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!IsOptionArgument(argument)) {
      if (haveFile) throw CommandLineError("analyse: more than one FILE");
      if (argument.empty()) throw CommandLineError("analyse: the FILE name is empty");
      request.file = argument;
      haveFile = true;
      continue;
    }
    const Option option = TakeOption(arguments, i, "analyse", {"--rule", "--threads"});
    // Whatever is not --threads is read below as a --rule value, so a third option in the list
    // above needs a branch of its own.
    if (option.name == "--threads") {
      request.threads = ParseThreads(option.value, "analyse");
    } else if (option.value == "game" || option.value == "world") {
      request.rule = option.value == "game" ? ScoringRule::Game : ScoringRule::World;
    } else {
      throw CommandLineError("analyse: --rule takes game or world, not '" + std::string(option.value) + "'");
    }
  }
  // Only the end of the loop can tell, since FILE may follow the options.
  if (!haveFile) throw CommandLineError("analyse: missing FILE");
  return request;
}

// The saved game on the rules engine, refused as `load` refuses it.
void LoadForReview(const std::string& file) {
  // The view lives on this stack frame, so it is detached again before the return and the throw
  // below.
  SilentView view;
  SetView(&view);
  InitGameState();
  const bool loaded = LoadGameFile(file);
  SetView(nullptr);
  if (loaded) return;
  // An error report comes before a message, and of several messages the first is given.
  const std::string reason = view.errorReportCount > 0 ? view.errorReport
                             : view.messageCount > 0   ? view.messages[0].text
                                                       : "load failed";
  throw std::runtime_error("analyse: " + file + ": " + reason);
}

// Only positive values need a sign added: 4 gives "+4", 0 gives "0", -4 keeps its own minus.
std::string Signed(std::int32_t value) {
  std::string text = value > 0 ? "+" : "";
  return text += std::to_string(value);
}

// The returned string copies the characters before the temporary behind c_str() is destroyed.
std::string MoveName(Square square) { return square == Pass ? "pass" : SquareName(square).c_str(); }

std::string SideWord(std::int32_t side) { return side == Black ? "black" : "white"; }

// One line of key=value fields parted by spaces; the loss is printed as the row holds it, not
// worked out here from the two values.
std::string ReviewRowText(const ReviewRow& row) {
  return "ply=" + std::to_string(row.ply) + " side=" + SideWord(row.side) + " played=" + MoveName(row.played) +
         " value=" + Signed(row.value) + " best=" + MoveName(row.best) + " best_value=" + Signed(row.bestValue) +
         " loss=" + std::to_string(row.loss) + " exact=" + (row.exact ? "yes" : "no");
}

// The rank comes from the caller, which counts from 1 again for each list of mistakes.
std::string ReviewMistakeText(int rank, const ReviewMistake& mistake) {
  return "mistake=" + std::to_string(rank) + " side=" + SideWord(mistake.side) + " ply=" +
         std::to_string(mistake.ply) + " played=" + MoveName(mistake.played) + " best=" + MoveName(mistake.best) +
         " loss=" + std::to_string(mistake.loss) + " exact=" + (mistake.exact ? "yes" : "no");
}

}  // namespace

// Loading comes first because it fills the global game state that EngineGame then reads; a refused
// file throws before anything is searched or printed.
int AnalyseCommand(Arguments arguments) {
  const AnalyseRequest request = ParseAnalyseArguments(arguments);
  LoadForReview(request.file);
  SearchThreads = request.threads;
  const TextGame game = EngineGame();
  PositionAppraiser appraiser(request.threads);
  // Sized by the game's length: 60 records ask for 2 * 61 = 122.
  AppraisalCache cache(2 * (game.recordCount + 1));
  AppraiseGame(game, request.rule, appraiser, cache);
  // The appraisals reach the review only through the cache, so this must follow AppraiseGame and
  // be given the same game and rule.
  const GameReview review = AssembleReview(game, request.rule, cache);
  for (const ReviewRow& row : review.rows) std::printf("%s\n", ReviewRowText(row).c_str());
  for (const std::vector<ReviewMistake>& worst : review.worst)
    for (std::size_t i = 0; i < worst.size(); ++i)
      std::printf("%s\n", ReviewMistakeText(static_cast<int>(i) + 1, worst[i]).c_str());
  return 0;
}

}  // namespace virelle::tool
