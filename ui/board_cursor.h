// The keyboard's cursor on the board, and the picture of the board that the
// keys and the screen readers go by. Free of the windowing library.
//
// The picture is taken whenever the status is refreshed, on the window
// thread while it owns the position; between refreshes (during the
// computer's search too) the names a screen reader asks for come from it,
// never from the position itself.
#pragma once

#include <array>
#include <cstdint>

#include "engine/types.h"

namespace virelle {

struct BoardPicture {
  std::array<std::int32_t, 100> content{};  // Empty, Black or White per square
  std::array<bool, 100> playable{};         // a press there would play now
  std::array<std::int32_t, 3> discs{};      // per colour
  std::array<bool, 3> marked{};             // the colour's indicator has the blue frame
  Square lastMove = 0;                      // marked as the last move played (an aid), or 0
};

extern BoardPicture ShownPicture;

// Reads the position and the turn: not while the search owns them.
void TakeBoardPicture();

struct BoardCursor {
  Square square = 34;  // D3, the first legal move of the start position
  bool shown = false;  // the frame is drawn: from the first key to the next pointer press
};

extern BoardCursor Cursor;

// Where a key takes the cursor. Steps stop at the edges.
enum class CursorStep { Left, Right, Up, Down, RowStart, RowEnd, Column, Row };
Square CursorTarget(Square from, CursorStep step, int number = 0);

// The first square, in reading order (A1, B1, ... H8), where a press plays;
// 0 when there is none.
Square FirstPlayable(const BoardPicture& picture);

// While the frame is not shown the cursor waits on the first playable square.
void RestCursor();

}  // namespace virelle
