// The pointer on the board and on the side indicators: playing, the edit
// mode and the pointer shapes. Free of the windowing library; the windows
// hand over the button and the point in the control's own pixels.
#pragma once

#include <cstdint>

#include "engine/types.h"
#include "game/view.h"

namespace virelle {

enum class PointerButton { Left, Right, Middle };

// The square under the point of a board of the given size, or 0 when the
// point is off the board. A pixel on a boundary belongs to the cell to its
// right or below.
Square SquareAtPoint(int x, int y, int width, int height);

// A press on the board: plays there, or in edit mode puts the button's
// colour on the square or takes it away.
void PressBoard(PointerButton button, int x, int y, int width, int height);
// The pointer moved over the board: the cross over playable squares.
void TrackBoardPointer(int x, int y, int width, int height);

// The pointer moved over a side indicator.
void TrackIndicatorPointer();
Pointer IndicatorPointer();

}  // namespace virelle
