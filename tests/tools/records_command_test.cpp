// export and import through the built tool: saved games go out as move lists
// and GGF records and come back as the same games, as the game loads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

namespace fs = std::filesystem;

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "virelle-records-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(PathOf(name), std::ios::binary) << text;
    return PathOf(name);
  }

  fs::path folder;
};

// The lines of `load` that describe the game: position and side, the number
// of records, the record; the players' line is left out.
std::string GameOf(const std::string& loadOutput) {
  std::istringstream in(loadOutput);
  std::string game;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("human ", 0) != 0) game += line + "\n";
  return game;
}

std::vector<std::string> SavedGameFixtures() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(VIRELLE_SAVED_GAMES_DIR)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(Records, SavedGamesGoOutAndComeBackAsTheSameGames) {
  const std::vector<std::string> fixtures = SavedGameFixtures();
  ASSERT_GE(fixtures.size(), 4u);
  for (const std::string& fixture : fixtures) {
    const ToolResult original = RunTool({"load", fixture});
    ASSERT_EQ(original.status, 0) << fixture << original.err;
    for (const char* format : {"moves", "ggf"}) {
      SCOPED_TRACE(fixture + " as " + format);
      const ToolResult exported = RunTool({"export", fixture, "--format", format});
      ASSERT_EQ(exported.status, 0) << exported.err;
      EXPECT_EQ(exported.out.find('\n'), exported.out.size() - 1) << "one line";
      const std::string text = Write("game.txt", exported.out);
      const std::string saved = PathOf("game.vir");
      const ToolResult imported = RunTool({"import", text, "--save", saved, "--computer", "black", "--level", "6"});
      ASSERT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(imported.out, "");
      const ToolResult loaded = RunTool({"load", saved});
      ASSERT_EQ(loaded.status, 0) << loaded.err;
      EXPECT_EQ(GameOf(loaded.out), GameOf(original.out));
      EXPECT_NE(loaded.out.find("human 2 mode 2 level 6\n"), std::string::npos) << loaded.out;
      EXPECT_EQ(fs::file_size(saved), 1908u);
      // Without --save nothing is written: the game is shown as load shows it.
      const ToolResult shown = RunTool({"import", text, "--computer", "black", "--level", "6"});
      EXPECT_EQ(shown.out, loaded.out);
    }
  }
}

// Games the saved-game fixtures lack: one that ends before the board is
// full, one from a set-up with White to move, one with passes inside.
TEST_F(Records, EarlyEndsSetUpsAndPassesGoOutAndComeBack) {
  const struct {
    const char* name;
    std::string text;
    std::string ggfEnd;  // how the GGF record ends
  } cases[] = {
      {"wipe-out", "E6F4E3F6G5D6E7F5C5", "RE[+64.00]"},
      {"set-up, White to move", "X--------------------------OX------XO--------------------------O O;F4F3", "B[F3];)"},
      {"passes inside, full board", "F5F6E6F4F3D3E3C5C6D6C3C2C4D2E2E1F1B7C7G2D1B2C1B8F2B1A1A2A3B6B3G1G3H2H4G4H5G5"
                                    "H6G6H7G7H1B4H3A4B5A5D7E7A8A7H8G8A6C8D8F8F7E8", "B[E8];)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string saved = PathOf("game.vir");
    ASSERT_EQ(RunTool({"import", Write("in.txt", c.text), "--save", saved, "--computer", "none"}).status, 0);
    const ToolResult original = RunTool({"load", saved});
    const ToolResult ggf = RunTool({"export", saved, "--format", "ggf"});
    ASSERT_EQ(ggf.status, 0) << ggf.err;
    EXPECT_NE(ggf.out.find(c.ggfEnd), std::string::npos) << ggf.out;
    EXPECT_EQ(ggf.out.find("PA];)"), std::string::npos) << "no pass after the end: " << ggf.out;
    EXPECT_NE(ggf.out.find("]DT[20"), std::string::npos) << "the date of the save: " << ggf.out;
    for (const std::string& text : {ggf.out, RunTool({"export", saved}).out}) {
      const std::string back = PathOf("back.vir");
      ASSERT_EQ(RunTool({"import", Write("out.txt", text), "--save", back, "--computer", "none"}).status, 0);
      EXPECT_EQ(GameOf(RunTool({"load", back}).out), GameOf(original.out)) << text;
    }
  }
}

TEST_F(Records, ExportWritesMoveListsAndGgfRecords) {
  const std::string finished = std::string(VIRELLE_SAVED_GAMES_DIR) + "/finished.vir";
  const ToolResult moves = RunTool({"export", finished});
  EXPECT_EQ(moves.out.substr(0, 12), "F5F6E6F4F3D3");
  EXPECT_EQ(moves.out.find("**"), std::string::npos);  // passes left out
  const ToolResult ggf = RunTool({"export", finished, "--format=ggf"});
  EXPECT_EQ(ggf.out.substr(0, 75),
            "(;GM[Othello]PC[Virelle]PB[Virelle niveau 2]PW[Humain]RE[+62.00]TY[8]BO[8 -");
  EXPECT_NE(ggf.out.find("B[H3]W[PA]B[A4]"), std::string::npos);
  EXPECT_EQ(ggf.out.substr(ggf.out.size() - 8), "B[E8];)\n");
  const ToolResult edited = RunTool({"export", std::string(VIRELLE_SAVED_GAMES_DIR) + "/edited.vir"});
  EXPECT_EQ(edited.out, "X--------------------------OX------XO--------------------------O O;F4F3C5C6D6E6\n");
}

TEST_F(Records, RefusalsWriteNothingAndSayWhyOnOneLine) {
  const std::string saved = PathOf("out.vir");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const std::string illegal = Write("illegal.txt", "F5 D6 C3 A1");
  const std::string truncated = Write("truncated.ggf", "(;GM[Othello]PB[x]B[F5]W[F");
  const std::string notAGame = Write("short.vir", "not a saved game");
  const Case cases[] = {
      {{"import", illegal, "--save", saved}, 1, "import: " + illegal + ": move 4: A1 is not a legal move for White"},
      {{"import", truncated, "--save", saved}, 1, "import: " + truncated + ": the record ends inside W[...]"},
      {{"import", PathOf("missing.txt"), "--save", saved}, 1, "import: " + PathOf("missing.txt") + ": No such file"},
      {{"import", illegal, "--computer", "red"}, 2, "import: --computer takes black, white or none"},
      {{"import"}, 2, "import: missing FILE"},
      {{"export", notAGame}, 1, "export: " + notAGame + ": not a Virelle saved game"},
      {{"export", notAGame, "--format", "pgn"}, 2, "export: --format takes moves or ggf"},
  };
  for (const Case& c : cases) {
    std::string command;
    for (const std::string& argument : c.arguments) command += argument + " ";
    SCOPED_TRACE(command);
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("virelle-engine: " + c.message, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_FALSE(fs::exists(saved));
  }
}

}  // namespace
}  // namespace virelle::test
