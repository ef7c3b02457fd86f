/*
 * Checks the board operations that the engine builds on: setting up the tables and the start
 * position, listing and testing moves, playing them, passing, and taking records back. They work
 * on program-wide state (Board, DiscCount, MoveCount, History), so the tests that touch it share a
 * fixture that resets the engine first. Squares are numbered row times ten plus column inside a
 * border ring, which makes D3 square 34. Where a move is played, the tests compare the board and
 * the counts with copies made before it, since taking back must restore them exactly.
 */
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"

namespace virelle {
namespace {

using test::ResetEngine;
using test::Rows;
using test::SetPosition;

// The state is global and outlives a test, so each test of the fixture starts with a reset instead
// of relying on the one before it to tidy up.
class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }
};

// Written out in full so that a change to the engine's order shows up as a failure. The corners
// come first and their diagonal neighbours (22, 27, 72, 77) last; the four centre squares are
// listed too, which makes 64 entries.
constexpr std::array<Square, 64> PreferenceOrder = {
    11, 18, 81, 88, 13, 16, 31, 38, 61, 68, 83, 86, 14, 15, 41, 48, 51, 58, 84, 85, 33, 36,
    63, 66, 34, 65, 43, 46, 53, 56, 64, 35, 44, 45, 54, 55, 23, 24, 25, 26, 32, 37, 42, 47,
    52, 57, 62, 67, 73, 74, 75, 76, 12, 17, 21, 28, 71, 78, 82, 87, 22, 27, 72, 77};

TEST_F(BoardTest, InitTablesSetsThePreferenceOrderAndAnEmptyLine) {
  // The reset has already run InitTables, so the order and the line are spoilt first; otherwise
  // the test would pass even if the call below did nothing.
  SquareOrder.fill(0);
  PrincipalVariation[0][0] = 55;
  InitTables();
  EXPECT_EQ(SquareOrder, PreferenceOrder);
  EXPECT_EQ(StandardSquareOrder, PreferenceOrder);
  EXPECT_EQ(PrincipalVariation[0][0], NoMove);
}

TEST_F(BoardTest, ResetBoardPutsTheFourCentreDiscsInsideTheBorderRing) {
  // Wrong discs everywhere, the ring included, and wrong counts show that ResetBoard writes every
  // cell and count itself.
  Board.fill(White);
  DiscCount = {0, 7, 7};
  ResetBoard();
  for (Square square = 0; square < BoardCells; ++square) {
    // Square 45 is row 4, column 5, that is E4, where a black disc belongs.
    const int row = square / 10;
    const int column = square % 10;
    std::int32_t expected = Empty;
    if (row == 0 || row == 9 || column == 0 || column == 9) expected = Border;
    if (square == 44 || square == 55) expected = White;
    if (square == 45 || square == 54) expected = Black;
    EXPECT_EQ(Board[square], expected) << "square " << square;
  }
  EXPECT_EQ(DiscCount[Black], 2);
  EXPECT_EQ(DiscCount[White], 2);
}

TEST_F(BoardTest, CollectMovesListsTheStartMovesInPreferenceOrder) {
  SideToMove = Black;
  ASSERT_EQ(CollectMoves(), 4);
  EXPECT_EQ(MoveListCount, 4);
  // The list starts at index 1; entry 0 is not part of it. D3, E6, C4 and F5 are 34, 65, 43 and
  // 56, the order in which PreferenceOrder names them.
  EXPECT_EQ(test::SquareList(&MoveList[1], 4), "D3 E6 C4 F5");
  SideToMove = White;
  ASSERT_EQ(CollectMoves(), 4);
  EXPECT_EQ(test::SquareList(&MoveList[1], 4), "F4 C5 D6 E3");
}

TEST_F(BoardTest, CollectMovesIsEmptyWhenTheSideMustPass) {
  // Black cannot close a line through A1 because the border lies behind it. White could still play
  // C1, so this is a pass and not the end of the game.
  SetPosition(Rows({"OX------", "--------", "--------", "--------", "--------", "--------",
                    "--------", "--------"},
                   'X'));
  EXPECT_EQ(CollectMoves(), 0);
  EXPECT_EQ(MoveListCount, 0);
}

TEST_F(BoardTest, D3FromTheStartFlipsD4AndTakesBackExactly) {
  const auto startBoard = Board;
  PlayMove(34, Black);
  EXPECT_EQ(Board[34], Black);
  EXPECT_EQ(Board[44], Black);
  // Two discs at the start, one placed and one flipped make 4, while White drops from 2 to 1.
  EXPECT_EQ(DiscCount[Black], 4);
  EXPECT_EQ(DiscCount[White], 1);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(History[1].square, 34);
  // Each entry holds the number of discs flipped in one direction. Entry 2 is downwards, from D3
  // to D4; the test of several directions below shows 0 as right, 1 as down-right and 3 as
  // down-left.
  EXPECT_EQ(History[1].FlipCounts, (std::array<std::int16_t, 8>{0, 0, 1, 0, 0, 0, 0, 0}));

  // Takes the colour that made the move, not the side now to move. The record itself stays in
  // place; only MoveCount drops.
  TakeBackMove(Black);
  EXPECT_EQ(Board, startBoard);
  EXPECT_EQ(DiscCount[Black], 2);
  EXPECT_EQ(DiscCount[White], 2);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(History[1].square, 34);  // kept for a replay
  EXPECT_EQ(History[1].FlipCounts[2], 1);
}

TEST_F(BoardTest, AMoveFlipsInSeveralDirectionsAndTakesThemAllBack) {
  // Black on D4: right one (E4), down-right two (E5 F6), down-left one (C5).
  // Up runs into the border and left into an empty square: no flips there.
  // (C4 is White, B4 empty.)
  SetPosition(Rows({"---O----",
                    "---O----",
                    "---O----",
                    "--O.OX--",
                    "--O-O---",
                    "-X---O--",
                    "------X-",
                    "--------"},
                   'X'));
  const auto before = Board;
  const auto countsBefore = DiscCount;
  ASSERT_TRUE(IsLegalMove(44, Black));
  PlayMove(44, Black);
  EXPECT_EQ(History[1].FlipCounts, (std::array<std::int16_t, 8>{1, 2, 0, 1, 0, 0, 0, 0}));
  for (const Square flipped : {45, 55, 66, 53}) EXPECT_EQ(Board[flipped], Black) << flipped;
  for (const Square kept : {14, 24, 34, 43}) EXPECT_EQ(Board[kept], White) << kept;
  // One disc placed and four flipped: Black gains 5 while White loses only the 4.
  EXPECT_EQ(DiscCount[Black], countsBefore[Black] + 5);
  EXPECT_EQ(DiscCount[White], countsBefore[White] - 4);

  TakeBackMove(Black);
  EXPECT_EQ(Board, before);
  EXPECT_EQ(DiscCount, countsBefore);
  EXPECT_EQ(MoveCount, 0);
}

TEST_F(BoardTest, IsLegalMoveNeedsALineClosedByOwnDisc) {
  SetPosition(Rows({"---O----",
                    "---O----",
                    "---O----",
                    "--O.----",
                    "--------",
                    "--------",
                    "-----OOX",
                    "OOX-----"},
                   'X'));
  EXPECT_FALSE(IsLegalMove(44, Black));  // up into the border, left into an empty square
  EXPECT_TRUE(IsLegalMove(75, Black));   // F7 G7 closed by H7
  EXPECT_FALSE(IsLegalMove(76, Black));  // occupied, though G7's line would close
  EXPECT_FALSE(IsLegalMove(83, White));  // occupied by Black
  EXPECT_TRUE(IsLegalMove(84, White));   // D8 closes C8 against B8
  EXPECT_FALSE(IsLegalMove(84, Black));  // next to its own disc only
  // The four corners of the ring and four cells on its sides. They hold Border and not Empty, and
  // must be refused for both colours.
  for (const Square ring : {0, 9, 10, 19, 50, 59, 90, 99}) {
    EXPECT_FALSE(IsLegalMove(ring, Black)) << ring;
    EXPECT_FALSE(IsLegalMove(ring, White)) << ring;
  }
}

TEST_F(BoardTest, APassIsRecordedAndTakenBackWithoutTouchingTheBoard) {
  PlayMove(34, Black);
  // Leftover counts are planted in the slot that the pass will use. RecordPass must leave them
  // alone, and taking the pass back must not act on them, or discs would change.
  History[2].FlipCounts = {1, 2, 3, 4, 5, 6, 0, 0};
  const auto board = Board;
  const auto counts = DiscCount;
  RecordPass();
  // A pass takes up a record and raises MoveCount just as a move does.
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(History[2].square, Pass);
  EXPECT_EQ(History[2].FlipCounts, (std::array<std::int16_t, 8>{1, 2, 3, 4, 5, 6, 0, 0}));
  EXPECT_EQ(Board, board);

  TakeBackRecord(White);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(Board, board);
  EXPECT_EQ(DiscCount, counts);

  TakeBackRecord(Black);  // a move record: the move is taken back
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(Board[34], Empty);
  EXPECT_EQ(Board[44], White);
  EXPECT_EQ(DiscCount[Black], 2);

  const auto start = Board;
  TakeBackRecord(White);  // nothing left to take back
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(Board, start);
  EXPECT_EQ(DiscCount[White], 2);
}

TEST(SquareNameTest, NamesColumnLetterAndRowDigit) {
  // The ones digit gives the letter and the tens digit the row, so 45 is E4 and 54 is D5. Pass and
  // NoMove share one name, which therefore cannot tell them apart.
  const std::array<std::pair<Square, const char*>, 9> names = {{
      {11, "A1"}, {18, "H1"}, {81, "A8"}, {88, "H8"}, {45, "E4"},
      {54, "D5"}, {34, "D3"}, {Pass, "**"}, {NoMove, "**"},
  }};
  for (const auto& [square, name] : names) {
    EXPECT_EQ(std::string(SquareName(square).c_str()), name) << square;
  }
}

}  // namespace
}  // namespace virelle
