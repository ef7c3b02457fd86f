// Lines that the play and load commands print about the game.
#pragma once

#include <string>
#include <string_view>

namespace virelle::tool {

// "record" and the names of records 1..MoveCount ("**" for a pass).
std::string RecordLine();

// An option is a dash followed by a lower-case letter (positions may begin
// with '-').
bool IsOptionArgument(std::string_view argument);

}  // namespace virelle::tool
