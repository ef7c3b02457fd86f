/*
 * Runs the search command of the built tool on fixed positions and checks what it prints. Search
 * runs the tool and requires success with an empty error stream; ParseSearchLine then splits the
 * single output line into a Choice. Tests that need only equality, or expect a move printed alone,
 * compare the raw text instead.
 */
#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

constexpr const char* Start = "---------------------------OX------XO--------------------------- X";
// 30 discs, Black to move, several legal moves, no corner near.
constexpr const char* Midgame =
    "----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X";

// The move is also expected as the first entry of line, which holds the whole expected sequence.
// The zeros and empty strings are what a failed parse returns.
struct Choice {
  std::string move;
  long score = 0;
  long depth = 0;
  long leaves = 0;
  std::vector<std::string> line;
};

// Accepts A1 to H8 in capitals, and "**", which stands for a pass.
bool IsSquareName(const std::string& name) {
  return name == "**" ||
         (name.size() == 2 && name[0] >= 'A' && name[0] <= 'H' && name[1] >= '1' && name[1] <= '8');
}

bool IsWholeNumber(const std::string& text) {
  // An optional minus sign is skipped. Since the text must be longer than the skipped part, both
  // "" and "-" are refused.
  const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > start &&
         text.find_first_not_of("0123456789", start) == std::string::npos;
}

// Reads "move=.. score=.. depth=.. leaves=.. line=.." or fails the test.
Choice ParseSearchLine(const std::string& out) {
  Choice choice;
  std::vector<std::string> words;
  std::istringstream stream(out);
  for (std::string word; stream >> word;) words.push_back(word);
  const std::vector<std::string> keys = {"move=", "score=", "depth=", "leaves=", "line="};
  // Exactly one newline, at the very end, no double spaces, and at least one word for each key.
  bool wellFormed = !out.empty() && out.back() == '\n' &&
                    std::count(out.begin(), out.end(), '\n') == 1 && words.size() >= keys.size() &&
                    out.find("  ") == std::string::npos;
  std::vector<std::string> values;
  // The loop stops at the first key that does not match, so values holds all five entries only
  // when wellFormed is still true.
  for (std::size_t i = 0; wellFormed && i < keys.size(); ++i) {
    wellFormed = words[i].rfind(keys[i], 0) == 0;
    if (wellFormed) values.push_back(words[i].substr(keys[i].size()));
  }
  if (wellFormed) {
    // The first move of the sequence is attached to its key and the others are separate words:
    // "line=D3 C5" gives D3 from values[4] and C5 from words[5].
    choice.line.push_back(values[4]);
    choice.line.insert(choice.line.end(), words.begin() + 5, words.end());
    wellFormed = IsSquareName(values[0]) && values[0] != "**" && IsWholeNumber(values[1]) &&
                 IsWholeNumber(values[2]) && IsWholeNumber(values[3]) &&
                 std::all_of(choice.line.begin(), choice.line.end(), IsSquareName);
  }
  if (!wellFormed) {
    ADD_FAILURE() << "unexpected output: " << out;
    // Returning here keeps malformed text away from std::stol, which throws when it finds no
    // number.
    return {};
  }
  choice.move = values[0];
  choice.score = std::stol(values[1]);
  choice.depth = std::stol(values[2]);
  choice.leaves = std::stol(values[3]);
  return choice;
}

std::string Search(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"search"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const ToolResult result = RunTool(all);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return result.out;
}

TEST(SearchCommandTest, PrintsTheChoiceWithItsScoreDepthLeavesAndLine) {
  const Choice choice = ParseSearchLine(Search({Midgame}));
  EXPECT_EQ(choice.depth, 4);  // the default level
  EXPECT_GT(choice.leaves, 0);
  ASSERT_FALSE(choice.line.empty());
  EXPECT_EQ(choice.line.front(), choice.move);
  // With 30 discs on the board, 64 - 30 = 34 squares are left to fill.
  EXPECT_LE(choice.line.size(), 34u);
}

TEST(SearchCommandTest, TheSameStateGivesTheSameChoice) {
  // Options may come before or after the position, and a value may follow a space or an equals
  // sign.
  EXPECT_EQ(Search({"--level", "3", Midgame}), Search({Midgame, "--level=3"}));
}

// Deep enough for the nodes below the root moves to split.
TEST(SearchCommandTest, EveryNumberOfThreadsGivesTheSameLine) {
  // The single-threaded output is the reference, down to the leaf count. The default number of
  // threads must match it too.
  const std::string sequential = Search({"--level", "9", "--threads", "1", Midgame});
  for (const char* threads : {"2", "4"}) EXPECT_EQ(Search({"--level", "9", "--threads", threads, Midgame}), sequential);
  EXPECT_EQ(Search({"--level", "9", Midgame}), sequential);
}

TEST(SearchCommandTest, LevelAndCoefficientsReachTheSearch) {
  EXPECT_EQ(ParseSearchLine(Search({"--level", "2", Midgame})).depth, 2);
  // When an option is repeated, the last value counts.
  EXPECT_EQ(ParseSearchLine(Search({"--level", "12", "--level", "1", Midgame})).depth, 1);
  // 58 discs: a search to the end at any level.
  const char* endgame = "-OOO-XOO-OOOXOOOOOOXOXOOOOXOOXOOOXOOOXOOOOXOOOOOO-XXXOOO--XXXOOO X";
  const Choice exact = ParseSearchLine(Search({"--level", "1", endgame}));
  // A search to the end reports 30000 as its depth, not the level that was asked for.
  EXPECT_EQ(exact.depth, 30000);
  EXPECT_GE(exact.score < 0 ? -exact.score : exact.score, 1000);  // a final score

  const Choice defaults = ParseSearchLine(Search({"--level", "1", Midgame}));
  // Giving the default coefficients explicitly must not change the score, while zeroing four of
  // them must.
  const Choice same = ParseSearchLine(Search({"--coefs", "2,5,7,4,3", "--level", "1", Midgame}));
  const Choice structureOnly = ParseSearchLine(Search({"--coefs=1,0,0,0,0", "--level=1", Midgame}));
  EXPECT_EQ(same.score, defaults.score);
  EXPECT_NE(structureOnly.score, defaults.score);
}

TEST(SearchCommandTest, ALoneMoveOrNoMoveIsPrintedAlone) {
  // Black can only play A1, taking B1 against C1. In the next position the white disc on A1 has
  // the edge behind it, so Black must pass, and in the last the board is full.
  EXPECT_EQ(Search({"-OX------------------------------------------------------------- X"}),
            "move=A1\n");
  EXPECT_EQ(Search({"OX-------------------------------------------------------------- X"}),
            "move=**\n");
  EXPECT_EQ(Search({"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO O"}),
            "move=**\n");
}

TEST(SearchCommandTest, TheOpeningMoveIsOneOfTheFourStartMoves) {
  const std::set<std::string> openings = {"move=D3\n", "move=E6\n", "move=C4\n", "move=F5\n"};
  // The choice may differ between runs, so each output only has to be one of Black's four legal
  // first moves, printed without a score.
  for (int run = 0; run < 4; ++run) {
    const std::string out = Search({Start});
    EXPECT_TRUE(openings.count(out)) << out;
  }
}

}  // namespace
}  // namespace virelle::test
