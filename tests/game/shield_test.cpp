// A turn in progress is shielded from the commands that arrive during its
// waits, and a closing window stops the game at the next point.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/select.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/settings.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/undo.h"
#include "game_test_support.h"
#include "search_hold.h"

namespace virelle::testing {
namespace {

// A user who tries every command whenever the game lets window messages run.
class ImpatientUser : public SilentView {
 public:
  // The wait is recorded first and the commands follow, as messages would arrive while the game
  // waits.
  void Wait(int milliseconds) override {
    SilentView::Wait(milliseconds);
    TryEverything();
  }
  void RefreshStatus() override {
    SilentView::RefreshStatus();
    TryEverything();
  }
  // The search is held until the commands have been tried once.
  void WaitForSearch() override {
    // Counted only when the commands will really be tried; a call made from within an attempt
    // returns at once.
    if (!trying) ++attemptsDuringSearch;
    TryEverything(34);
    // Comes after the attempts, so they are sure to meet a search that is still running.
    SearchHold::Release();
    SilentView::WaitForSearch();
  }

  int attempts = 0;
  int attemptsWhileFree = 0;  // commands that found Busy false
  int attemptsDuringSearch = 0;

 private:
  // During a search a press on the board cannot know the legal moves (the
  // engine's state is the search's): it tries `square` instead.
  void TryEverything(Square square = 0) {
    // The commands can call this view back, for instance to refresh the status, and would
    // otherwise start the attempts again without end.
    if (trying) return;
    trying = true;
    ++attempts;
    // Looked at before the first command, so it tells what the turn left open and not what a
    // command did.
    if (!Busy) ++attemptsWhileFree;
    NewGame();
    Undo();
    Redo();
    SaveGame();
    LoadGame();
    ChooseColour(3 - HumanColour);
    ChooseTwoPlayers();
    if (square != 0) {
      HumanMove(square);
      ChooseLevel(9);
    } else if (CollectMoves() > 0) {
      // The list of legal moves starts at index 1.
      HumanMove(MoveList[1]);
    }
    ToggleEditMode();  // works during a turn, and is switched back
    ToggleEditMode();
    trying = false;
  }
  bool trying = false;
};

using Shield = GameTest;

// The same turn with and without the user's attempts ends in the same game.
TEST_F(Shield, NothingActsOnTheGameWhileATurnRuns) {
  struct Case {
    const char* what;
    void (*setUp)();
    void (*turn)();
    // Whether the turn must reach a search, so that the test can insist that commands were tried
    // during it.
    bool searches;
  };
  const Case cases[] = {
      {"human move", [] {}, [] { HumanMove(34); }, true},
      {"computer opening", [] { PlayerChoice = White; }, [] { NewGame(); }, false},
      {"colour chosen", [] { HumanMove(34); }, [] { ChooseColour(White); }, true},
      {"forced passes",
       [] {
         // Black's 43 (row 4, column 3) turns the disc at 42. White can then play 16 or 86, and
         // after either Black has no legal move and must pass.
         SetPosition("------XO" "--------" "--------" "XO------" "--------" "--------" "--------"
                     "------XO",
                     Black);
       },
       [] { HumanMove(43); }, false},
  };
  for (const Case& c : cases) {
    History = {};
    InitGameState();
    // The same seed before both runs makes the random choices equal, so any difference comes from
    // the commands.
    SeedRandom(7);
    Level = 2;
    c.setUp();
    const GameSnapshot start = GameSnapshot::Take();
    c.turn();
    const GameSnapshot alone = GameSnapshot::Take();

    ImpatientUser user;
    Use(user);
    History = {};
    InitGameState();
    SeedRandom(7);
    Level = 2;
    c.setUp();
    // Makes sure that both runs start alike; otherwise the comparison at the end would prove
    // nothing.
    ASSERT_TRUE(GameSnapshot::Take() == start) << c.what;
    // A save or load that got through would show as a call for a file name, and this path leads to
    // no file.
    user.fileToOpen = "/nonexistent/game.vir";
    user.fileToSave = "/nonexistent/game.vir";
    user.Clear();
    // Made after the setup, so that a search in the setup is not the one held.
    SearchHold hold;
    c.turn();

    EXPECT_GT(user.attempts, 0) << c.what;
    EXPECT_EQ(user.attemptsWhileFree, 0) << c.what;
    if (c.searches) {
      EXPECT_GT(user.attemptsDuringSearch, 0) << c.what;
    }
    EXPECT_EQ(user.Count(ViewCall::ChooseFileToOpen), 0) << c.what;
    EXPECT_EQ(user.Count(ViewCall::ChooseFileToSave), 0) << c.what;
    EXPECT_TRUE(GameSnapshot::Take() == alone) << c.what;
    EXPECT_FALSE(Busy) << c.what;
    // The user ends with this pass of the loop, so the fixture's view takes its place first.
    Use(view);
  }
}

TEST_F(Shield, BusyIsGivenBackAsItWasAfterTheSearch) {
  Busy = true;
  SideToMove = White;  // the computer's turn inside an operation that holds Busy
  // The turn must restore the value it found. Simply clearing Busy would let commands in while the
  // outer operation still runs.
  ComputerTurn();
  EXPECT_TRUE(Busy);
  Busy = false;
}

// Sets Closing from inside a call of the game, at one chosen moment, as a window closed by its
// user would.
class Closer : public SilentView {
 public:
  enum class When { FirstWait, PassPause, NewBestMove, ReplayWait };
  explicit Closer(When when) : when_(when) {}

  void Wait(int milliseconds) override {
    SilentView::Wait(milliseconds);
    // The pauses are told apart by length: 350 for a pass and 10 for a replayed move.
    if (when_ == When::FirstWait || (when_ == When::PassPause && milliseconds == 350) ||
        (when_ == When::ReplayWait && milliseconds == 10)) {
      Closing = true;
    }
  }
  void RefreshAnalysis(const AnalysisFigures& figures) override {
    SilentView::RefreshAnalysis(figures);
    // A refresh with headings only comes before any best move is known, so it does not count.
    if (when_ == When::NewBestMove && !figures.headingsOnly) Closing = true;
  }

 private:
  When when_;
};

// Checks that a stopped turn left no half-made move: the border is whole and the disc counts, kept
// separately from the board, agree with a fresh count.
bool IsConsistent() {
  int black = 0, white = 0;
  for (int i = 0; i < BoardCells; ++i) {
    // Row and column are the two decimal digits: 34 is an inner cell, 39 and 40 lie on the ring.
    const bool ring = i < 10 || i >= 90 || i % 10 == 0 || i % 10 == 9;
    if (ring != (Board[i] == Border)) return false;
    black += Board[i] == Black;
    white += Board[i] == White;
  }
  return DiscCount[Black] == black && DiscCount[White] == white;
}

TEST_F(Shield, ClosingDuringTheBlinkLeavesTheMoveUnplayed) {
  // Played on the fixture's view, so this turn runs to its end, reply included, before the closing
  // view is installed.
  HumanMove(34);
  Closer closer(Closer::When::FirstWait);
  Use(closer);
  const std::string before = BoardText();
  const std::int32_t count = MoveCount;

  ChooseColour(White);  // the computer, now Black, is to move

  EXPECT_TRUE(Closing);
  // A single wait shows that the blink ended at the first point after closing and did not run
  // through its remaining waits.
  EXPECT_EQ(closer.Count(ViewCall::Wait), 1);
  EXPECT_EQ(BoardText(), before);
  EXPECT_EQ(MoveCount, count);
  EXPECT_EQ(SideToMove, Black);
  EXPECT_TRUE(IsConsistent());
  EXPECT_FALSE(Busy);
  EXPECT_EQ(closer.messageCount, 0);
}

TEST_F(Shield, ClosingDuringAPassPauseShowsNoMessage) {
  // Black's 16 turns the disc at 17. White's last disc, at 87, has no move, so White passes, and
  // Black could go on at 86.
  SetPosition("------OX------------------------------------------------------OX", Black);
  Closer closer(Closer::When::PassPause);
  Use(closer);

  HumanMove(16);

  EXPECT_EQ(closer.messageCount, 0);
  // The pass is already recorded when the pause begins; closing holds back only the message.
  EXPECT_EQ(RecordText(), "F1 **");
  EXPECT_EQ(SideToMove, Black);
  EXPECT_TRUE(IsConsistent());
  EXPECT_FALSE(Busy);
}

TEST_F(Shield, ClosingDuringTheSearchStopsItAndPlaysNothing) {
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[1]);
  }
  ASSERT_GT(CollectMoves(), 1);
  Level = 6;
  Closer closer(Closer::When::NewBestMove);
  Use(closer);
  // Copied first, because the turn may fill MoveList anew.
  const Square human = MoveList[1];

  HumanMove(human);

  EXPECT_FALSE(SearchesPending());
  EXPECT_EQ(closer.Count(ViewCall::RefreshAnalysis), 2);  // headings, then the first best move
  EXPECT_EQ(History[MoveCount].square, human);
  EXPECT_EQ(SideToMove, ComputerColour);
  EXPECT_EQ(closer.Count(ViewCall::DrawSquare), 0);
  EXPECT_TRUE(IsConsistent());
  EXPECT_FALSE(Busy);
}

TEST_F(Shield, ClosingDuringTheReplayOfALoadStopsIt) {
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_GT(CollectMoves(), 0);
    HumanMove(MoveList[1]);
  }
  const std::string path =
      (std::filesystem::temp_directory_path() / "virelle-closing-replay.vir").string();
  WriteGameFile(path);
  Closer closer(Closer::When::ReplayWait);
  Use(closer);

  // Loading still reports success, although the replay stops after its first move.
  EXPECT_TRUE(LoadGameFile(path));

  EXPECT_EQ(MoveCount, 1);
  // The limit stays with the one move replayed, so redo cannot reach moves that were never put on
  // the board.
  EXPECT_EQ(RedoLimit, 1);
  EXPECT_TRUE(IsConsistent());
  EXPECT_FALSE(Busy);
  std::filesystem::remove(path);
}

TEST_F(Shield, NoWindowIsAskedAnythingOnceClosing) {
  Closing = true;
  // Forgets earlier calls, so the count below covers only what happens after closing.
  view.Clear();
  PlayerChoice = White;
  NewGame();
  Pause(350);
  EXPECT_EQ(view.callCount, 0);
}

}  // namespace
}  // namespace virelle::testing
