/*
 * Runs the command-line tool with wrong arguments and checks how it refuses them, then checks that
 * a request for help succeeds. Each test walks a table or list of argument lists, hands every row
 * to RunTool and looks at the exit status, standard output and standard error that come back. The
 * first test holds the form of a refusal over many rows, the next two its wording, loosely and
 * then to the letter. The rows build their positions from one shared starting board, so that a row
 * differs from a good command line just where it means to.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

// 64 characters, A1 first and then row by row: 27 blanks, the four middle discs spread over
// indices 27, 28, 35 and 36, and 27 blanks. Rows that cut or lengthen it count on exactly 64.
const std::string Squares = "---------------------------OX------XO---------------------------";
// Built from Squares, so it must stay below it: constants of one file are initialised in the order
// they stand.
const std::string Start = Squares + " X";

// Works on a copy, so Start stays whole for the other rows. The index is not checked: 0 to 63 are
// squares, 64 is the blank and 65 the side to move. Index 12 is column 4 of row 1, counted from 0,
// which is E2.
std::string WithSquare(std::size_t index, char c) {
  std::string position = Start;
  position[index] = c;
  return position;
}

TEST(CommandLineErrorsTest, AWrongCommandLineGivesOneLineOnStandardErrorAndStatus2) {
  // Numbers are tried just past their limits as well as far off: with depths 0..60 and levels
  // 1..12, the rows use 61, 0 and 13. The 23-digit depth does not fit in 64 bits, so it tests the
  // reading of the number before any range.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"frobnicate"},
      {"--level"},
      {"PERFT", "1"},
      {"perft"},
      {"perft", "abc"},
      {"perft", ""},
      {"perft", "-1"},
      {"perft", "3x"},
      {"perft", " 3"},
      {"perft", "+3"},
      {"perft", "99999999999999999999999"},
      {"perft", "61"},
      {"perft", "99"},
      {"perft", "1", Start, "extra"},
      {"perft", "1", Squares.substr(1) + " X"},           // 63 squares
      {"perft", "1", Squares + "- X"},                     // 65 squares
      {"perft", "1", Squares + "X"},                       // no blank before the side
      {"perft", "1", Squares},                             // no side
      {"perft", "1", Squares + "   "},                      // blanks, no side
      {"perft", "1", Squares + " x"},                      // a side that is no colour
      {"perft", "1", Squares + " -"},
      {"perft", "1", WithSquare(0, 'Z')},                  // another character
      {"perft", "1", WithSquare(40, 'o')},
      {"perft", "1", WithSquare(63, '\n')},
      {"perft", "1", ""},
      {"search"},
      {"search", "--level", "0", Start},
      {"search", "--level", "13", Start},
      {"search", "--level", "abc", Start},
      {"search", "--level", "", Start},
      {"search", "--level=", Start},
      {"search", "--level", "4.5", Start},
      {"search", Start, "--level"},
      {"search", "--coefs", "1,2,3,4", Start},
      {"search", "--coefs", "1,2,3,4,100", Start},
      {"search", "--coefs", "-1,2,3,4,5", Start},
      {"search", "--coefs", "1,2,3,4,5,6", Start},
      {"search", "--coefs", "1,,3,4,5", Start},
      {"search", "--coefs", "1,2,3,4,5,", Start},
      {"search", "--coefs", "1, 2,3,4,5", Start},
      {"search", "--coefs", "a,b,c,d,e", Start},
      {"search", "--coefs", "", Start},
      {"search", "--coefs", Start},
      {"search", "--depth", "3", Start},
      {"search", "-l", "3", Start},
      {"search", Start, Start},
      {"search", WithSquare(5, '#')},
      {"search", "--threads", "0", Start},
      {"search", "--threads", "65", Start},
      {"search", "--threads", "two", Start},
      {"search", "--threads", "", Start},
      {"search", Start, "--threads"},
      {"bench", "--threads", "0"},
      {"bench", "--threads", "-2"},
      {"bench", "now"},
      {"bench", "--runs", "0"},
      {"bench", "--runs", "21"},
      {"bench", "--runs"},
      {"bench", "--level", "3"},
      {"bench", "--obf"},
      {"solve"},
      {"solve", Start, Start},
      {"solve", "--rule", "galaxy", Start},
      {"solve", "--rule", Start},
      {"solve", "--threads", "0", Start},
      {"solve", "--table", "0", Start},
      {"solve", "--table", "16385", Start},
      {"solve", "--frobnicate", Start},
      {"solve", WithSquare(5, '#')},
      {"solve", "/nonexistent/problems.obf"},
      {"import", "games.ggf", "--game", "0"},
      {"import", "games.ggf", "--game", "two"},
      {"import", "games.ggf", "--game"},
      {"export", "games.ggf", "--game", "-1"},
      {"wthor"},
      {"wthor", "a.wtb", "b.wtb"},
      {"wthor", "--list"},
      {"wthor", ""},
  };
  for (const std::vector<std::string>& arguments : commandLines) {
    std::string shown;
    // Brackets keep empty arguments and stray blanks visible in a failure: "perft" with an empty
    // depth shows as [perft] [].
    for (const std::string& argument : arguments) shown += "[" + argument + "] ";
    SCOPED_TRACE(shown);
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Must come before the next check: on an empty text find gives npos, and size() - 1 wraps
    // round to the same value, so the comparison would pass.
    ASSERT_FALSE(result.err.empty());
    // The first newline has to be the last character, which makes it exactly one line. The row
    // with a newline on square 63 fails here if the message repeats that character raw.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    EXPECT_EQ(result.err.rfind("virelle-engine: ", 0), 0u) << result.err;
  }
}

TEST(CommandLineErrorsTest, TheMessageNamesWhatIsWrong) {
  const struct {
    std::vector<std::string> arguments;
    // A fragment looked for anywhere in the message, so the rest may be reworded. Cutting two
    // squares off the board, for instance, must bring up the count 62.
    std::string mentions;
  } cases[] = {
      {{"perft", "1", WithSquare(12, 'Z')}, "E2"},
      {{"perft", "1", Squares.substr(2) + " X"}, "62"},
      {{"perft", "1", Squares}, "side"},
      {{"search", "--level", "13", Start}, "level"},
      {{"search", "--coefs", "1,2,3,4", Start}, "coefs"},
      {{"search", "--threads", "0", Start}, "threads"},
      {{"play", "--threads", "x"}, "threads"},
      {{"bench", "--threads", "99"}, "threads"},
      {{"search", "--frobnicate", Start}, "--frobnicate"},
      {{"jump"}, "jump"},
  };
  for (const auto& c : cases) {
    const ToolResult result = RunTool(c.arguments);
    EXPECT_NE(result.err.find(c.mentions), std::string::npos) << result.err;
  }
}

// A message begins with the command it is about, whatever part of the
// command line is wrong.
TEST(CommandLineErrorsTest, EveryMessageNamesItsCommand) {
  const struct {
    std::vector<std::string> arguments;
    // The text without the program's name and the final newline, which the loop adds. Since it is
    // compared whole, any change of wording in the tool has to be made here too.
    std::string message;
  } cases[] = {
      {{"perft", "99"}, "perft: DEPTH '99' is out of range 0..60"},
      {{"perft", "1", Squares}, "perft: position: no side to move after the squares"},
      {{"perft", "1", WithSquare(12, 'Z')}, "perft: position: square E2 is 'Z', not X, *, O, - or ."},
      {{"search", "abc"}, "search: position has 3 square characters before the side to move, not 64"},
      {{"search", Squares + " x"}, "search: position: the side to move is 'x', not X, * or O"},
      {{"play", "abc"}, "play: position has 3 square characters before the side to move, not 64"},
      {{"search", "--level", "13", Start}, "search: level '13' is out of range 1..12"},
      {{"load"}, "load: takes one FILE"},
      {{"bench", "now"}, "bench: unexpected argument 'now'"},
      {{"solve", "--rule", "galaxy", Start}, "solve: --rule takes world or game, not 'galaxy'"},
      {{"solve"}, "solve: missing POSITION or FILE"},
  };
  for (const auto& c : cases) {
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "virelle-engine: " + c.message + "\n");
  }
}

TEST(CommandLineErrorsTest, HelpGoesToStandardOutput) {
  // The first element spells out its type because the bare braces after it give the compiler
  // nothing to deduce the list's type from.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"search", "--help"}}) {
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("usage: virelle-engine"), std::string::npos);
    // Looked for after "search --help" too, so help asked of one command must still list perft.
    EXPECT_NE(result.out.find("perft DEPTH [POSITION]"), std::string::npos);
  }
}

}  // namespace
}  // namespace virelle::test
