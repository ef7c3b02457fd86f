/*
 * Tests saving and loading of games: the bytes a save writes, which files a load accepts, and what
 * happens to the running game when either fails. A typical test plays or sets up a position, saves
 * it into a temporary folder, plays something else over it, loads the file and compares the result
 * with what was noted before. The game itself is program-wide state, so snapshots are taken before
 * the call under test and compared afterwards. Dialogs, messages, waits and error reports go to a
 * recording view, which is cleared first wherever a test counts only the calls of one step.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/search.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/undo.h"
#include "file_test_support.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view StandardStart =
    "---------------------------OX------XO---------------------------";

// The offsets used throughout: human colour at 0, level * 256 + mode at 2, move count at 4, then
// 100 move records of 18 bytes from 6 to 1805. The current layout adds the starting side at 1806
// and 100 board cells from 1808, which makes 1908 bytes.
class SaveFile : public GameTest {
 protected:
  // The base fixture is set up first, and the file name last, so that each test starts with a
  // known name for the dialogs to propose.
  void SetUp() override {
    GameTest::SetUp();
    folder = MakeTemporaryFolder("virelle-save");
    ASSERT_FALSE(folder.empty());
    SaveFileName = "partie.vir";
  }
  void TearDown() override {
    fs::remove_all(folder);
    GameTest::TearDown();
  }

  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  // Reads the low byte first. The cast gives the sign back: FF FF is 65535 before it and -1 after
  // it. Both bytes must exist, as nothing checks the index.
  static int Int16At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
  }
  // Counterpart of Int16At, also for negative values: -254 is stored as 02 FF.
  static void PutInt16(Bytes& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
  }

  // Saves through the command, as the user does.
  void SaveAs(const std::string& path) {
    // The view answers the save dialog with this path, so it has to be set before the command
    // runs.
    view.fileToSave = path;
    SaveGame();
  }

  // A few turns against the computer, human White at level 7.
  void PlaySomeGame() {
    // The choice of side must come before NewGame, which deals out the roles from it.
    PlayerChoice = White;
    NewGame();
    for (int turn = 0; turn < 3; ++turn) {
      ASSERT_GT(CollectMoves(), 0);
      // MoveList counts from 1, so this is the first legal move; the assertion before it makes
      // sure there is one.
      HumanMove(MoveList[1]);
    }
    // Set only after the moves, so the computer's replies are not searched at level 7 while the
    // saved file still carries a level that differs from a new game's.
    Level = 7;
  }

  // What the loaded game must look like: the position, sides and settings.
  struct Seen {
    // The move history is not compared here; the board and the move count stand for the outcome of
    // the replay.
    std::string board;
    std::int32_t moveCount, side, human, computer, mode, choice, level;
    bool operator==(const Seen&) const = default;
  };
  static Seen See() {
    return {BoardText(), MoveCount, SideToMove, HumanColour, ComputerColour, GameMode, PlayerChoice, Level};
  }

  // Some other game to load over.
  static void MessUp() {
    // Two players, level 2 and a single move differ from what PlaySomeGame leaves, so a load that
    // forgot to restore the mode or the level would show.
    ChooseTwoPlayers();
    Level = 2;
    NewGame();
    HumanMove(34);
  }

  fs::path folder;
};

TEST_F(SaveFile, SaveThenLoadGivesTheSameGame) {
  PlaySomeGame();
  const Seen saved = See();
  const std::string path = PathOf("game.vir");
  SaveAs(path);
  ASSERT_EQ(view.errorReportCount, 0);
  MessUp();
  // Drops the calls made while playing and saving; the counts below then belong to the load alone.
  view.Clear();

  ASSERT_TRUE(LoadGameFile(path));

  EXPECT_TRUE(See() == saved);
  // A loaded game ends at its last move, with no line left to redo.
  EXPECT_EQ(RedoLimit, MoveCount);
  EXPECT_FALSE(CanRedo());
  EXPECT_FALSE(EditMode);
  EXPECT_FALSE(Busy);
  EXPECT_EQ(SaveFileName, path);
  EXPECT_EQ(PrincipalVariation[0][0], NoMove);
  EXPECT_EQ(view.messageCount, 0);
  // Replayed before the user's eyes: 10 ms after each move, none after a pass.
  int moves = 0;
  for (int k = 1; k <= MoveCount; ++k) moves += History[k].square != Pass;
  EXPECT_EQ(view.Count(ViewCall::Wait), moves);
  EXPECT_EQ(view.waitedMilliseconds, 10 * moves);
  ASSERT_NE(view.Find(ViewCall::RefreshAnalysis), nullptr);
  EXPECT_EQ(view.Find(ViewCall::RefreshAnalysis)->value, 1);
  EXPECT_EQ(view.Count(ViewCall::UpdateLevelMenu), 1);
}

TEST_F(SaveFile, ANewGameIsSavedWithTheStandardStart) {
  const std::string path = PathOf("new.vir");
  WriteGameFile(path);
  const Bytes bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 1908u);
  EXPECT_EQ(Int16At(bytes, 0), Black);
  // 1 * 256 + 2 = 258, stored as the bytes 2 and 1: mode in the low byte, level in the high one.
  EXPECT_EQ(Int16At(bytes, 2), 1 * 256 + 2);  // level 1, against the computer
  EXPECT_EQ(Int16At(bytes, 4), 0);
  EXPECT_EQ(Int16At(bytes, 1806), Black);
  for (int i = 0; i < 100; ++i) {
    // The board is 10 by 10 with a border one cell wide. A square is row * 10 + column, so 11 to
    // 88 hold the playable cells, and a column of 0 or 9 is border.
    const bool ring = i < 10 || i >= 90 || i % 10 == 0 || i % 10 == 9;
    const int expected = ring ? 255 : (i == 44 || i == 55) ? 2 : (i == 45 || i == 54) ? 1 : 0;
    EXPECT_EQ(bytes[1808 + i], expected) << i;
  }
}

TEST_F(SaveFile, AGameFromAnEditedPositionLoadsBackOntoIt) {
  // The 64 characters fill the playable cells row by row: the first lands on 11 and the last on
  // 88, the two corners checked in the file below.
  const std::string edited =
      "X-------" "--------" "--------" "---OX---" "---XO---" "--------" "--------" "-------O";
  SetPosition(edited, White);
  ChooseTwoPlayers();
  for (int i = 0; i < 4; ++i) {
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[1]);
  }
  ASSERT_EQ(MoveCount, 4);
  const Seen saved = See();
  const std::string path = PathOf("edited.vir");
  SaveAs(path);
  const Bytes bytes = ReadBytes(path);
  // The file holds the side and board the game started from, not the current ones; the four moves
  // are replayed from there on loading.
  EXPECT_EQ(Int16At(bytes, 1806), White);
  EXPECT_EQ(bytes[1808 + 11], Black);
  EXPECT_EQ(bytes[1808 + 12], Empty);
  EXPECT_EQ(bytes[1808 + 88], White);
  MessUp();

  ASSERT_TRUE(LoadGameFile(path));

  EXPECT_TRUE(See() == saved);
  // 3 is the choice that stands for two players.
  EXPECT_EQ(PlayerChoice, 3);
}

TEST_F(SaveFile, SavingLeavesTheGameAndItsRedoLineAsTheyWere) {
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[1]);
  }
  // Leaves moves beyond MoveCount that can still be redone, which is the state a save must not
  // disturb.
  Undo();
  ASSERT_TRUE(CanRedo());
  const GameSnapshot before = GameSnapshot::Take();
  const std::string path = PathOf("undone.vir");
  SaveAs(path);

  EXPECT_TRUE(GameSnapshot::Take() == before);
  const Bytes bytes = ReadBytes(path);
  // The count covers only the moves still played. Records in the file count from 0 but History
  // from 1, so move k lies at 6 + 18 * (k - 1), and the first move taken back at 6 + 18 *
  // moveCount.
  EXPECT_EQ(Int16At(bytes, 4), before.moveCount);
  // The records taken back are in the file too, but are not replayed.
  EXPECT_EQ(Int16At(bytes, 6 + 18 * before.moveCount), History[before.moveCount + 1].square);
  // Shows that the redo line still works after the save, and moves the game on, so the load below
  // has to bring it back to the shorter count.
  Redo();
  EXPECT_EQ(MoveCount, before.redoLimit);

  ASSERT_TRUE(LoadGameFile(path));
  EXPECT_EQ(MoveCount, before.moveCount);
  EXPECT_TRUE(Board == before.board);
}

TEST_F(SaveFile, SavingKeepsThePassCount) {
  // Black's F1 leaves White without a move: the record ends with a pass.
  SetPosition("------OX------------------------------------------------------OX", Black);
  // Square 16 turns the disc on 17 between it and 18. White's last disc, on 87, has only the
  // corner 88 beside it and nothing beyond to play on, so White passes.
  HumanMove(16);
  ASSERT_EQ(PassCount, 1);
  const GameSnapshot before = GameSnapshot::Take();
  WriteGameFile(PathOf("pass.vir"));
  EXPECT_TRUE(GameSnapshot::Take() == before);
}

TEST_F(SaveFile, TheOlderLayoutStartsFromTheStandardPosition) {
  // Only the square of each record is filled in below; the other 16 bytes of each stay zero and
  // the load must still succeed.
  Bytes old(1806, 0);
  PutInt16(old, 0, Black);
  PutInt16(old, 2, 5 * 256 + 2);
  PutInt16(old, 4, 3);
  PutInt16(old, 6, 56);            // F5
  PutInt16(old, 6 + 18, 64);       // D6
  PutInt16(old, 6 + 36, 33);       // C3
  const std::string path = PathOf("old.vir");
  for (std::size_t length : {1806u, 1907u}) {
    // The first length changes nothing. The second appends 101 bytes of 0x7F, one byte short of
    // the current layout, and these must not be taken for a starting side or board.
    old.resize(length, 0x7F);
    WriteBytes(path, old);
    EXPECT_EQ(GameFileFormat(path), 1);
    MessUp();

    ASSERT_TRUE(LoadGameFile(path)) << length;

    EXPECT_EQ(RecordText(), "F5 D6 C3");
    EXPECT_EQ(SideToMove, White);
    EXPECT_EQ(Level, 5);
    EXPECT_EQ(GameMode, AgainstComputer);
    EXPECT_EQ(HumanColour, Black);
    // Four discs at the start and one more for each of the three moves.
    EXPECT_EQ(DiscCount[Black] + DiscCount[White], 7);
  }
}

TEST_F(SaveFile, TheLayoutIsToldByTheLengthAlone) {
  struct Case {
    std::size_t length;
    int format;
  };
  const std::string path = PathOf("length.vir");
  // Lengths on both sides of each limit. The contents are all zero, which would not load as a
  // game, so the format is told without looking at them. The upper limit, 3816, is twice 1908.
  for (const Case c : {Case{0, 0}, Case{1805, 0}, Case{1806, 1}, Case{1907, 1}, Case{1908, 2},
                       Case{3815, 2}, Case{3816, 0}, Case{10000, 0}}) {
    WriteBytes(path, Bytes(c.length, 0));
    EXPECT_EQ(GameFileFormat(path), c.format) << c.length;
  }
}

TEST_F(SaveFile, ACurrentFileWithBytesAfterItsRecordLoads) {
  PlaySomeGame();
  const Seen saved = See();
  const std::string path = PathOf("long.vir");
  WriteGameFile(path);
  Bytes bytes = ReadBytes(path);
  // The longest length still taken as the current layout; the added bytes must have no effect.
  bytes.resize(3815, 0xAB);
  WriteBytes(path, bytes);
  MessUp();
  ASSERT_TRUE(LoadGameFile(path));
  EXPECT_TRUE(See() == saved);
}

TEST_F(SaveFile, ModeAndLevelAreTakenAsTheFileSays) {
  const std::string path = PathOf("mode.vir");
  WriteGameFile(path);
  Bytes bytes = ReadBytes(path);

  PutInt16(bytes, 2, 11 * 256 + 2);  // a level of the advanced options stays out
  WriteBytes(path, bytes);
  // Neither the file's 11 nor the new game's 1, so the check below tells a level left alone from
  // one that was loaded or reset.
  Level = 6;
  ASSERT_TRUE(LoadGameFile(path));
  EXPECT_EQ(Level, 6);
  EXPECT_EQ(GameMode, AgainstComputer);
  EXPECT_EQ(PlayerChoice, Black);

  // The file still names Black as the human: the mode decides PlayerChoice, while HumanColour
  // keeps the stored colour.
  PutInt16(bytes, 2, 3 * 256 + 1);  // two players, whatever the human colour
  WriteBytes(path, bytes);
  ASSERT_TRUE(LoadGameFile(path));
  EXPECT_EQ(Level, 3);
  EXPECT_EQ(GameMode, TwoPlayers);
  EXPECT_EQ(PlayerChoice, 3);
  EXPECT_EQ(HumanColour, Black);
}

TEST_F(SaveFile, ALoadedGameWithTheComputerToMoveWaits) {
  // With two players the move on 34 gets no reply, which leaves White to move after a single move.
  ChooseTwoPlayers();
  HumanMove(34);
  // The roles as a redo to the end of a line can leave them: White, the
  // computer, is to move.
  GameMode = AgainstComputer;
  // The roles are assigned directly, because going through the game's commands could set the
  // computer moving.
  PlayerChoice = HumanColour = Black;
  ComputerColour = White;
  const std::string path = PathOf("waits.vir");
  WriteGameFile(path);
  MessUp();
  view.Clear();

  ASSERT_TRUE(LoadGameFile(path));

  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(ComputerColour, White);
  EXPECT_EQ(GameMode, AgainstComputer);
  EXPECT_EQ(view.Count(ViewCall::DrawSquare), 0);  // no blinking: the computer did not move
}

TEST_F(SaveFile, AFullRecordIsSavedAndLoaded) {
  ChooseTwoPlayers();
  // Reaches the limit of 100 moves without playing a real game: 99 passes leave the board at its
  // start, and an odd number of them gives White the turn. The last move is a real one, so the
  // final record matters too.
  for (int k = 1; k <= 99; ++k) History[k].square = Pass;
  MoveCount = 99;
  SideToMove = White;
  HumanMove(35);
  ASSERT_EQ(MoveCount, 100);
  const Seen saved = See();
  const std::string path = PathOf("full.vir");
  SaveAs(path);
  EXPECT_EQ(Int16At(ReadBytes(path), 4), 100);
  MessUp();
  ASSERT_TRUE(LoadGameFile(path));
  EXPECT_TRUE(See() == saved);
}

// Every way a file can fail to be a game: the game stays exactly as it was.
TEST_F(SaveFile, ADamagedFileIsRefusedAndTheGameStaysAsItWas) {
  PlaySomeGame();
  const std::string goodPath = PathOf("good.vir");
  WriteGameFile(goodPath);
  const Bytes good = ReadBytes(goodPath);
  const int moves = Int16At(good, 4);
  // Keeps the last record apart from the first, so that the case damaging it fails only after
  // earlier moves have been accepted.
  ASSERT_GE(moves, 3);

  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // Each entry breaks one rule of the format. The word -254 has 2 as its low byte, a valid mode,
  // and must be refused for its sign. Square 44 is occupied at the start; 11 is empty there but
  // turns nothing over. With the last record illegal, the moves before it are good, so a load that
  // replayed straight into the game would leave traces.
  const std::vector<Case> cases = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"too short", [](Bytes& b) { b.resize(1805); }},
      {"too long", [](Bytes& b) { b.resize(3816); }},
      {"move count -1", [](Bytes& b) { PutInt16(b, 4, -1); }},
      {"move count 101", [](Bytes& b) { PutInt16(b, 4, 101); }},
      {"human 0", [](Bytes& b) { PutInt16(b, 0, 0); }},
      {"human 4", [](Bytes& b) { PutInt16(b, 0, 4); }},
      {"human -1", [](Bytes& b) { PutInt16(b, 0, -1); }},
      {"human 3 against the computer", [](Bytes& b) { PutInt16(b, 0, 3); PutInt16(b, 2, 4 * 256 + 2); }},
      {"mode 0", [](Bytes& b) { PutInt16(b, 2, 4 * 256 + 0); }},
      {"mode 3", [](Bytes& b) { PutInt16(b, 2, 4 * 256 + 3); }},
      {"mode of a negative word", [](Bytes& b) { PutInt16(b, 2, -254); }},
      {"start side 0", [](Bytes& b) { PutInt16(b, 1806, 0); }},
      {"start side 3", [](Bytes& b) { PutInt16(b, 1806, 3); }},
      {"ring cell empty", [](Bytes& b) { b[1808 + 0] = 0; }},
      {"ring cell black", [](Bytes& b) { b[1808 + 59] = 1; }},
      {"playable cell 3", [](Bytes& b) { b[1808 + 11] = 3; }},
      {"playable cell border", [](Bytes& b) { b[1808 + 45] = 255; }},
      {"square off the board", [](Bytes& b) { PutInt16(b, 6, 99); }},
      {"square in the ring", [](Bytes& b) { PutInt16(b, 6, 10); }},
      {"negative square", [](Bytes& b) { PutInt16(b, 6, -11); }},
      {"huge square", [](Bytes& b) { PutInt16(b, 6, 30000); }},
      {"occupied square", [](Bytes& b) { PutInt16(b, 6, 44); }},
      {"illegal square", [](Bytes& b) { PutInt16(b, 6, 11); }},
      {"last record illegal",
       [moves](Bytes& b) { PutInt16(b, 6 + 18 * (moves - 1), 11); }},
  };

  const std::string path = PathOf("damaged.vir");
  for (const Case& c : cases) {
    // A fresh copy each time, so damage does not add up from case to case.
    Bytes bytes = good;
    c.damage(bytes);
    WriteBytes(path, bytes);
    // A name unlike the path being loaded, to show that a refused file does not become the
    // proposed one.
    SaveFileName = "before.vir";
    const GameSnapshot before = GameSnapshot::Take();
    view.Clear();

    EXPECT_FALSE(LoadGameFile(path)) << c.what;

    EXPECT_TRUE(GameSnapshot::Take() == before) << c.what;
    ASSERT_EQ(view.messageCount, 1) << c.what;
    EXPECT_STREQ(view.messages[0].text, "Ce n'est pas un fichier Virelle");
    EXPECT_STREQ(view.messages[0].caption, "Fichier incorrect");
    EXPECT_EQ(view.messages[0].icon, MessageIcon::Error);
    // Wrong contents give a message box; the error report is kept for failures of the system, as
    // in the next test.
    EXPECT_EQ(view.errorReportCount, 0);
    EXPECT_EQ(SaveFileName, "before.vir") << c.what;
    EXPECT_FALSE(Busy);
    EXPECT_EQ(view.screenPointer, Pointer::Default);
  }
}

TEST_F(SaveFile, AFileThatCannotBeReadIsReportedWithTheSystemsReason) {
  PlaySomeGame();
  fs::create_directory(folder / "a folder");
  struct Case {
    std::string path;
    const char* reason;
  };
  for (const Case& c : {Case{PathOf("missing.vir"), "Aucun fichier ou dossier de ce nom"},
                        Case{PathOf("a folder"), "C'est un dossier"}}) {
    const GameSnapshot before = GameSnapshot::Take();
    view.Clear();
    EXPECT_FALSE(LoadGameFile(c.path));
    EXPECT_TRUE(GameSnapshot::Take() == before) << c.path;
    EXPECT_EQ(view.errorReportCount, 1);
    EXPECT_STREQ(view.errorReport, c.reason);
    EXPECT_EQ(view.messageCount, 0);
    EXPECT_FALSE(Busy);
  }
  // The format function passes the failure on as an exception, whereas LoadGameFile turns it into
  // a report and a false result.
  EXPECT_THROW(GameFileFormat(PathOf("missing.vir")), std::system_error);
}

TEST_F(SaveFile, AFailedSaveIsReportedAndLeavesTheGameAsItWas) {
  PlaySomeGame();
  const GameSnapshot before = GameSnapshot::Take();
  SaveAs(PathOf("no such folder/game.vir"));
  EXPECT_EQ(view.errorReportCount, 1);
  EXPECT_STREQ(view.errorReport, "Aucun fichier ou dossier de ce nom");
  EXPECT_TRUE(GameSnapshot::Take() == before);
  EXPECT_FALSE(Busy);
  EXPECT_EQ(view.screenPointer, Pointer::Default);
}

// A write that fails half-way (here: a file size limit) keeps the game saved before.
TEST_F(SaveFile, AFailedWriteKeepsTheFileSavedBefore) {
  const std::string path = PathOf("kept.vir");
  WriteGameFile(path);
  const Bytes saved = ReadBytes(path);
  // Makes the running game differ from the one in the file, so that a partly or wholly replaced
  // file would be noticed.
  PlaySomeGame();
  const GameSnapshot before = GameSnapshot::Take();

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Less than the 1908 bytes of a save, so the write cannot complete. Only the soft limit is
  // lowered, which lets the process raise it again afterwards.
  small.rlim_cur = 1000;
  // By default this signal ends the process; ignored, it lets the write fail with an error the
  // program can report.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveAs(path);
  // The limit applies to the whole process, so it is lifted before anything else is checked.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(view.errorReportCount, 1);
  EXPECT_STREQ(view.errorReport, "Fichier trop grand");
  EXPECT_EQ(ReadBytes(path), saved);
  EXPECT_TRUE(GameSnapshot::Take() == before);
  // Nothing is left behind beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveFile, SavingOverAFileReplacesIt) {
  const std::string path = PathOf("over.vir");
  // 50 bytes are too short for either layout: saving does not require the file it replaces to be a
  // game.
  WriteBytes(path, Bytes(50, 1));
  PlaySomeGame();
  SaveAs(path);
  EXPECT_EQ(view.errorReportCount, 0);
  EXPECT_EQ(ReadBytes(path).size(), 1908u);
  EXPECT_EQ(GameFileFormat(path), 2);
}

TEST_F(SaveFile, TheDialogsProposeTheLastFileAndMayBeCancelled) {
  const std::string path = PathOf("named.vir");
  SaveAs(path);
  EXPECT_EQ(view.proposedSaveName, "partie.vir");
  ASSERT_TRUE(fs::exists(path));

  // Put back to the default so that the load, not the save before it, must be what sets the name.
  SaveFileName = "partie.vir";
  view.fileToOpen = path;
  LoadGame();
  EXPECT_EQ(SaveFileName, path);
  SaveAs(PathOf("other.vir"));
  EXPECT_EQ(view.proposedSaveName, path);

  // From here both dialogs return without a choice, and neither command may change the game or the
  // name.
  view.cancelDialogs = true;
  const GameSnapshot before = GameSnapshot::Take();
  SaveFileName = "partie.vir";
  SaveGame();
  LoadGame();
  EXPECT_TRUE(GameSnapshot::Take() == before);
  EXPECT_EQ(SaveFileName, "partie.vir");
  EXPECT_FALSE(fs::exists(PathOf("partie.vir")));
}

// Files that once caused trouble: each loads or is refused, and the game
// left behind is consistent.
TEST_F(SaveFile, TheRegressionFilesLeaveAConsistentGame) {
  int files = 0;
  for (const auto& entry : fs::directory_iterator(VIRELLE_REGRESSIONS_DIR)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // The result is ignored on purpose, since loading and refusing are both acceptable. Each file
    // is loaded over whatever game the one before left.
    LoadGameFile(entry.path().string());
    int black = 0, white = 0;
    for (int i = 0; i < BoardCells; ++i) {
      const bool ring = i < 10 || i >= 90 || i % 10 == 0 || i % 10 == 9;
      if (ring) {
        EXPECT_EQ(Board[i], Border) << entry.path();
      }
      // Counts the discs on the board itself, to compare with the totals the game keeps beside it.
      black += Board[i] == Black;
      white += Board[i] == White;
    }
    EXPECT_EQ(DiscCount[Black], black) << entry.path();
    EXPECT_EQ(DiscCount[White], white) << entry.path();
    EXPECT_GE(MoveCount, 0);
    EXPECT_LE(MoveCount, 100);
    EXPECT_FALSE(Busy);
  }
  // Without this an empty folder would let the test pass having checked nothing.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace virelle::testing
