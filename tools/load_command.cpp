#include "tools/command_line.h"
#include "tools/commands.h"

namespace virelle::tool {

int LoadCommand(Arguments) { throw CommandLineError("load: not available yet"); }

}  // namespace virelle::tool
