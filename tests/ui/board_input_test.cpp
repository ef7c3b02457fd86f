// The pointer on the board, apart from any window: squares under points,
// the drawn-cells record and the side-to-move frame.
#include <gtest/gtest.h>

#include "engine/board.h"
#include "game/state.h"
#include "ui/board_input.h"
#include "ui/board_state.h"

namespace virelle {
namespace {

// Checks the functions behind the board's pointer and indicators without a window. SquareAtPoint
// works from its arguments alone, whereas ForgetDrawnCells and MarksSideToMove work on global
// state, which the tests set first.
TEST(SquareAtPoint, CellsOf45PixelsOnThe360Board) {
  // The point (200, 100) lies in column 200 / 45 + 1 = 5 and row 100 / 45 + 1 = 3: square 35.
  // Integer division would put -44 in the first cell too, yet it must give 0.
  struct Case {
    int x, y;
    Square square;
  } cases[] = {
      {0, 0, 11},     {44, 44, 11},   {45, 45, 22},  {359, 0, 18},   {0, 359, 81},
      {359, 359, 88}, {200, 100, 35}, {360, 10, 0},  {10, 360, 0},   {10, -1, 0},
      {-1, 10, 0},    {-44, 10, 0},   {10, -44, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SquareAtPoint(c.x, c.y, 360, 360), c.square) << c.x << ", " << c.y;
}

TEST(SquareAtPoint, CellSizeFollowsTheBoxSize) {
  // 100 div 8 = 12: the last 4 pixels lie beyond the eighth cell.
  EXPECT_EQ(SquareAtPoint(95, 95, 100, 100), 88);
  EXPECT_EQ(SquareAtPoint(96, 0, 100, 100), 0);
}

TEST(DrawnCells, ForgettingMarksEveryPlayingSquareUndrawn) {
  DrawnCells.fill(Empty);
  ForgetDrawnCells();
  for (int square = 1; square < 100; ++square) EXPECT_EQ(DrawnCells[square], -1) << square;
}

TEST(CounterText, TwoDigits) {
  EXPECT_STREQ(CounterText(0).data(), "00");
  EXPECT_STREQ(CounterText(2).data(), "02");
  EXPECT_STREQ(CounterText(10).data(), "10");
  EXPECT_STREQ(CounterText(64).data(), "64");
}

TEST(MarksSideToMove, OnlyTheSideToMoveOfAGameNotOver) {
  ResetBoard();
  SideToMove = White;
  PassCount = 1;
  EXPECT_TRUE(MarksSideToMove(White));
  EXPECT_FALSE(MarksSideToMove(Black));
  PassCount = 2;
  EXPECT_FALSE(MarksSideToMove(White));
  PassCount = 0;
  // 40 and 24 make 64: a full board ends the game even without a pass.
  DiscCount[Black] = 40;
  DiscCount[White] = 24;
  EXPECT_FALSE(MarksSideToMove(White));
  // The counts and passes are global, so the start position is put back.
  ResetBoard();
}

}  // namespace
}  // namespace virelle
