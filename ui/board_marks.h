// The marks the aids put on the board: the last move played, and the
// squares where the person to move may play. Free of the windowing library.
//
// The marks are decided at each status refresh and whenever an aid or the
// players change, on the window thread, from the game as it stands; a
// square is drawn with the marks its content allows.
#pragma once

#include <array>
#include <cstdint>

#include "engine/types.h"
#include "game/aids.h"

namespace virelle {

enum : std::uint8_t { NoMark = 0, LastMoveMark = 1, PossibleMoveMark = 2, HintMark = 4 };

struct BoardMarks {
  std::array<std::uint8_t, 100> marks{};
  bool operator==(const BoardMarks&) const = default;
};

// The marks last decided, and those drawn on each square.
extern BoardMarks ShownMarks;
extern std::array<std::uint8_t, 100> DrawnMarks;

// What the aids mark in the game as it stands: the last move played (either
// side), each square where a person to move may play (not in edit mode,
// not while the computer is to move, not once the game is over), and the
// hint's move (0 for none).
BoardMarks TakeBoardMarks(const Aids& aids, Square hint = 0);

// The marks a square shows with this content: the last move only on its
// disc, a possible move and the hint only on an empty square.
std::uint8_t MarksOnCell(std::uint8_t marks, std::int32_t content);

}  // namespace virelle
