// `play`: a whole game through the game's own turn flow, with no window.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/board.h"
#include "engine/parallel_search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/silent_view.h"
#include "game/state.h"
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
    const Option option = TakeOption(arguments, i, "play", {"--level", "--computer", "--save", "--threads"});
    if (option.name == "--level") {
      request.level = static_cast<std::int32_t>(ParseWholeNumber(option.value, 1, 12, "play: level"));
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

// Each computer turn that searched, under the number of its record.
void PrintComputerMove(Square square) {
  if (!SelectionSearched) return;
  SelectionResult choice;
  choice.square = square;
  choice.searched = true;
  choice.figures = {DepthLimit, PlyScore[0], LeafCount, PrincipalVariation[0]};
  std::printf("%d %s\n", MoveCount, DescribeChoice(choice).c_str());
}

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
  throw std::runtime_error("play: " + file + ": " + error.message());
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
  ChooseColour(3 - request.computer);
  while (!IsGameOver() && IsHumansTurn()) {
    const Square square = FirstLegalSquare();
    if (square == NoMove) break;  // stuck: only a given position can lead here
    HumanMove(square);
  }

  std::printf("%s\n", RecordLine().c_str());
  std::printf("result black=%d white=%d\n", DiscCount[Black], DiscCount[White]);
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
