// `wthor`: the games of a WTHOR database, one line each: the players, the
// tournament and its year, and the result as the file gives it (Black's
// discs and White's, the empty squares to the winner).
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/wthor_database.h"

namespace virelle::tool {

int WthorCommand(Arguments arguments) {
  if (arguments.empty()) throw CommandLineError("wthor: missing FILE");
  if (arguments.size() > 1) throw CommandLineError("wthor: more than one FILE");
  const std::string file = arguments[0];
  if (file.empty()) throw CommandLineError("wthor: the FILE name is empty");
  if (IsOptionArgument(file)) throw CommandLineError("wthor: unknown option '" + file + "'");
  const WthorDatabase database = LoadWthorDatabase(file, "wthor");
  for (std::size_t i = 0; i < database.games.size(); ++i) std::printf("%s\n", WthorListLine(database, i).c_str());
  return 0;
}

}  // namespace virelle::tool
