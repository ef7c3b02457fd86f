// `analyse`: the review of saved games of known values, line by line, and
// the files it refuses, as `load` refuses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own, so runs side by side cannot overwrite each
// other's files.
class Analyse : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable string, and
    // the folder is taken from that string only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "virelle-analyse-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  // A saved game of two players from a position line and its moves.
  std::string Saved(const std::string& name, const std::string& game) {
    const std::string text = PathOf(name + ".txt"), saved = PathOf(name + ".vir");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // tool opens it.
    std::ofstream(text) << game << "\n";
    const ToolResult result = RunTool({"import", text, "--save", saved, "--computer", "none"});
    // An ASSERT cannot be used in a function that returns a value, so a failed import is recorded
    // here and the path is returned all the same.
    EXPECT_EQ(result.status, 0) << result.err;
    return saved;
  }

  fs::path folder;
};

// White to move with 15 empty squares: G8 wins by 12, B7 loses by 22.
const std::string Endgame = "-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O; B7 F2 E1 A3";
// Black's F1 and F8 around White's pass: over with 58 empty squares, 6 to 0.
const std::string EarlyEnd = "------OX------------------------------------------------------OX X; F1 F8";

TEST_F(Analyse, KnownGamesAreReviewedLineByLine) {
  const std::string endgame = Saved("endgame", Endgame), early = Saved("early", EarlyEnd);
  // Values are seen from the side to move, and loss is best_value less value: 12 - (-22) = 34 at
  // ply 1. What White keeps there, -22, is Black's best at ply 2, +22. Mistakes are grouped by
  // side, Black first, with the larger loss leading. Passes count as plies, so the early end has
  // five, and with no loss it lists no mistakes. Its six discs are worth +6 by the game's rule and
  // 6 + 58 = +64 by the world's.
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{"analyse", endgame},
       "ply=1 side=white played=B7 value=-22 best=G8 best_value=+12 loss=34 exact=yes\n"
       "ply=2 side=black played=F2 value=+8 best=E1 best_value=+22 loss=14 exact=yes\n"
       "ply=3 side=white played=E1 value=-16 best=H3 best_value=-8 loss=8 exact=yes\n"
       "ply=4 side=black played=A3 value=+10 best=F1 best_value=+16 loss=6 exact=yes\n"
       "mistake=1 side=black ply=2 played=F2 best=E1 loss=14 exact=yes\n"
       "mistake=2 side=black ply=4 played=A3 best=F1 loss=6 exact=yes\n"
       "mistake=1 side=white ply=1 played=B7 best=G8 loss=34 exact=yes\n"
       "mistake=2 side=white ply=3 played=E1 best=H3 loss=8 exact=yes\n"},
      // The empty squares count for nobody by the game's rule, for the
      // winner by the world's; a search that sees the end is still not the
      // solver's.
      {{"analyse", early, "--threads", "1"},
       "ply=1 side=black played=F1 value=+6 best=F1 best_value=+6 loss=0 exact=no\n"
       "ply=2 side=white played=pass value=-6 best=pass best_value=-6 loss=0 exact=yes\n"
       "ply=3 side=black played=F8 value=+6 best=F8 best_value=+6 loss=0 exact=yes\n"
       "ply=4 side=white played=pass value=-6 best=pass best_value=-6 loss=0 exact=yes\n"
       "ply=5 side=black played=pass value=+6 best=pass best_value=+6 loss=0 exact=yes\n"},
      {{"analyse", "--rule=world", early},
       "ply=1 side=black played=F1 value=+6 best=F1 best_value=+6 loss=0 exact=no\n"
       "ply=2 side=white played=pass value=-64 best=pass best_value=-64 loss=0 exact=yes\n"
       "ply=3 side=black played=F8 value=+64 best=F8 best_value=+64 loss=0 exact=yes\n"
       "ply=4 side=white played=pass value=-64 best=pass best_value=-64 loss=0 exact=yes\n"
       "ply=5 side=black played=pass value=+64 best=pass best_value=+64 loss=0 exact=yes\n"},
  };
  for (const auto& c : cases) {
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    // The whole output is compared, so an extra or missing line fails as well.
    EXPECT_EQ(result.out, c.out) << c.arguments.back();
  }
}

// Runs both commands on the same file and expects the same reason from each, with only the
// command's name changed.
TEST_F(Analyse, WhatLoadRefusesIsRefusedTheSame) {
  const std::string text = PathOf("notes.txt"), zeros = PathOf("zeros.vir"), missing = PathOf("missing.vir");
  std::ofstream(text) << "not a game\n";
  std::ofstream(zeros) << std::string(1908, '\0');
  for (const std::string& file : {text, zeros, missing}) {
    const ToolResult load = RunTool({"load", file}), analyse = RunTool({"analyse", file});
    EXPECT_EQ(analyse.status, 1) << file;
    EXPECT_EQ(analyse.out, "");
    // The prefix is 22 characters long and is cut off below. This check must come first and end
    // the test on failure, because substr throws when the text is shorter than the cut.
    ASSERT_EQ(load.err.rfind("virelle-engine: load: ", 0), 0u) << load.err;
    EXPECT_EQ(analyse.err, "virelle-engine: analyse: " + load.err.substr(22)) << file;
  }
  // Wrong arguments exit with 2, where a refused file exits with 1. The file named here is no
  // game, yet the message is about the arguments, so they must be judged before its contents are.
  const struct {
    std::vector<std::string> arguments;
    const char* err;
  } wrong[] = {
      {{"analyse"}, "virelle-engine: analyse: missing FILE\n"},
      {{"analyse", text, "--rule", "tournament"}, "virelle-engine: analyse: --rule takes game or world, not 'tournament'\n"},
      {{"analyse", text, text}, "virelle-engine: analyse: more than one FILE\n"},
  };
  for (const auto& c : wrong) {
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace virelle::test
