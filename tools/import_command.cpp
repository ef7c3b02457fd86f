// `import`: a game from a move list, a position line, an OBF problem, a GGF or
// SGF record, or one game of a file of several or of a WTHOR database,
// replayed through the rules engine and written as a saved game that the
// game loads.
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/board.h"
#include "game/file_errors.h"
#include "game/flow.h"
#include "game/game_text.h"
#include "game/save_file.h"
#include "game/silent_view.h"
#include "game/state.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/game_lines.h"
#include "tools/game_source.h"
#include "tools/position.h"
#include "tools/search_command.h"

namespace virelle::tool {
namespace {

struct ImportRequest {
  std::string source;  // a file name, or "-" for standard input
  std::optional<std::string> saveFile;
  std::int32_t computer = White;  // 0: two players
  std::int32_t level = DefaultLevel;
  int game = 0;  // which game of a file of several; 0: the only one
  bool list = false;
};

std::int32_t ParseComputer(std::string_view text) {
  if (text == "black") return Black;
  if (text == "white") return White;
  if (text == "none") return 0;
  throw CommandLineError("import: --computer takes black, white or none, not '" + std::string(text) + "'");
}

ImportRequest ParseImportArguments(Arguments arguments) {
  ImportRequest request;
  bool haveSource = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--list") {
      request.list = true;
      continue;
    }
    if (argument == "-" || !IsOptionArgument(argument)) {
      if (haveSource) throw CommandLineError("import: more than one FILE");
      if (argument.empty()) throw CommandLineError("import: the FILE name is empty");
      request.source = argument;
      haveSource = true;
      continue;
    }
    const Option option = TakeOption(arguments, i, "import", {"--save", "--computer", "--level", "--game"});
    if (option.name == "--save") {
      if (option.value.empty()) throw CommandLineError("import: --save needs a file name");
      request.saveFile = std::string(option.value);
    } else if (option.name == "--game") {
      request.game = static_cast<int>(ParseWholeNumber(option.value, 1, 1000000, "import: --game"));
    } else if (option.name == "--computer") {
      request.computer = ParseComputer(option.value);
    } else {
      request.level = static_cast<std::int32_t>(ParseWholeNumber(option.value, 1, 12, "import: level"));
    }
  }
  if (!haveSource) throw CommandLineError("import: missing FILE (or - for standard input)");
  return request;
}

// The game in memory as the game would hold it after playing the record:
// the position, the record, the players and the level.
void PutGameInState(const TextGame& game, const ImportRequest& request) {
  InitGameState();
  Level = request.level;
  PutTextGameOnEngine(game);
  PassCount = 0;
  for (int k = game.recordCount - 1; k >= 0 && game.records[k] == Pass; --k) ++PassCount;
  if (request.computer == 0) {
    HumanColour = 3;
    GameMode = TwoPlayers;
    PlayerChoice = 3;
  } else {
    HumanColour = 3 - request.computer;
    GameMode = AgainstComputer;
    PlayerChoice = HumanColour;
  }
  ComputerColour = 3 - HumanColour;
  RedoLimit = MoveCount;
}

}  // namespace

int ImportCommand(Arguments arguments) {
  const ImportRequest request = ParseImportArguments(arguments);
  if (request.list) {
    ListSourceGames(request.source, "import");
    return 0;
  }
  const TextGame game = ReadSourceGame(request.source, request.game, "import");
  SilentView view;
  SetView(&view);
  PutGameInState(game, request);
  SetView(nullptr);
  if (!request.saveFile) {
    // Nothing is written: the game as it would load, in the lines of `load`.
    std::printf("position %s\n", CurrentPosition().c_str());
    std::printf("moves %d\n", MoveCount);
    std::printf("human %d mode %d level %d\n", HumanColour, GameMode, Level);
    std::printf("%s\n", RecordLine().c_str());
    return 0;
  }
  try {
    WriteGameFile(*request.saveFile);
  } catch (const std::system_error& e) {
    throw std::runtime_error("import: " + *request.saveFile + ": " + FileErrorText(e.code()));
  }
  return 0;
}

}  // namespace virelle::tool
