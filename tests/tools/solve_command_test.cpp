// virelle-engine solve: one position, its options, OBF files in and results
// out, malformed lines refused with their number.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

namespace fs = std::filesystem;

// 15 empty squares, White to move with nine moves; G8 wins by 12 discs by
// either rule (the levels' exact endgame scores it 1012).
const std::string Endgame = "-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O";
// The 64 square characters without the space and the side, so that a test can append its own side
// and known values. With " X" the same squares become a position with Black to move.
const std::string EndgameSquares = Endgame.substr(0, 64);

// The words of one output line: key=value, a value running on over the
// words that hold no '='.
std::map<std::string, std::string> Keys(const std::string& line, std::vector<std::string>* order = nullptr) {
  // A word with '=' starts a new key, and a word without one is appended to the value of the
  // latest key after one space. So "score=+12 line=G8 A3" gives score "+12" and line "G8 A3". A
  // key met twice keeps its last value but is listed twice in the order.
  std::map<std::string, std::string> keys;
  std::istringstream words(line);
  std::string key;
  for (std::string word; words >> word;) {
    // Only the first '=' splits the word; a later one stays in the value.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) {
      keys[key] += " " + word;
      continue;
    }
    key = word.substr(0, equals);
    keys[key] = word.substr(equals + 1);
    // The map sorts its keys, so the order they were printed in survives only in this vector.
    if (order) order->push_back(key);
  }
  return keys;
}

// The newline at the end of the output adds no empty last line, while a blank line in the middle
// is kept and counted.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The arguments come by value because the subcommand's name is put in front of them, where the
// tool expects it.
ToolResult Solve(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "solve");
  return RunTool(arguments);
}

TEST(SolveCommandTest, PrintsTheMoveScoreLineAndFigures) {
  const ToolResult result = Solve({"--threads", "2", Endgame});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Keys reads across newlines as if they were spaces, so one single line has to be established
  // first.
  ASSERT_EQ(Lines(result.out).size(), 1u);
  std::vector<std::string> order;
  auto keys = Keys(result.out, &order);
  EXPECT_EQ(order, (std::vector<std::string>{"move", "score", "line", "nodes", "seconds", "nps"}));
  EXPECT_EQ(keys["move"], "G8");
  EXPECT_EQ(keys["score"], "+12");
  // rfind with position 0 asks whether the value starts with "G8 ". The space after the square
  // requires at least one more move in the line.
  EXPECT_EQ(keys["line"].rfind("G8 ", 0), 0u) << keys["line"];
  // The lookup of a key that was not printed gives an empty string, on which stoll throws, so a
  // missing figure fails the test as well.
  EXPECT_GT(std::stoll(keys["nodes"]), 0);
}

// The options are given in both spellings, "--rule world" and "--rule=game", and both before and
// after the position. The score has to be a number without --wld and a word with it.
TEST(SolveCommandTest, TheOptionsReachTheSolver) {
  struct Case {
    std::vector<std::string> arguments;
    std::string score;
  } cases[] = {
      {{Endgame}, "+12"},
      {{"--rule", "world", "--table", "1", Endgame}, "+12"},
      {{"--rule=game", Endgame}, "+12"},
      {{"--wld", Endgame}, "win"},
      {{"--threads", "1", "--wld", "--rule", "game", Endgame}, "win"},
      // Black to move there.
      {{EndgameSquares + " X", "--threads=3"}, "+6"},
  };
  // The assertion on the status ends the whole test at the first run that fails, since its output
  // would have no score to compare.
  for (const Case& c : cases) {
    const ToolResult result = Solve(c.arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Keys(result.out)["score"], c.score) << result.out;
  }
}

TEST(SolveCommandTest, AllGivesEveryLegalMoveBestFirst) {
  // The empty mode stands for the exact scores. It is not passed on, as an empty argument would
  // still count as an argument.
  for (const std::string mode : {"", "--wld"}) {
    std::vector<std::string> arguments = {"--all", Endgame};
    if (!mode.empty()) arguments.push_back(mode);
    const ToolResult result = Solve(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    auto keys = Keys(result.out);
    // The values are words such as "G8:+12" without '=', so Keys has gathered them into one string
    // that is split again here.
    std::istringstream values(keys["values"]);
    std::vector<std::string> moves;
    for (std::string value; values >> value;) moves.push_back(value);
    ASSERT_EQ(moves.size(), 9u) << keys["values"];
    // A value is two characters of square, a colon and the score, so substr(3) turns "G8:+12" into
    // "+12". The first move listed must carry the score of the position.
    EXPECT_EQ(moves.front().substr(3), keys["score"]);
    // G8 is looked for anywhere in the list, because moves of equal value may stand before it,
    // above all where the values are only win, draw or loss.
    EXPECT_NE(std::find(moves.begin(), moves.end(), "G8:" + keys["score"]), moves.end());
    std::vector<std::string> squares;
    for (const std::string& move : moves) squares.push_back(move.substr(0, 2));
    // Sorting the squares checks which moves are listed apart from the order they are listed in.
    std::sort(squares.begin(), squares.end());
    EXPECT_EQ(squares, (std::vector<std::string>{"A3", "B7", "B8", "E1", "E8", "F2", "G2", "G8", "H3"}));
    // Only the exact scores are numbers; stoi reads the plus sign but would throw on "win". Equal
    // neighbours are allowed.
    if (mode.empty()) {
      for (std::size_t k = 1; k < moves.size(); ++k) {
        EXPECT_GE(std::stoi(moves[k - 1].substr(3)), std::stoi(moves[k].substr(3))) << keys["values"];
      }
    }
  }
}

// Gives each test a folder of its own under the temporary directory, removed with all its files
// afterwards.
class SolveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X with the name it chose, so the string has to be writable, and
    // the folder is taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "virelle-solve-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the "\r\n" of a test file as written. The stream is a temporary that is
    // closed at the end of the statement, so the file is complete before its path goes to the
    // tool.
    std::ofstream((folder / name).string(), std::ios::binary) << text;
    return (folder / name).string();
  }
  fs::path folder;
};

// The same squares serve three times: known values that hold, a known value that does not, and no
// known value. The comment and the blank line get no problem number, so the first problem is still
// 1.
TEST_F(SolveFiles, EachProblemIsSolvedAndCheckedWithASummary) {
  const std::string file = Write("three.obf",
                                 "% three problems\n"
                                 "\n" +
                                     EndgameSquares + " O; G8:+12; H3:+8;\n" +  // right
                                     EndgameSquares + " O; G8:+10;\n" +         // wrong
                                     EndgameSquares + " X;\r\n");               // nothing known
  const ToolResult result = Solve({"--threads", "2", file});
  EXPECT_EQ(result.status, 1) << "a value that differs fails the run";
  const std::vector<std::string> lines = Lines(result.out);
  ASSERT_EQ(lines.size(), 4u) << result.out;
  // Each row holds the problem's number, the score found, the best known value and the verdict.
  // For the first problem, G8:+12 and H3:+8 give +12 as the known value.
  const std::string expected[][4] = {{"1", "+12", "+12", "yes"}, {"2", "+12", "+10", "no"}, {"3", "+6", "none", "unchecked"}};
  for (int k = 0; k < 3; ++k) {
    auto keys = Keys(lines[k]);
    EXPECT_EQ(keys["problem"], expected[k][0]);
    EXPECT_EQ(keys["empties"], "15");
    EXPECT_EQ(keys["score"], expected[k][1]) << lines[k];
    EXPECT_EQ(keys["known"], expected[k][2]) << lines[k];
    EXPECT_EQ(keys["match"], expected[k][3]) << lines[k];
  }
  // The summary is the line after the problems, and its counts split the three problems into one
  // of each verdict.
  auto summary = Keys(lines[3]);
  EXPECT_EQ(summary["problems"], "3");
  EXPECT_EQ(summary["matched"], "1");
  EXPECT_EQ(summary["differ"], "1");
  EXPECT_EQ(summary["unchecked"], "1");

  // Every move's value checked with --all: H3 is worth +8.
  const std::string right = Write("right.obf", EndgameSquares + " O; G8:+12; H3:+8;\n");
  EXPECT_EQ(Solve({"--all", right}).status, 0);
  // G8 has its right value here, so the refusal can only come from H3, which is worth +8 and not
  // +6.
  const std::string wrongSecond = Write("wrong.obf", EndgameSquares + " O; G8:+12; H3:+6;\n");
  const ToolResult all = Solve({"--all", wrongSecond});
  EXPECT_EQ(all.status, 1);
  EXPECT_EQ(Keys(all.out)["match"], "no") << all.out;
  // By the game's rule the known values are not the rule's: left unchecked.
  EXPECT_EQ(Keys(Solve({"--rule", "game", wrongSecond}).out)["match"], "unchecked");
  // In the win/draw/loss mode only the signs are compared.
  EXPECT_EQ(Solve({"--wld", Write("sign.obf", EndgameSquares + " O; G8:+2;\n")}).status, 0);
}

TEST_F(SolveFiles, MalformedLinesAreRefusedWithTheirNumber) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"% fine\n" + Endgame.substr(0, 64) + " O;\n" + EndgameSquares.substr(1) + " O;\n",
       "line 3: 63 square characters before the side to move, not 64"},
      {EndgameSquares + " O; Z9:+2;\n", "line 1: 'Z9' is not a square"},
      {EndgameSquares + " O; A1:+2;\n", "line 1: A1 is not a legal move of the side to move"},
      {"\n\n" + EndgameSquares + " O\n", "line 3: no ';' after the side to move"},
      {"% only a comment\n", "no problem line"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The counter gives each case a separate file, bad1.obf onwards, and the expected message
    // repeats its full path.
    const std::string file = Write("bad" + std::to_string(++n) + ".obf", c.text);
    const ToolResult result = Solve({file});
    EXPECT_EQ(result.status, 2);
    // The first file has a good problem before the bad line, yet nothing is printed for it: one
    // malformed line refuses the file as a whole.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "virelle-engine: solve: " + file + ": " + c.message + "\n");
  }
  const ToolResult missing = Solve({(folder / "none.obf").string()});
  EXPECT_EQ(missing.status, 2);
  // Only the file's name is required in this message, not its exact wording.
  EXPECT_NE(missing.err.find("none.obf"), std::string::npos);
}

// The suite that the benchmark times matches what it says, on the problems
// quick enough for a test.
TEST_F(SolveFiles, TheShippedSuitesSmallestProblemsMatch) {
  std::ifstream in(std::string(VIRELLE_SOURCE_DIR) + "/bench/endgame.obf");
  ASSERT_TRUE(in);
  std::string small;
  int problems = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '%') continue;
    // Only the 64 squares are searched, since a minus sign in the known values would count as an
    // empty square. The line must therefore begin with its squares; up to 18 empties are accepted.
    if (std::count(line.begin(), line.begin() + 64, '-') > 18) continue;
    small += line + "\n";
    ++problems;
  }
  // Without a minimum the test could pass on a suite from which hardly any problem was chosen.
  ASSERT_GE(problems, 3);
  const ToolResult result = Solve({"--threads", "2", Write("small.obf", small)});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
  auto summary = Keys(Lines(result.out).back());
  // The count of matches must equal the problems written, so one left unchecked for want of a
  // known value fails here too.
  EXPECT_EQ(summary["matched"], std::to_string(problems));
}

}  // namespace
}  // namespace virelle::test
