// A position given on the command line: the 64 squares A1..H8 row by row,
// then blanks and the side to move. For example the start position:
//   ---------------------------OX------XO--------------------------- X
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/position.h"

namespace virelle::tool {

constexpr std::string_view StartPosition =
    "---------------------------OX------XO--------------------------- X";

struct Position {
  std::array<std::int32_t, 64> cells{};  // Empty, Black or White; A1, B1, ..., H8
  std::int32_t sideToMove = 0;
};

// Raises CommandLineError naming what is wrong with text.
Position ParsePosition(std::string_view text);

// The position as a value, for what-ifs.
PositionValue ValueOf(const Position& position);

// Puts the position on Board (with its border ring) and sets DiscCount,
// SideToMove and MoveCount = 0: the position becomes the start of the record.
void SetUpPosition(const Position& position);

// A position in the form ParsePosition reads.
std::string PositionText(const PositionValue& position);
// The engine's current Board and SideToMove in that form.
std::string CurrentPosition();

}  // namespace virelle::tool
