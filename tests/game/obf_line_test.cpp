// OBF problem lines: positions with the known values of their moves, and
// the malformed lines refused with their number.
#include <gtest/gtest.h>

#include <string>

#include "engine/board.h"
#include "game/obf_line.h"

namespace virelle::testing {
namespace {

constexpr const char* StartSquares = "---------------------------OX------XO---------------------------";

struct GoodCase {
  std::string line;
  std::int32_t side;
  std::string values;  // "D3:+2 C4:-4", as read
};

// The score goes through std::to_string, which writes no plus sign: a "+2" in the line shows up as
// "2" in the expected text.
std::string ValuesOf(const ObfProblem& problem) {
  std::string text;
  for (int k = 0; k < problem.valueCount; ++k) {
    if (k > 0) text += ' ';
    text += SquareName(problem.values[k].square).c_str();
    text += ':' + std::to_string(problem.values[k].score);
  }
  return text;
}

TEST(ObfLine, ReadsThePositionTheSideAndTheKnownValues) {
  const std::string start = StartSquares;
  // The fourth line has a tab, blanks around the side, the square and the colon, small letters and
  // a carriage return at its end, none of which may matter. Scores of 64 and -64 are the two
  // limits and still accepted.
  const GoodCase cases[] = {
      {start + " X;", Black, ""},
      {start + " O;", White, ""},
      {start + " X; D3:+2; C4:-4;", Black, "D3:2 C4:-4"},
      {start + "\tX ;  f5 : 0 ;e6:64;\r", Black, "F5:0 E6:64"},
      {start + " O; C5:-64; E3:+1;", White, "C5:-64 E3:1"},
  };
  for (const GoodCase& c : cases) {
    ObfProblem problem;
    std::string error;
    ASSERT_EQ(ReadObfLine(c.line, 1, problem, error), ObfLineKind::Problem) << c.line << ": " << error;
    EXPECT_EQ(problem.sideToMove, c.side) << c.line;
    EXPECT_EQ(ValuesOf(problem), c.values) << c.line;
    // Cells count from 0 at A1 along the rows, so D4 is 3 * 8 + 3 = 27.
    EXPECT_EQ(problem.cells[27], White) << c.line;  // D4
    EXPECT_EQ(problem.cells[28], Black) << c.line;  // E4
    EXPECT_EQ(problem.cells[0], Empty) << c.line;
    // Written back, the line reads the same.
    ObfProblem again;
    // The written text is compared with a second writing, not with c.line, whose blanks and small
    // letters need not come back.
    ASSERT_EQ(ReadObfLine(ObfLineText(problem), 1, again, error), ObfLineKind::Problem) << error;
    EXPECT_EQ(ObfLineText(again), ObfLineText(problem));
    EXPECT_EQ(again.cells, problem.cells);
  }
}

TEST(ObfLine, CommentsAndBlankLinesHoldNothing) {
  for (const char* line : {"", "   ", "\r", "% FFO #40", "%"}) {
    ObfProblem problem;
    std::string error;
    // Nothing is a result of its own, apart from Refused, so a comment or a blank line is no
    // error.
    EXPECT_EQ(ReadObfLine(line, 3, problem, error), ObfLineKind::Nothing) << line;
  }
}

struct BadCase {
  std::string line;
  std::string error;  // the whole message
};

TEST(ObfLine, RefusesMalformedLinesNamingTheLine) {
  const std::string start = StartSquares;
  // Both ways of missing the 64 squares are tried, with 63 and with 65. D3 is legal for Black at
  // the start but not for White, so the same value passes or fails by the side. "D3" and "d3"
  // count as the same square.
  const BadCase cases[] = {
      {start.substr(1) + " X;", "line 7: 63 square characters before the side to move, not 64"},
      {start + "- X;", "line 7: 65 square characters before the side to move, not 64"},
      {std::string("Z").append(start.substr(1)).append(" X;"), "line 7: square A1 is 'Z', not X, O or -"},
      {start, "line 7: no side to move after the squares"},
      {start + " Y;", "line 7: the side to move is 'Y', not X or O"},
      {start + " X", "line 7: no ';' after the side to move"},
      {start + " X D3:+2;", "line 7: no ';' after the side to move"},
      {start + " X; I3:+2;", "line 7: 'I3' is not a square"},
      {start + " X; D3+2;", "line 7: no ':' after D3"},
      {start + " X; D3:;", "line 7: the value of D3 is not a number"},
      {start + " X; D3:+65;", "line 7: the value of D3 is out of range -64..64"},
      {start + " X; D3:1000;", "line 7: the value of D3 is out of range -64..64"},
      {start + " X; D3:+2", "line 7: no ';' after the value of D3"},
      {start + " X; D3:+2; x", "line 7: a known value 'x' is cut short"},
      {start + " X; A1:+2;", "line 7: A1 is not a legal move of the side to move"},
      {start + " O; D3:+2;", "line 7: D3 is not a legal move of the side to move"},
      {start + " X; D3:+2; d3:+2;", "line 7: D3 has two known values"},
  };
  for (const BadCase& c : cases) {
    ObfProblem problem;
    // The 5 is a marker. The line with two values for D3 fails only at its second value, and even
    // then the count must still be 5, so a line's values may not reach the caller before the whole
    // line is accepted.
    problem.valueCount = 5;
    std::string error;
    // The 7 passed in is the number every expected message begins with.
    EXPECT_EQ(ReadObfLine(c.line, 7, problem, error), ObfLineKind::Refused) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
    EXPECT_EQ(problem.valueCount, 5) << "a refused line leaves the problem alone: " << c.line;
  }
}

}  // namespace
}  // namespace virelle::testing
