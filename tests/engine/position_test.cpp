/*
 * Checks the board value type PositionValue against the rules engine, whose position lives in
 * program-wide variables such as Board, SideToMove and DiscCount. The main test keeps one game in
 * both forms: PutOnEngine copies the value over, each move or pass is then made on both sides, and
 * PositionOnEngine reads the engine back for comparison. The engine's side to move is switched by
 * the tests themselves, while the value switches its own. Smaller tests pin down the start
 * position, illegal squares, the end of the game and the conversions between squares, bits and
 * names.
 */
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/engine_position.h"
#include "engine/position.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"

namespace virelle {
namespace {

class PositionValueTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetEngine(); }
};

// The legal moves of the side to move on the engine, as a mask.
Bitboard EngineMoves() {
  Bitboard moves = 0;
  for (Square s : StandardSquareOrder)
    if (IsLegalMove(s, SideToMove)) moves |= BitOf(s);
  return moves;
}

// Over means that neither side has a move. EngineMoves reads SideToMove, so the side is switched
// for the second look and must be switched back before returning, or the game being compared would
// go on with the wrong player.
bool EngineIsOver() {
  if (EngineMoves() != 0) return false;
  SideToMove = Opponent(SideToMove);
  const bool over = EngineMoves() == 0;
  SideToMove = Opponent(SideToMove);
  return over;
}

// Random games played side by side on the engine and on a value, from the
// start and from random set-ups: at every turn the value's moves, flips,
// passes, end and counts are the engine's.
TEST_F(PositionValueTest, FollowsTheRulesEngineThroughRandomGames) {
  std::mt19937 random(29);
  int passes = 0, ends = 0, moves = 0;
  for (int game = 0; game < 300; ++game) {
    PositionValue value = PositionValue::Start();
    if (game % 3 == 0) {
      // A set-up position: discs anywhere, either side to move.
      std::array<std::int32_t, 64> cells{};
      for (std::int32_t& cell : cells) cell = static_cast<std::int32_t>(random() % 3);
      // Among these set-ups even game numbers give Black the move and odd ones White: game 0
      // Black, game 3 White, game 6 Black.
      value = PositionValue::OfCells(cells, game % 2 == 0 ? Black : White);
      EXPECT_EQ(value.Cells(), cells);
    }
    PutOnEngine(value);
    ASSERT_EQ(PositionOnEngine(), value);
    while (true) {
      ASSERT_EQ(value.Moves(), EngineMoves());
      ASSERT_EQ(value.IsOver(), EngineIsOver());
      ASSERT_EQ(value.CountOf(Black), DiscCount[Black]);
      ASSERT_EQ(value.CountOf(White), DiscCount[White]);
      ASSERT_EQ(value.Empties(), 64 - DiscCount[Black] - DiscCount[White]);
      for (int bit = 0; bit < 64; ++bit) {
        const Square s = SquareOfBit(bit);
        ASSERT_EQ(value.At(s), Board[s]) << SquareName(s).c_str();
        ASSERT_EQ(value.IsLegal(s), IsLegalMove(s, SideToMove)) << SquareName(s).c_str();
      }
      // This has to come before the pass: MustPass is also true in a finished game, so testing it
      // first would go on passing forever.
      if (value.IsOver()) {
        ++ends;
        break;
      }
      if (value.MustPass()) {
        ++passes;
        value.Play(Pass);
        RecordPass();
      } else {
        Bitboard legal = value.Moves();
        // Each step clears the lowest set bit, which leaves a randomly chosen legal move lowest.
        // With moves at bits 1, 2 and 4 and a skip of 1, bit 1 goes and bit 2 is played. The skip
        // stays below the number of moves, so the mask can't run empty.
        for (int skip = static_cast<int>(random() % std::popcount(legal)); skip > 0; --skip) legal &= legal - 1;
        const Square s = SquareOfBit(std::countr_zero(legal));
        const PositionValue before = value;
        value.Play(s);
        PlayMove(s, SideToMove);
        ++moves;
        // The discs turned over are those PlayMove turned, and nothing else changed.
        ASSERT_EQ(before.FlipsOf(s), before.opponent & ~value.mover);
        // Play has swapped the roles by now: value.opponent holds the discs of the side that just
        // moved, and value.mover those of the side that was turned over.
        ASSERT_EQ(value.opponent, before.mover | before.FlipsOf(s) | BitOf(s));
      }
      SideToMove = Opponent(SideToMove);
      ASSERT_EQ(value.side, SideToMove);
      ASSERT_EQ(PositionOnEngine(), value);
    }
  }
  // The games went through passes as well as moves.
  EXPECT_GT(passes, 10);
  // A game leaves its loop only through IsOver, so each of the 300 must have been counted.
  EXPECT_EQ(ends, 300);
  EXPECT_GT(moves, 5000);
}

TEST_F(PositionValueTest, TheStartAndItsFourMoves) {
  const PositionValue start = PositionValue::Start();
  EXPECT_EQ(start, PositionOnEngine());  // ResetEngine's start, Black to move
  EXPECT_EQ(start.Moves(), BitOf(34) | BitOf(43) | BitOf(56) | BitOf(65));
  // Black goes from 2 discs to 4, the one placed and the one turned, and White from 2 to 1.
  const PositionValue after = start.After(34);  // D3 turns D4 over
  EXPECT_EQ(after.side, White);
  EXPECT_EQ(after.CountOf(Black), 4);
  EXPECT_EQ(after.CountOf(White), 1);
  EXPECT_EQ(after.At(44), Black);
  EXPECT_EQ(start.After(Pass).side, White);
  EXPECT_EQ(start.After(Pass).DiscsOf(Black), start.DiscsOf(Black));
}

TEST_F(PositionValueTest, OffTheBoardIsNeverLegal) {
  const PositionValue start = PositionValue::Start();
  // Squares are row times ten plus column, both from 1 to 8, so 10 and 19 lie just beside row 1.
  // The last two, 44 and 45, are on the board but occupied at the start.
  for (Square s : {0, -1, 10, 19, 9, 90, 99, 100, 44, 45})
    EXPECT_FALSE(start.IsLegal(s)) << s;
}

TEST_F(PositionValueTest, TheGameIsOverWhenNeitherSideMayMove) {
  struct Case {
    const char* what;
    // Pass in either field means that there is no such square.
    Square empty, white;  // the one empty square and the one white disc; Black elsewhere
    std::int32_t side;
    bool mustPass, over;
  };
  const Case cases[] = {
      {"a full board", Pass, 11, Black, true, true},
      {"White passes, Black takes H8 over G8", 88, 87, White, true, false},
      {"Black takes H8 over G8", 88, 87, Black, false, false},
      {"no white disc left", 88, Pass, White, true, true},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 64> cells{};
    cells.fill(Black);
    if (c.empty != Pass) cells[BitOfSquare(c.empty)] = Empty;
    if (c.white != Pass) cells[BitOfSquare(c.white)] = White;
    const PositionValue position = PositionValue::OfCells(cells, c.side);
    EXPECT_EQ(position.MustPass(), c.mustPass) << c.what;
    EXPECT_EQ(position.IsOver(), c.over) << c.what;
  }
}

TEST(SquareNames, ConvertBetweenTheBoardTheBitsAndTheNames) {
  struct Case {
    char column, row;
    Square square;
  };
  const Case cases[] = {{'A', '1', 11}, {'h', '1', 18}, {'a', '8', 81}, {'H', '8', 88}, {'e', '4', 45},
                        {'I', '1', NoMove}, {'A', '0', NoMove}, {'A', '9', NoMove}, {'@', '1', NoMove},
                        {'P', 'A', NoMove}};
  for (const Case& c : cases) EXPECT_EQ(SquareOfName(c.column, c.row), c.square) << c.column << c.row;
  for (int bit = 0; bit < 64; ++bit) {
    const Square s = SquareOfBit(bit);
    EXPECT_EQ(BitOfSquare(s), bit);
    const SquareText name = SquareName(s);
    EXPECT_EQ(SquareOfName(name.text[0], name.text[1]), s);
  }
  EXPECT_EQ(std::string(SquareName(SquareOfBit(0)).c_str()), "A1");
  EXPECT_EQ(std::string(SquareName(SquareOfBit(63)).c_str()), "H8");
}

}  // namespace
}  // namespace virelle
