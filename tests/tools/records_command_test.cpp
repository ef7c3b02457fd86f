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
#include "tests/wthor_bytes.h"

namespace virelle::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder, removed afterwards, so that names such as "game.vir" can be used
// again from test to test without meeting older files.
class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "virelle-records-XXXXXX").string();
    // mkdtemp fills in the X in place; `pattern` holds the real name only once it has returned.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps every byte as given, which the database files need. The stream is a
    // temporary, so the file is closed by the end of the statement and complete before the tool
    // reads it. An existing file of that name is replaced.
    std::ofstream(PathOf(name), std::ios::binary) << text;
    // Returning the path lets a call stand directly in a list of arguments.
    return PathOf(name);
  }

  fs::path folder;
};

// The lines of `load` that describe the game: position and side, the number
// of records, the record; the players' line is left out.
std::string GameOf(const std::string& loadOutput) {
  // Import sets the players from its own options, so the "human" line may differ although the game
  // is the same.
  std::istringstream in(loadOutput);
  std::string game;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("human ", 0) != 0) game += line + "\n";
  return game;
}

std::vector<std::string> SavedGameFixtures() {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(VIRELLE_SAVED_GAMES_DIR)) files.push_back(entry.path().string());
  // A directory is listed in no particular order; sorting makes the runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(Records, SavedGamesGoOutAndComeBackAsTheSameGames) {
  const std::vector<std::string> fixtures = SavedGameFixtures();
  // With an empty folder the loop below would check nothing and the test would still pass.
  ASSERT_GE(fixtures.size(), 4u);
  for (const std::string& fixture : fixtures) {
    const ToolResult original = RunTool({"load", fixture});
    ASSERT_EQ(original.status, 0) << fixture << original.err;
    for (const char* format : {"moves", "ggf"}) {
      SCOPED_TRACE(fixture + " as " + format);
      const ToolResult exported = RunTool({"export", fixture, "--format", format});
      ASSERT_EQ(exported.status, 0) << exported.err;
      // The first newline is also the last character.
      EXPECT_EQ(exported.out.find('\n'), exported.out.size() - 1) << "one line";
      const std::string text = Write("game.txt", exported.out);
      const std::string saved = PathOf("game.vir");
      // The options are given explicitly because neither text format is relied on for them: the
      // line expected below, "human 2 mode 2 level 6", must come from here.
      const ToolResult imported = RunTool({"import", text, "--save", saved, "--computer", "black", "--level", "6"});
      ASSERT_EQ(imported.status, 0) << imported.err;
      EXPECT_EQ(imported.out, "");
      const ToolResult loaded = RunTool({"load", saved});
      ASSERT_EQ(loaded.status, 0) << loaded.err;
      // Move lists leave passes out, while the record of `load` shows them as "**". For the two to
      // match, import has to find the passes again by playing the moves through.
      EXPECT_EQ(GameOf(loaded.out), GameOf(original.out));
      EXPECT_NE(loaded.out.find("human 2 mode 2 level 6\n"), std::string::npos) << loaded.out;
      EXPECT_EQ(fs::file_size(saved), 1908u);
      // Without --save nothing is written: the game is shown as load shows it.
      const ToolResult shown = RunTool({"import", text, "--computer", "black", "--level", "6"});
      // Compares the whole text, the players' line included, since both commands were given the
      // same settings.
      EXPECT_EQ(shown.out, loaded.out);
    }
  }
}

// Games the saved-game fixtures lack: one that ends before the board is
// full, one from a set-up with White to move, one with passes inside.
TEST_F(Records, EarlyEndsSetUpsAndPassesGoOutAndComeBack) {
  // The wipe-out ends after nine moves with 13 black discs, yet its result is +64: the 51 empty
  // squares go to the winner. The set-up text gives the board, the side to move and, after ';',
  // the moves; White plays F4, so the last move, F3, is Black's.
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
    // A finished game can be saved with two closing passes; the GGF record must end at its last
    // real move instead.
    EXPECT_EQ(ggf.out.find("PA];)"), std::string::npos) << "no pass after the end: " << ggf.out;
    EXPECT_NE(ggf.out.find("]DT[20"), std::string::npos) << "the date of the save: " << ggf.out;
    // Export without --format writes a move list, so the pair covers both formats.
    for (const std::string& text : {ggf.out, RunTool({"export", saved}).out}) {
      const std::string back = PathOf("back.vir");
      ASSERT_EQ(RunTool({"import", Write("out.txt", text), "--save", back, "--computer", "none"}).status, 0);
      EXPECT_EQ(GameOf(RunTool({"load", back}).out), GameOf(original.out)) << text;
    }
  }
}

// A file as a game server writes them: records one a line, each after its
// game count; and one of SGF records. --list shows them, --game takes one.
TEST_F(Records, FilesOfSeveralGamesAreListedAndOneIsTaken) {
  // The records differ on purpose: the first has a date, a clock, notes on its moves and '*' for
  // Black's discs, the second stops after two moves, and the third breaks the rules at its second
  // move.
  const std::string served = Write(
      "served.ggf",
      "1 (;GM[Othello]PC[GGS/os]DT[2003.02.25_11:35:51.GMT]PB[alpha]PW[beta]TI[05:00//02:00]TY[8]RE[+64.000:r]"
      "BO[8 ---------------------------O*------*O--------------------------- *]B[e6//1.0]W[f4/-2.00/0.5]B[e3]"
      "W[f6]B[g5]W[d6]B[e7]W[f5]B[c5];)\n"
      "1 (;GM[Othello]PC[GGS/os]PB[gamma]PW[delta]TY[8]B[f5]W[d6];)\n"
      "1 (;GM[Othello]PB[eps]PW[zeta]B[f5]W[a1];)\n");
  // A record that cannot be played is listed as refused, with its line, and keeps its number; the
  // games around it stay usable.
  const ToolResult listed = RunTool({"import", served, "--list"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "game 1: alpha - beta, 9 moves, +64\n"
            "game 2: gamma - delta, 2 moves, not over\n"
            "game 3: refused (line 3): move 2: A1 is not a legal move for White\n");
  EXPECT_EQ(RunTool({"export", served, "--list"}).out, listed.out);
  // The first game goes out again with its date, clock and notes, ending at C5.
  const ToolResult first = RunTool({"export", served, "--game", "1", "--format", "ggf"});
  // The tool writes in its own form, not as a copy: squares in capitals, e6//1.0 as E6//1.00, the
  // result +64.000:r as +64.00, and its own name as the place. An empty evaluation stays empty
  // between the two slashes.
  EXPECT_EQ(first.out,
            "(;GM[Othello]PC[Virelle]PB[alpha]PW[beta]RE[+64.00]TY[8]BO[8 ---------------------------O*------*O"
            "--------------------------- *]DT[2003.02.25_11:35:51.GMT]TI[05:00//02:00]B[E6//1.00]W[F4/-2.00/0.50]B[E3]W[F6]B[G5]W[D6]B[E7]"
            "W[F5]B[C5];)\n");
  const std::string saved = PathOf("second.vir");
  // Game 2 can be taken although game 3 of the same file is refused.
  ASSERT_EQ(RunTool({"import", served, "--game", "2", "--save", saved}).status, 0);
  EXPECT_NE(RunTool({"load", saved}).out.find("record F5 D6\n"), std::string::npos);

  // SGF gives column then row, both as letters: "fe" is F5. Where the first game branches, the
  // first branch is followed, so B[ef] is played and B[cc] is not. The second game sets up A1
  // black and B1 white; White passes and Black's C1 takes B1, leaving White without a disc.
  const std::string sgf = Write("games.sgf", "(;GM[2]FF[4]SZ[8]PB[Ann]PW[Bob];B[fe];W[ff](;B[ef])(;B[cc]))\n"
                                             "(;GM[2]AB[aa]AW[ba]PL[W];W[];B[ca])\n");
  // The pass W[] is not counted, so the second game has one move.
  EXPECT_EQ(RunTool({"import", sgf, "--list"}).out,
            "game 1: Ann - Bob, 3 moves, not over\ngame 2: 1 move, +64\n");
  EXPECT_EQ(RunTool({"export", sgf, "--game", "1"}).out, "F5F6E6\n");
  // A saved game where a file of records is expected is one game.
  const std::string finished = std::string(VIRELLE_SAVED_GAMES_DIR) + "/finished.vir";
  EXPECT_EQ(RunTool({"export", finished, "--list"}).out, "game 1: 60 moves, +62\n");
  EXPECT_EQ(RunTool({"import", finished, "--list"}).out, "game 1: 60 moves, +62\n");

  // Each message is only the beginning of the expected error text, so the end of it can change
  // without touching the test.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } refusals[] = {
      {{"import", served, "--save", saved}, "import: " + served + ": holds 3 games; choose one with --game 1..3"},
      {{"import", served, "--game", "4"}, "import: " + served + ": holds 3 games, not 4"},
      {{"import", served, "--game", "3"}, "import: " + served + ": game 3 (line 3): move 2: A1 is not a legal move"},
      {{"export", sgf, "--game", "0"}, "export: --game"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    const ToolResult result = RunTool(c.arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("virelle-engine: " + c.message, 0), 0u) << result.err;
  }
}

// A year's database with the federation's name files beside it, written byte
// by byte: wthor lists it, import makes a saved game of one of its games.
TEST_F(Records, WthorDatabasesAreListedAndTheirGamesImported) {
  using virelle::testing::WthorDatabaseBytes;
  using virelle::testing::WthorNamesBytes;
  // As the listings below show, each entry starts with the numbers of the tournament, Black and
  // White, then Black's score. White's score is the rest of 64: 30 for Black in the second game is
  // shown as 30-34.
  const std::string database = Write(
      "WTH_2026.wtb", WthorDatabaseBytes({{1, 0, 2, 64, 64, "E6F4E3F6G5D6E7F5C5"}, {0, 3, 1, 30, 32, "F5D6C3"}}, 2026));
  // No name files are there yet, so the numbers themselves are shown after '#'.
  const ToolResult bare = RunTool({"wthor", database});
  EXPECT_EQ(bare.status, 0) << bare.err;
  EXPECT_EQ(bare.out, "game 1: #0 - #2, #1 2026, 64-0\ngame 2: #3 - #1, #0 2026, 30-34\n");
  // Names are found by their place in the list, counting from 0. Player 3 has none among the three
  // and stays "#3". One file name is in capitals and the other in small letters, and both must be
  // found.
  Write("WTHOR.JOU", WthorNamesBytes({"Alpha Ann", "Beta Bob", "M\xfcller Max"}, 20));
  Write("wthor.trn", WthorNamesBytes({"Open de Paris", "Coupe d'hiver"}, 26));
  const ToolResult named = RunTool({"wthor", database});
  // The name file holds the u with two dots as the single byte FC; the tool prints it in UTF-8 as
  // the two bytes C3 BC.
  EXPECT_EQ(named.out,
            "game 1: Alpha Ann - M\xc3\xbcller Max, Coupe d'hiver 2026, 64-0\n"
            "game 2: #3 - Beta Bob, Open de Paris 2026, 30-34\n");
  EXPECT_EQ(RunTool({"import", database, "--list"}).out, named.out);

  const std::string saved = PathOf("wipe-out.vir");
  const ToolResult imported = RunTool({"import", database, "--game", "1", "--save", saved});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The database holds nine moves. The two passes that close the game are added by import.
  EXPECT_NE(RunTool({"load", saved}).out.find("record E6 F4 E3 F6 G5 D6 E7 F5 C5 ** **\n"), std::string::npos);
  EXPECT_EQ(RunTool({"export", database, "--game", "1", "--format", "ggf"}).out,
            "(;GM[Othello]PC[Virelle]PB[Alpha Ann]PW[M\xc3\xbcller Max]RE[+64.00]TY[8]BO[8 -----------------------"
            "----O*------*O--------------------------- *]B[E6]W[F4]B[E3]W[F6]B[G5]W[D6]B[E7]W[F5]B[C5];)\n");

  std::string damaged = WthorDatabaseBytes({{0, 0, 1, 33, 33, "F5D6C3"}}, 2026);
  // The file's header takes 16 bytes and the game's fields before its moves take 8, so adding 2
  // reaches the third move. The sum, 26, is the offset that the refusal must name.
  damaged[16 + 8 + 2] = 99;
  const std::string bad = Write("bad.wtb", damaged);
  // 50 bytes reach past the header but end inside the only game.
  const std::string truncated = Write("short.wtb", damaged.substr(0, 50));
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  } refusals[] = {
      {{"wthor", truncated}, 1, "wthor: " + truncated + ": at offset 50: the file ends inside game 1 of the 1"},
      {{"import", bad, "--save", saved + ".no"}, 1, "import: " + bad + ": game 1 at offset 26: move 3: byte 99 is not a square"},
      {{"import", database, "--save", saved + ".no"}, 1, "import: " + database + ": holds 2 games; choose one with --game 1..2"},
      {{"import", database, "--game", "3"}, 1, "import: " + database + ": holds 2 games, not 3"},
      {{"wthor"}, 2, "wthor: missing FILE"},
      {{"wthor", PathOf("missing.wtb")}, 1, "wthor: " + PathOf("missing.wtb") + ": Aucun fichier ou dossier"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.message);
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("virelle-engine: " + c.message, 0), 0u) << result.err;
    // `saved` exists already from the import above, so the refused commands are given a name of
    // their own, whose absence shows that they wrote nothing.
    EXPECT_FALSE(fs::exists(saved + ".no"));
  }
}

TEST_F(Records, ExportWritesMoveListsAndGgfRecords) {
  const std::string finished = std::string(VIRELLE_SAVED_GAMES_DIR) + "/finished.vir";
  const ToolResult moves = RunTool({"export", finished});
  EXPECT_EQ(moves.out.substr(0, 12), "F5F6E6F4F3D3");
  EXPECT_EQ(moves.out.find("**"), std::string::npos);  // passes left out
  const ToolResult ggf = RunTool({"export", finished, "--format=ggf"});
  // These 75 characters end at the first square of the board. They show how a saved game's players
  // are named: the computer, here Black, with its level, and the person as "Humain".
  EXPECT_EQ(ggf.out.substr(0, 75),
            "(;GM[Othello]PC[Virelle]PB[Virelle niveau 2]PW[Humain]RE[+62.00]TY[8]BO[8 -");
  // Unlike the move list, GGF writes a pass inside the game, as PA.
  EXPECT_NE(ggf.out.find("B[H3]W[PA]B[A4]"), std::string::npos);
  EXPECT_EQ(ggf.out.substr(ggf.out.size() - 8), "B[E8];)\n");
  const ToolResult edited = RunTool({"export", std::string(VIRELLE_SAVED_GAMES_DIR) + "/edited.vir"});
  // A game that does not begin from the usual position carries its board and side to move before
  // the moves; otherwise they could not be replayed.
  EXPECT_EQ(edited.out, "X--------------------------OX------XO--------------------------O O;F4F3C5C6D6E6\n");
}

TEST_F(Records, RefusalsWriteNothingAndSayWhyOnOneLine) {
  const std::string saved = PathOf("out.vir");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Three legal moves come first, so the refusal must give the number and the colour of the
  // fourth.
  const std::string illegal = Write("illegal.txt", "F5 D6 C3 A1");
  // The text breaks off within a move, before the closing bracket.
  const std::string truncated = Write("truncated.ggf", "(;GM[Othello]PB[x]B[F5]W[F");
  const std::string notAGame = Write("short.vir", "not a saved game");
  // Two cases join a wrong option with a file that is itself bad, and expect status 2 and the
  // message about the option: the command line is judged before the file's content.
  const Case cases[] = {
      {{"import", illegal, "--save", saved}, 1, "import: " + illegal + ": move 4: A1 is not a legal move for White"},
      {{"import", truncated, "--save", saved}, 1, "import: " + truncated + ": the record ends inside W[...]"},
      {{"import", PathOf("missing.txt"), "--save", saved}, 1, "import: " + PathOf("missing.txt") + ": Aucun fichier ou dossier"},
      {{"import", illegal, "--computer", "red"}, 2, "import: --computer takes black, white or none"},
      {{"import"}, 2, "import: missing FILE"},
      {{"export", notAGame}, 1, "export: " + notAGame + ": not a Virelle saved game"},
      {{"export", notAGame, "--format", "pgn"}, 2, "export: --format takes moves or ggf"},
  };
  for (const Case& c : cases) {
    // Only for the failure message: it shows which command line went wrong.
    std::string command;
    for (const std::string& argument : c.arguments) command += argument + " ";
    SCOPED_TRACE(command);
    const ToolResult result = RunTool(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("virelle-engine: " + c.message, 0), 0u) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    // No case here succeeds, so one name serves them all and must never appear.
    EXPECT_FALSE(fs::exists(saved));
  }
}

}  // namespace
}  // namespace virelle::test
