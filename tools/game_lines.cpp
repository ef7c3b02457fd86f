/*
 * Builds the line from History, which counts from 1; with no moves it is just "record".
 */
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

}  // namespace virelle::tool
