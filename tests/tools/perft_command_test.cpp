#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

constexpr const char* Start = "---------------------------OX------XO--------------------------- X";

std::string Perft(int depth, const std::string& position = "") {
  std::vector<std::string> arguments = {"perft", std::to_string(depth)};
  if (!position.empty()) arguments.push_back(position);
  const ToolResult result = RunTool(arguments);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  return result.out;
}

TEST(PerftCommandTest, CountsThePublishedLinesFromTheStart) {
  const std::vector<std::uint64_t> counts = {1, 4, 12, 56, 244, 1396, 8200, 55092, 390216};
  for (std::size_t depth = 0; depth < counts.size(); ++depth) {
    EXPECT_EQ(Perft(static_cast<int>(depth)), std::to_string(counts[depth]) + "\n")
        << "depth " << depth;
  }
  EXPECT_EQ(Perft(3, Start), "56\n");
}

TEST(PerftCommandTest, AcceptsEveryFormOfThePosition) {
  const std::string variants[] = {
      "...........................OX......XO........................... X",
      "---------------------------O*------*O--------------------------- *",
      "---------------------------OX------XO---------------------------\tX",
      "---------------------------OX------XO---------------------------  \t X ; a comment",
      "---------------------------OX------XO--------------------------- Xtrailing",
  };
  for (const std::string& position : variants) EXPECT_EQ(Perft(4, position), "244\n") << position;
}

// Counts from positions with forced passes and finished games, worked out
// independently of the engine.
TEST(PerftCommandTest, APassIsAPlyAndAFinishedGameIsOneLeaf) {
  struct Case {
    const char* position;
    std::vector<std::uint64_t> counts;  // depth 0, 1, ...
  };
  const Case cases[] = {
      // White must pass at once.
      {"---XXX-OOO-OXOOOOOOOOOXXOOOOOOXXOOOOOOOX--OXOXXX-OOOOXXX-XXXXXXX O", {1, 1, 7, 15, 91}},
      // Passes a few plies down.
      {"-OOOO-OOXX-OOOXO-XXOXXXO--XXXXXO---XXOX---XXXOX--XXXXOX-----XOX- X",
       {1, 2, 31, 107, 1427, 7073}},
      // Some lines end the game before the depth.
      {"--XXXXXXXX-OXXX-XXXXXOOOXXXXXOOOXXXXOXOOXXXOOOXOXXXXXOOX-OO-XOX- O",
       {1, 7, 22, 91, 238, 548, 844}},
      // Neither side can move, with empty squares left.
      {"XXXXXXXX-------------------------------------------------------- O", {1, 1, 1, 1}},
      // A full board.
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO X", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    for (std::size_t depth = 0; depth < c.counts.size(); ++depth) {
      EXPECT_EQ(Perft(static_cast<int>(depth), c.position), std::to_string(c.counts[depth]) + "\n")
          << c.position << " depth " << depth;
    }
  }
}

// The deepest count allowed runs where lines end soon; one more is refused.
TEST(PerftCommandTest, DepthsGoUpToSixty) {
  const std::string nearlyFull =
      "--XXXXXXXX-OXXX-XXXXXOOOXXXXXOOOXXXXOXOOXXXOOOXOXXXXXOOX-OO-XOX- O";
  EXPECT_EQ(Perft(60, nearlyFull), Perft(20, nearlyFull));
  const ToolResult result = RunTool({"perft", "61", nearlyFull});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "virelle-engine: perft: DEPTH '61' is out of range 0..60\n");
}

}  // namespace
}  // namespace virelle::test
