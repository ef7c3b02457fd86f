#include "tools/game_lines.h"

#include "engine/board.h"

namespace virelle::tool {

std::string RecordLine() {
  std::string line = "record";
  for (int k = 1; k <= MoveCount; ++k) {
    line += ' ';
    line += SquareName(History[k].square).c_str();
  }
  return line;
}

bool IsOptionArgument(std::string_view argument) {
  std::size_t dashes = 0;
  while (dashes < 2 && dashes < argument.size() && argument[dashes] == '-') ++dashes;
  return dashes > 0 && dashes < argument.size() && argument[dashes] >= 'a' &&
         argument[dashes] <= 'z';
}

}  // namespace virelle::tool
