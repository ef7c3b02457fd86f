// `play`: a whole game through the game's own turn flow, with no window.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/board.h"
#include "engine/clock.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "engine/parallel_search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "game/file_errors.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/search_wake.h"
#include "game/selection_runner.h"
#include "game/silent_view.h"
#include "game/state.h"
#include "game/think_ahead.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/game_lines.h"
#include "tools/position.h"
#include "tools/save_target.h"
#include "tools/search_command.h"

namespace virelle::tool {
namespace {

struct PlayRequest {
  std::int32_t level = DefaultLevel;
  std::int32_t computer = White;
  int threads = HardwareThreads();
  std::optional<std::string> saveFile;
  std::optional<Position> position;
  std::optional<std::int32_t> humanLevel;  // else the first legal square
  int thinkSeconds = 0;
  bool ponder = false;
  bool showWaits = false;  // any of the three above: waits and a summary
};

std::int32_t ParseColour(std::string_view text) {
  if (text == "black") return Black;
  if (text == "white") return White;
  throw CommandLineError("play: --computer takes black or white, not '" + std::string(text) + "'");
}

PlayRequest ParsePlayArguments(Arguments arguments) {
  PlayRequest request;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if (!IsOptionArgument(argument)) {
      if (request.position) throw CommandLineError("play: more than one POSITION");
      request.position = ParsePosition(argument);
      continue;
    }
    const Option option = TakeOption(arguments, i, "play", {"--level", "--computer", "--save", "--threads",
                                                                "--human-level", "--think", "--ponder"});
    if (option.name == "--level") {
      request.level = static_cast<std::int32_t>(ParseWholeNumber(option.value, 1, 12, "play: level"));
    } else if (option.name == "--human-level") {
      request.humanLevel = static_cast<std::int32_t>(ParseWholeNumber(option.value, 1, 12, "play: human level"));
      request.showWaits = true;
    } else if (option.name == "--think") {
      request.thinkSeconds = static_cast<int>(ParseWholeNumber(option.value, 0, 3600, "play: think"));
      request.showWaits = true;
    } else if (option.name == "--ponder") {
      if (option.value != "on" && option.value != "off")
        throw CommandLineError("play: --ponder takes on or off, not '" + std::string(option.value) + "'");
      request.ponder = option.value == "on";
      request.showWaits = true;
    } else if (option.name == "--threads") {
      request.threads = ParseThreads(option.value, "play");
    } else if (option.name == "--computer") {
      request.computer = ParseColour(option.value);
    } else {
      if (option.value.empty()) throw CommandLineError("play: --save needs a file name");
      request.saveFile = std::string(option.value);
    }
  }
  return request;
}

// How long the person's moves waited for the computer's answers.
struct Waits {
  bool shown = false;
  int turns = 0, quick = 0;
  int middleTurns = 0, middleQuick = 0;  // from 20 to 44 discs
  double total = 0.0, longest = 0.0;
} TheWaits;

constexpr double QuickAnswer = 0.1;  // seconds

int DiscsBeforeLastMove() {
  int flipped = 0;
  for (std::int16_t n : History[MoveCount].FlipCounts) flipped += n;
  return DiscCount[Black] + DiscCount[White] - 1 - flipped;
}

// Each computer turn that searched, under the number of its record; with
// the wait from the start of its search when asked (the blinking and the
// pauses do not wait here).
void PrintComputerMove(Square square) {
  if (!SelectionSearched) return;
  SelectionResult choice;
  choice.square = square;
  choice.searched = true;
  choice.figures = {DepthLimit, PlyScore[0], LeafCount, PrincipalVariation[0]};
  if (!TheWaits.shown) {
    std::printf("%d %s\n", MoveCount, DescribeChoice(choice).c_str());
    return;
  }
  const double wait = (ClockDays() - SearchStart) * 86400.0;
  std::printf("%d %s wait=%.2f\n", MoveCount, DescribeChoice(choice).c_str(), wait);
  std::fflush(stdout);
  Waits& w = TheWaits;
  ++w.turns;
  w.quick += wait <= QuickAnswer ? 1 : 0;
  const int discs = DiscsBeforeLastMove();
  if (discs >= 20 && discs <= 44) {
    ++w.middleTurns;
    w.middleQuick += wait <= QuickAnswer ? 1 : 0;
  }
  w.total += wait;
  if (wait > w.longest) w.longest = wait;
}

void PrintWaitSummary() {
  const Waits& w = TheWaits;
  const auto share = [](int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; };
  std::printf("waits turns=%d within0.1s=%.0f%% middle=%d middle-within0.1s=%.0f%% mean=%.2f longest=%.2f\n",
              w.turns, share(w.quick, w.turns), w.middleTurns, share(w.middleQuick, w.middleTurns),
              w.turns == 0 ? 0.0 : w.total / w.turns, w.longest);
}

// The scripted person playing the computer's own choice at its level, as a
// player of its own: its own runner, its own last line; it never draws
// from the game's random generator (the first of the opening moves). While
// it thinks, the computer thinks ahead, as it does on a person's time.
class ScriptedHuman {
 public:
  explicit ScriptedHuman(std::int32_t level)
      : level_(level), runner_(MakeSelectionRunner(SearchPriority::Normal, 0)) {}

  Square Choose() {
    SelectionInput input = CurrentPositionInput();
    input.level = level_;
    input.previous = previous_;
    runner_->Start({input});
    for (FollowThinkingAhead(); !runner_->Ended(); FollowThinkingAhead()) AwaitSearchWake(-1);
    const SelectionResult result = runner_->TakeResult();
    previous_ = result.figures;
    return result.square;
  }

 private:
  std::int32_t level_;
  PanelFigures previous_{};
  std::unique_ptr<SelectionRunner> runner_;
};

// The human's choice: the first legal square in board order A1, B1, ..., H8.
Square FirstLegalSquare() {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      if (IsLegalMove(row * 10 + column, SideToMove)) return row * 10 + column;
    }
  }
  return NoMove;
}

[[noreturn]] void ThrowSaveError(const std::string& file, const std::error_code& error) {
  throw std::runtime_error("play: " + file + ": " + FileErrorText(error));
}

}  // namespace

int PlayCommand(Arguments arguments) {
  const PlayRequest request = ParsePlayArguments(arguments);
  // A whole game is long: a file it cannot be saved to is told at once.
  if (request.saveFile) {
    const int error = SaveTargetError(*request.saveFile);
    if (error != 0) ThrowSaveError(*request.saveFile, std::error_code(error, std::generic_category()));
  }
  SearchThreads = request.threads;
  SilentView view;
  SetView(&view);
  InitGameState();
  Level = request.level;
  ComputerMoveHook = &PrintComputerMove;

  if (request.position) {
    SetUpPosition(*request.position);
    StartFromBoard(request.position->sideToMove);
  } else {
    NewGame();
  }
  TheWaits.shown = request.showWaits;
  ThinkAheadEnabled = request.ponder;
  std::optional<ScriptedHuman> human;
  if (request.humanLevel) human.emplace(*request.humanLevel);
  ChooseColour(3 - request.computer);
  while (!IsGameOver() && IsHumansTurn()) {
    // The person's time runs from the start of the turn, its own search included.
    const auto turnStart = std::chrono::steady_clock::now();
    // The turns leave the person to move only with a move to play (a pass on
    // a given position comes first); should none be chosen, the game ends here.
    const Square square = human ? human->Choose() : FirstLegalSquare();
    if (square == NoMove || !IsLegalMove(square, SideToMove)) break;
    ThinkAheadUntil(turnStart + std::chrono::seconds(request.thinkSeconds));
    HumanMove(square);
  }
  StopThinkingAhead();

  std::printf("%s\n", RecordLine().c_str());
  std::printf("result black=%d white=%d\n", DiscCount[Black], DiscCount[White]);
  if (request.showWaits) PrintWaitSummary();
  std::fflush(stdout);
  ComputerMoveHook = nullptr;
  SetView(nullptr);
  if (request.saveFile) {
    try {
      WriteGameFile(*request.saveFile);
    } catch (const std::system_error& error) {
      ThrowSaveError(*request.saveFile, error.code());
    }
  }
  return 0;
}

}  // namespace virelle::tool
