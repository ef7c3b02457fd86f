#include <regex>
#include <set>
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

struct Choice {
  std::string move;
  long score = 0;
  long depth = 0;
  long leaves = 0;
  std::vector<std::string> line;
};

// Reads "move=.. score=.. depth=.. leaves=.. line=.." or fails the test.
Choice ParseSearchLine(const std::string& out) {
  static const std::regex form(
      R"(move=([A-H][1-8]) score=(-?[0-9]+) depth=([0-9]+) leaves=([0-9]+) )"
      R"(line=((?:[A-H][1-8]|\*\*)(?: (?:[A-H][1-8]|\*\*))*)\n)");
  std::smatch match;
  Choice choice;
  if (!std::regex_match(out, match, form)) {
    ADD_FAILURE() << "unexpected output: " << out;
    return choice;
  }
  choice.move = match[1];
  choice.score = std::stol(match[2]);
  choice.depth = std::stol(match[3]);
  choice.leaves = std::stol(match[4]);
  const std::string line = match[5];
  for (std::size_t i = 0; i < line.size(); i += 3) choice.line.push_back(line.substr(i, 2));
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
  EXPECT_LE(choice.line.size(), 34u);
}

TEST(SearchCommandTest, TheSameStateGivesTheSameChoice) {
  EXPECT_EQ(Search({"--level", "3", Midgame}), Search({Midgame, "--level=3"}));
}

TEST(SearchCommandTest, LevelAndCoefficientsReachTheSearch) {
  EXPECT_EQ(ParseSearchLine(Search({"--level", "2", Midgame})).depth, 2);
  EXPECT_EQ(ParseSearchLine(Search({"--level", "12", "--level", "1", Midgame})).depth, 1);
  // 58 discs: a search to the end at any level.
  const char* endgame = "-OOO-XOO-OOOXOOOOOOXOXOOOOXOOXOOOXOOOXOOOOXOOOOOO-XXXOOO--XXXOOO X";
  const Choice exact = ParseSearchLine(Search({"--level", "1", endgame}));
  EXPECT_EQ(exact.depth, 30000);
  EXPECT_GE(exact.score < 0 ? -exact.score : exact.score, 1000);  // a final score

  const Choice defaults = ParseSearchLine(Search({"--level", "1", Midgame}));
  const Choice same = ParseSearchLine(Search({"--coefs", "2,5,7,4,3", "--level", "1", Midgame}));
  const Choice structureOnly = ParseSearchLine(Search({"--coefs=1,0,0,0,0", "--level=1", Midgame}));
  EXPECT_EQ(same.score, defaults.score);
  EXPECT_NE(structureOnly.score, defaults.score);
}

TEST(SearchCommandTest, ALoneMoveOrNoMoveIsPrintedAlone) {
  EXPECT_EQ(Search({"-OX------------------------------------------------------------- X"}),
            "move=A1\n");
  EXPECT_EQ(Search({"OX-------------------------------------------------------------- X"}),
            "move=**\n");
  EXPECT_EQ(Search({"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO O"}),
            "move=**\n");
}

TEST(SearchCommandTest, TheOpeningMoveIsOneOfTheFourStartMoves) {
  const std::set<std::string> openings = {"move=D3\n", "move=E6\n", "move=C4\n", "move=F5\n"};
  for (int run = 0; run < 4; ++run) {
    const std::string out = Search({Start});
    EXPECT_TRUE(openings.count(out)) << out;
  }
}

}  // namespace
}  // namespace virelle::test
