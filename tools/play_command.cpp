#include "tools/command_line.h"
#include "tools/commands.h"

namespace virelle::tool {

int PlayCommand(Arguments) { throw CommandLineError("play: not available yet"); }

}  // namespace virelle::tool
