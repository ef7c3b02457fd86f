/*
 * Drives the tool's `play` and `load` commands through RunTool and judges them by exit status,
 * printed text and the files they leave. CheckPlayOutput and CheckLoadOutput parse the two output
 * formats into PlayedGame and Loaded, reporting format errors on the way, so a test can set the
 * record a game printed against the record read back from its file. The PlayLoad fixture gives
 * each test a temporary folder of its own; the PlayPonder tests save nothing and do without it.
 * Status 1 is expected for a file that cannot be used, status 2 for a command line that makes no
 * sense.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/run_tool.h"

namespace virelle::test {
namespace {

namespace fs = std::filesystem;

// A newline at the very end adds no empty line, but blank lines inside the text are kept:
// "a\n\nb\n" gives three lines. The callers' counts of lines depend on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Any run of blanks separates words, so the checks do not see the exact spacing. An empty line
// gives no words, and the callers' at(0) then throws, which fails the test.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "**" is how a record writes a pass. Squares are upper case only: "F5" passes, "f5" and "I1" do
// not.
bool IsSquareName(const std::string& word) {
  return word == "**" ||
         (word.size() == 2 && word[0] >= 'A' && word[0] <= 'H' && word[1] >= '1' && word[1] <= '8');
}

class PlayLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "virelle-play-XXXXXX").string();
    // mkdtemp writes the unique name over the six X in place, so it needs a buffer it may change,
    // and the folder's name can be taken only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  // Links are removed as links; what they lead to is left alone.
  void TearDown() override { fs::remove_all(folder); }
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  fs::path folder;
};

// The lines of a finished `play`: computer turns, then the record and the result.
struct PlayedGame {
  std::vector<std::string> record;  // record[k - 1] is record k
  // Both counts stay at -1 until the result line has been read, so a line that did not parse
  // cannot pass for a score of 0.
  int black = -1;
  int white = -1;
};

// Works from the end of the output: the last line is the result, the one before it the record, and
// everything earlier a computer turn. A function that returns a value cannot use ASSERT, so the
// checks go on after a failure, and the early returns keep the indexing in bounds. The caller may
// then get a game that is only partly filled.
PlayedGame CheckPlayOutput(const ToolResult& result) {
  PlayedGame game;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = Lines(result.out);
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() < 2) return game;
  const std::vector<std::string> record = Words(lines[lines.size() - 2]);
  EXPECT_EQ(record.at(0), "record");
  game.record.assign(record.begin() + 1, record.end());
  for (const std::string& square : game.record) EXPECT_TRUE(IsSquareName(square)) << square;
  EXPECT_EQ(std::sscanf(lines.back().c_str(), "result black=%d white=%d", &game.black, &game.white), 2)
      << lines.back();
  // Fewer than 64 is allowed, since a game can end with squares still empty.
  EXPECT_LE(game.black + game.white, 64);

  int lastRecord = 0;
  // Stops short of the last two lines, which were read above.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    EXPECT_GE(words.size(), 6u) << lines[i];
    if (words.size() < 6) return game;
    const int number = std::stoi(words[0]);
    // Numbers must rise but may skip: the person's moves, passes and moves without a choice print
    // no computer line. A computer playing White from the start could show 2, 4, 6.
    EXPECT_GT(number, lastRecord) << lines[i];
    lastRecord = number;
    EXPECT_LE(number, static_cast<int>(game.record.size())) << lines[i];
    if (number > static_cast<int>(game.record.size())) return game;
    // Records are numbered from 1 and the vector from 0, so the turn numbered 12 must name the
    // square in record[11].
    EXPECT_EQ(words[1], "move=" + game.record[number - 1]) << lines[i];
    EXPECT_EQ(words[2].rfind("score=", 0), 0u) << lines[i];
    EXPECT_EQ(words[3].rfind("depth=", 0), 0u) << lines[i];
    EXPECT_EQ(words[4].rfind("leaves=", 0), 0u) << lines[i];
    // The expected line must begin with the move really played. Its later moves are further words,
    // which are not compared with the record, as the game may have gone another way.
    EXPECT_EQ(words[5], "line=" + game.record[number - 1]) << lines[i];
  }
  // At least one searched turn is required, so games made only of passes and lone moves cannot go
  // through this function; their tests compare the output directly.
  EXPECT_GT(lastRecord, 0) << "no computer turn searched";
  return game;
}

// What `load` prints about a saved game. The defaults, '?' and -1, are values no good output
// gives, so a field that was not read shows up in the comparisons.
struct Loaded {
  std::string board;
  char side = '?';
  int moves = -1, human = -1, mode = -1, level = -1;
  std::vector<std::string> record;
};

// Expects exactly four lines: position, number of moves, players' settings and record. With any
// other count it returns the defaults, because the lines after that are read by their index.
Loaded CheckLoadOutput(const ToolResult& result) {
  Loaded loaded;
  EXPECT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> lines = Lines(result.out);
  EXPECT_EQ(lines.size(), 4u) << result.out;
  if (lines.size() != 4) return loaded;
  const std::vector<std::string> position = Words(lines[0]);
  EXPECT_EQ(position.size(), 3u);
  EXPECT_EQ(position.at(0), "position");
  loaded.board = position.at(1);
  EXPECT_EQ(loaded.board.size(), 64u);
  EXPECT_EQ(loaded.board.find_first_not_of("XO-"), std::string::npos);
  EXPECT_EQ(position.at(2).size(), 1u);
  loaded.side = position.at(2)[0];
  EXPECT_EQ(std::sscanf(lines[1].c_str(), "moves %d", &loaded.moves), 1) << lines[1];
  EXPECT_EQ(std::sscanf(lines[2].c_str(), "human %d mode %d level %d", &loaded.human, &loaded.mode,
                        &loaded.level),
            3)
      << lines[2];
  const std::vector<std::string> record = Words(lines[3]);
  EXPECT_EQ(record.at(0), "record");
  loaded.record.assign(record.begin() + 1, record.end());
  // Passes count as moves here, because each "**" is a word of the record.
  EXPECT_EQ(static_cast<int>(loaded.record.size()), loaded.moves);
  return loaded;
}

int Count(const std::string& board, char c) {
  return static_cast<int>(std::count(board.begin(), board.end(), c));
}

TEST_F(PlayLoad, PlayedGamesSaveAndLoadBackTheSame) {
  struct Case {
    const char* level;
    const char* computer;
    int human;
  };
  // The cases all save under one name, so from the second on the tool also writes over an existing
  // game.
  for (const Case c : {Case{"1", "white", 1}, Case{"2", "black", 2}, Case{"3", "white", 1},
                       Case{"2", "white", 1}, Case{"1", "black", 2}}) {
    SCOPED_TRACE(std::string("level ") + c.level + ", computer " + c.computer);
    const std::string file = PathOf("game.vir");
    const PlayedGame played =
        CheckPlayOutput(RunTool({"play", "--level", c.level, "--computer", c.computer, "--save", file}));
    // The size is the same whatever the length of the game. The older layout built further down
    // has 1806 bytes instead.
    ASSERT_EQ(fs::file_size(file), 1908u);

    const Loaded loaded = CheckLoadOutput(RunTool({"load", file}));

    EXPECT_EQ(loaded.record, played.record);
    EXPECT_EQ(Count(loaded.board, 'X'), played.black);
    EXPECT_EQ(Count(loaded.board, 'O'), played.white);
    // The number stands for the person's colour: 1 when the computer has White, 2 when it has
    // Black.
    EXPECT_EQ(loaded.human, c.human);
    EXPECT_EQ(loaded.mode, 2);
    EXPECT_EQ(loaded.level, std::stoi(c.level));
    // Played to the end: a full board, or two passes closing the record.
    const bool full = played.black + played.white == 64;
    // The size is tested first because a record with fewer than two entries has no entry before
    // the last.
    const bool twoPasses = played.record.size() >= 2 && played.record.back() == "**" &&
                           played.record[played.record.size() - 2] == "**";
    EXPECT_TRUE(full || twoPasses);
  }
}

// The game with one thread and with more than this machine has cores:
// the same moves, the same figures, the same file.
TEST_F(PlayLoad, EveryNumberOfThreadsPlaysTheSameGame) {
  const std::string one = PathOf("one.vir"), three = PathOf("three.vir");
  const ToolResult sequential = RunTool({"play", "--level", "6", "--threads", "1", "--save", one});
  // The option is written once with a space and once with '=', so both spellings are covered too.
  const ToolResult parallel = RunTool({"play", "--level", "6", "--threads=3", "--save", three});
  EXPECT_EQ(sequential.status, 0);
  // The whole text is compared, so scores, depths and leaf counts must agree as well as moves. A
  // search whose leaf count varied with the threads would fail here.
  EXPECT_EQ(parallel.out, sequential.out);
  EXPECT_EQ(CheckLoadOutput(RunTool({"load", three})).record, CheckLoadOutput(RunTool({"load", one})).record);
}

TEST_F(PlayLoad, TheLevelIsFourUnlessGiven) {
  const std::string file = PathOf("level.vir");
  CheckPlayOutput(RunTool({"play", "--save", file}));
  EXPECT_EQ(CheckLoadOutput(RunTool({"load", file})).level, 4);
}

TEST_F(PlayLoad, PlayFromAPositionWhereTheHumanMustPassFirst) {
  // Black (the human) to move has no legal move; only White can play F1.
  const std::string position = "------XO" + std::string(56, '-') + " X";
  // No --computer is given, so White falls to the tool. F1 turns G1 and leaves White with F1, G1
  // and H1, hence 0 to 3; both sides then pass, which closes the record.
  const ToolResult result = RunTool({"play", "--level", "2", position});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "record ** F1 ** **\nresult black=0 white=3\n");
}

// The person's pass on the first turn, then the game to its end, whoever
// plays for the person.
TEST_F(PlayLoad, AGameThatStartsWithThePersonsPassIsPlayedToTheEnd) {
  // White's discs form a ring inside Black's edge, with the 16 centre squares and H8 empty. From
  // none of these 17 squares can White enclose a black disc, so the person, who has White here,
  // must pass.
  const std::string position = "XXXXXXXXXOOOOOOXXO----OXXO----OXXO----OXXO----OXXOOOOOOXXXXXXXX- O";
  for (const std::vector<std::string>& human : {std::vector<std::string>{}, {"--human-level", "6"}}) {
    SCOPED_TRACE(human.empty() ? "the first legal square" : "a scripted human at level 6");
    std::vector<std::string> arguments = {"play", "--level", "2", "--computer", "black"};
    arguments.insert(arguments.end(), human.begin(), human.end());
    arguments.push_back(position);
    ToolResult result = RunTool(arguments);
    if (!human.empty()) {
      // The summary of the waits comes last.
      const std::size_t summary = result.out.rfind("waits ");
      // Has to stop the test: erasing from npos would throw. The summary must go because
      // CheckPlayOutput takes the last two lines for the record and the result.
      ASSERT_NE(summary, std::string::npos) << result.out;
      result.out.erase(summary);
    }
    const PlayedGame played = CheckPlayOutput(result);
    ASSERT_FALSE(played.record.empty());
    EXPECT_EQ(played.record.front(), "**");
    const bool full = played.black + played.white == 64;
    const bool twoPasses = played.record.size() >= 2 && played.record.back() == "**" &&
                           played.record[played.record.size() - 2] == "**";
    EXPECT_TRUE(full || twoPasses) << result.out;
    // 47 discs to start with, and one for each move played.
    const auto moves = std::count_if(played.record.begin(), played.record.end(),
                                     [](const std::string& square) { return square != "**"; });
    // Passes add no disc. If all 17 empty squares are filled, this gives 47 + 17 = 64.
    EXPECT_EQ(played.black + played.white, 47 + static_cast<int>(moves));
  }
}

TEST_F(PlayLoad, PlayFromAPositionRunsTheComputersTurnAndThePasses) {
  // White, the computer, has F1 only; then neither side can move.
  const std::string position = "------XO" + std::string(56, '-') + " O";
  const std::string file = PathOf("position.vir");
  const ToolResult result = RunTool({"play", "--level", "2", "--save", file, position});
  EXPECT_EQ(result.status, 0) << result.err;
  // A lone move runs no search, so no computer line.
  EXPECT_EQ(result.out, "record F1 ** **\nresult black=0 white=3\n");
  const Loaded loaded = CheckLoadOutput(RunTool({"load", file}));
  EXPECT_EQ(loaded.board, "-----OOO" + std::string(56, '-'));
  EXPECT_EQ(loaded.side, 'X');  // three records from White's start
  EXPECT_EQ(loaded.moves, 3);
}

TEST_F(PlayLoad, LoadReadsTheOlderLayout) {
  std::string bytes(1806, '\0');
  // Stores a 16-bit number with its low byte first: 5 * 256 + 2 at offset 2 puts 2 in byte 2 and 5
  // in byte 3. That 5 is the level expected below.
  auto put = [&bytes](std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  put(0, 1);
  put(2, 5 * 256 + 2);
  put(4, 3);
  // Records start at offset 6 and lie 18 bytes apart, so the 1806 bytes hold 100 of them. A square
  // is ten times its row plus its column: 56 is row 5, column 6, which is F5; 64 is D6 and 33 is
  // C3.
  put(6, 56);
  put(6 + 18, 64);
  put(6 + 36, 33);
  const std::string file = PathOf("old.vir");
  std::ofstream(file, std::ios::binary) << bytes;

  const Loaded loaded = CheckLoadOutput(RunTool({"load", file}));

  EXPECT_EQ(loaded.record, (std::vector<std::string>{"F5", "D6", "C3"}));
  // Black opened, so after three moves it is White's turn.
  EXPECT_EQ(loaded.side, 'O');
  EXPECT_EQ(loaded.level, 5);
  // Four discs at the start and one for each of the three moves.
  EXPECT_EQ(Count(loaded.board, 'X') + Count(loaded.board, 'O'), 7);
}

TEST_F(PlayLoad, LoadRefusesWhatIsNotASavedGame) {
  const std::string file = PathOf("notes.txt");
  std::ofstream(file) << "not a game\n";
  ToolResult result = RunTool({"load", file});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "virelle-engine: load: " + file + ": Ce n'est pas un fichier Virelle\n");

  result = RunTool({"load", PathOf("missing.vir")});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("Aucun fichier ou dossier de ce nom"), std::string::npos) << result.err;
}

// The tool saves and loads by the game's rules: the game goes into the file
// that the name leads to, and a special file is neither waited on nor replaced.
TEST_F(PlayLoad, SaveAndLoadFollowLinksAndLeaveSpecialFilesAlone) {
  const std::string real = PathOf("real.vir");
  std::ofstream(real) << "an older game";
  // The target is relative, so it is looked up from the folder that holds the link, not from the
  // working directory.
  fs::create_symlink("real.vir", PathOf("link.vir"));
  CheckPlayOutput(RunTool({"play", "--level", "1", "--save", PathOf("link.vir")}));
  // Saving by putting a new file in place of the name would turn the link into a plain file and
  // leave the older text in real.vir. This check and the next rule that out.
  EXPECT_TRUE(fs::is_symlink(PathOf("link.vir")));
  EXPECT_EQ(fs::file_size(real), 1908u);
  CheckLoadOutput(RunTool({"load", PathOf("link.vir")}));

  const std::string pipe = PathOf("pipe");
  // Opening a pipe normally waits for someone at the other end, and nobody is there in this test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  alarm(120);  // a command that waits for ever ends the test run instead of hanging it
  ToolResult result = RunTool({"play", "--level", "1", "--save", pipe});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(pipe + ": Opération non prise en charge"), std::string::npos) << result.err;
  EXPECT_TRUE(fs::is_fifo(pipe));
  for (const std::string& name : {pipe, std::string("/dev/null")}) {
    result = RunTool({"load", name});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("Ce n'est pas un fichier Virelle"), std::string::npos) << result.err;
  }
  // Without this the pending alarm would later kill the process in the middle of another test.
  alarm(0);
}

// A game that could not be saved is not played: the message comes at once,
// and no file is left behind.
TEST_F(PlayLoad, PlayRefusesASaveFileItCouldNotWriteBeforeTheGame) {
  std::ofstream(PathOf("notes.txt")) << "notes";
  fs::create_directory(PathOf("folder"));
  // The link itself exists, but it leads into a folder that does not, so the reason must be that
  // of the missing folder.
  fs::create_symlink("gone/x.vir", PathOf("dangling.vir"));
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  struct Case {
    std::string file;
    std::string reason;
  };
  std::vector<Case> cases = {
      {PathOf("missing-folder/x.vir"), "Aucun fichier ou dossier de ce nom"},
      {PathOf("dangling.vir"), "Aucun fichier ou dossier de ce nom"},
      {PathOf("notes.txt/x.vir"), "Une partie du chemin n'est pas un dossier"},
      {PathOf("folder"), "C'est un dossier"},
      {PathOf("pipe"), "Opération non prise en charge"},
  };
  if (geteuid() != 0) {  // the superuser may write anywhere
    fs::create_directory(PathOf("locked"));
    // The folder can still be entered and listed, but nothing can be created in it.
    fs::permissions(PathOf("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(PathOf("read-only.vir")) << "an older game";
    fs::permissions(PathOf("read-only.vir"), fs::perms::owner_read);
    cases.push_back({PathOf("locked/x.vir"), "Permission refusée"});
    cases.push_back({PathOf("read-only.vir"), "Permission refusée"});
  }
  for (const Case& c : cases) {
    const ToolResult result = RunTool({"play", "--level", "1", "--save", c.file});
    EXPECT_EQ(result.status, 1) << c.file;
    // No record line means that the refusal came before any game was printed.
    EXPECT_EQ(result.out, "") << c.file;
    EXPECT_EQ(result.err, "virelle-engine: play: " + c.file + ": " + c.reason + "\n");
  }
  // The tool must not create the folders that a path lacks.
  EXPECT_FALSE(fs::exists(PathOf("missing-folder")));
  EXPECT_FALSE(fs::exists(PathOf("gone")));
  EXPECT_TRUE(fs::is_empty(PathOf("folder")));
  EXPECT_TRUE(fs::is_fifo(PathOf("pipe")));
  if (geteuid() != 0) {
    // Gives back the write permission, without which TearDown could not delete a file that had
    // been left inside.
    fs::permissions(PathOf("locked"), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(PathOf("locked")));
  }
}

TEST_F(PlayLoad, WrongCommandLinesAreRefused) {
  // Covers values just outside the level range 1 to 12, options without their value, unknown
  // words, and one argument too many, such as two positions or two files.
  const std::vector<std::vector<std::string>> wrong = {
      {"play", "--level", "0"},
      {"play", "--level", "13"},
      {"play", "--level"},
      {"play", "--level", "x"},
      {"play", "--computer", "red"},
      {"play", "--bogus"},
      {"play", "--save"},
      {"play", "--threads", "0"},
      {"play", "--threads"},
      {"play", "not a position"},
      {"play", std::string(64, '-') + " X", std::string(64, '-') + " O"},
      {"load"},
      {"load", "a.vir", "b.vir"},
  };
  for (const auto& arguments : wrong) {
    const ToolResult result = RunTool(arguments);
    EXPECT_EQ(result.status, 2) << arguments.back();
    EXPECT_EQ(result.out, "") << arguments.back();
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
  }
}

// Thinking on the scripted human's time changes nothing printed but the
// waits; each searched turn shows its wait, and a summary ends the game.
// The scripted human opens: no random opening move.
TEST(PlayPonder, OnAndOffPrintTheSameGameAndFiguresButTheWaits) {
  // Drops the summary line and cuts each computer turn at " wait=", leaving what must not depend
  // on thinking ahead. A line with no wait must be the record or the result.
  auto withoutWaits = [](const std::string& out) {
    std::vector<std::string> lines;
    for (std::string line : Lines(out)) {
      if (line.rfind("waits ", 0) == 0) continue;
      const std::size_t wait = line.find(" wait=");
      EXPECT_TRUE(wait != std::string::npos || line.rfind("record ", 0) == 0 || line.rfind("result ", 0) == 0)
          << line;
      // When there is no wait, `wait` is npos and substr keeps the whole line.
      lines.push_back(line.substr(0, wait));
    }
    return lines;
  };
  // Against a weaker person, and against itself at level 8.
  for (const char* humanLevel : {"5", "8"}) {
    SCOPED_TRACE(humanLevel);
    const ToolResult on = RunTool({"play", "--level", "8", "--human-level", humanLevel, "--ponder", "on"});
    const ToolResult off = RunTool({"play", "--level", "8", "--human-level", humanLevel, "--ponder", "off"});
    ASSERT_EQ(on.status, 0) << on.err;
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(withoutWaits(on.out), withoutWaits(off.out));
    EXPECT_NE(on.out.find("\nwaits turns="), std::string::npos);
    // Guards against two outputs that agree because they are nearly empty: more than 20 lines,
    // less the record and the result, means at least 19 searched turns.
    EXPECT_GT(withoutWaits(on.out).size(), 20u);
  }
}

TEST(PlayPonder, TheNewOptionsRefuseWhatTheyCannotTake) {
  // The first element names its type so that the others can be written as plain braces.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"play", "--ponder", "maybe"}, {"play", "--human-level", "13"}, {"play", "--think", "-1"}}) {
    const ToolResult result = RunTool(arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.err.rfind("virelle-engine: play: ", 0), 0u) << result.err;
  }
}

}  // namespace
}  // namespace virelle::test
