// Lines that the play and load commands print about the game.
#pragma once

#include <string>

namespace virelle::tool {

// "record" and the names of records 1..MoveCount ("**" for a pass).
std::string RecordLine();

}  // namespace virelle::tool
