// `load`: a saved game loaded as the game's load command does, then shown.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/silent_view.h"
#include "game/state.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/game_lines.h"
#include "tools/position.h"

namespace virelle::tool {

int LoadCommand(Arguments arguments) {
  if (arguments.size() != 1) throw CommandLineError("load: takes one FILE");
  const std::string file = arguments[0];
  if (file.empty()) throw CommandLineError("load: the FILE name is empty");
  SilentView view;
  SetView(&view);
  InitGameState();
  const bool loaded = LoadGameFile(file);
  SetView(nullptr);
  if (!loaded) {
    // What the game would have shown: the system's reason, or its own message.
    const std::string reason = view.errorReportCount > 0 ? view.errorReport
                               : view.messageCount > 0   ? view.messages[0].text
                                                         : "load failed";
    throw std::runtime_error("load: " + file + ": " + reason);
  }
  std::printf("position %s\n", CurrentPosition().c_str());
  std::printf("moves %d\n", MoveCount);
  std::printf("human %d mode %d level %d\n", HumanColour, GameMode, Level);
  std::printf("%s\n", RecordLine().c_str());
  return 0;
}

}  // namespace virelle::tool
