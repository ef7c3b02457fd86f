/*
 * Plays whole turns through the game's flow and checks the board, the record of moves and what the
 * view was asked to do. The tests use the GameTest fixture, whose SilentView logs its calls and
 * messages. A test usually sets a position, clears that log, makes one flow call and compares the
 * outcome, so the log holds that call's effects alone. Squares are numbered row times ten plus
 * column, so F1 is 16 and C4 is 43. The game state is global, and the order of set-up calls
 * therefore matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/search.h"
#include "game/advanced_options.h"
#include "game/flow.h"
#include "game/settings.h"
#include "game/state.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

using Flow = GameTest;

constexpr std::string_view Empty8 = "--------";

// Joins eight rows, row 1 first, into the 64 characters that SetPosition reads; each row must have
// eight characters, or the ones after it shift to other squares.
std::string Rows(std::string_view r1, std::string_view r2, std::string_view r3, std::string_view r4,
                 std::string_view r5, std::string_view r6, std::string_view r7, std::string_view r8) {
  std::string text;
  for (std::string_view r : {r1, r2, r3, r4, r5, r6, r7, r8}) text += r;
  return text;
}

// Black (the human) plays F1; White then has no move while Black keeps F8.
const std::string ComputerMustPass =
    Rows("------OX", Empty8, Empty8, Empty8, Empty8, Empty8, Empty8, "------OX");
// Black's only move is C4; White answers on F1 or F8, after which Black is
// stuck: White plays its other move, and then neither side can move.
const std::string HumanMustPass =
    Rows("------XO", Empty8, Empty8, "XO------", Empty8, Empty8, Empty8, "------XO");
// Black fills the last square, H8.
const std::string OneSquareLeft = Rows("XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                       "XXXXXXXX", "XXXXXXXX", "XXXXXXO-");

std::string MessageText(const SilentView& v, int i) { return v.messages[i].text; }

// The ASSERT guards the indexing below it, but it leaves only this helper: the calling test goes
// on after a failure here.
void ExpectMessage(const SilentView& v, int i, std::string_view text, std::string_view caption,
                   MessageIcon icon) {
  ASSERT_GT(v.messageCount, i);
  EXPECT_EQ(v.messages[i].text, text);
  EXPECT_EQ(v.messages[i].caption, caption);
  EXPECT_EQ(v.messages[i].icon, icon);
}

// The wait asked of the view right before the message box number i.
int WaitBeforeMessage(const SilentView& v, int i) {
  int wait = -1;
  // A wait counts only when it is the last call before the message: Wait 350 then ShowMessage 0
  // gives 350, while a DrawSquare between them resets it to -1. The second bound keeps the index
  // inside the log when more calls were counted than it has room for.
  for (int k = 0; k < v.callCount && k < SilentView::CallLogSize; ++k) {
    const ViewCallEntry& e = v.calls[k];
    if (e.call == ViewCall::Wait) wait = e.value;
    if (e.call == ViewCall::ShowMessage && e.value == i) return wait;
    if (e.call != ViewCall::Wait) wait = -1;
  }
  return -1;
}

// Level and TraceEnabled first get values other than the expected ones, so the checks prove that
// StartUp sets them. The configuration home points at a folder just removed, so the user's own
// saved settings cannot change the result.
TEST_F(Flow, StartUpLeavesTheHumanBlackToMoveAtTheStartPosition) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "virelle-startup";
  std::filesystem::remove_all(home);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  Level = 9;
  TraceEnabled = true;
  view.Clear();

  StartUp();

  EXPECT_EQ(BoardText(), "---------------------------OX------XO---------------------------");
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(HumanColour, Black);
  EXPECT_EQ(ComputerColour, White);
  EXPECT_EQ(GameMode, AgainstComputer);
  EXPECT_EQ(PlayerChoice, Black);
  EXPECT_EQ(Level, 4);
  EXPECT_FALSE(TraceEnabled);
  EXPECT_FALSE(Busy);
  EXPECT_FALSE(EditMode);
  EXPECT_EQ(PrincipalVariation[0][0], NoMove);
  EXPECT_FALSE(view.redoEnabled);
  EXPECT_FALSE(view.undoEnabled);
  EXPECT_EQ(view.Count(ViewCall::ForgetDrawnSquares), 1);
  EXPECT_EQ(view.Count(ViewCall::UpdateLevelMenu), 1);
  EXPECT_EQ(view.Count(ViewCall::UpdatePlayerMenu), 1);
  ASSERT_NE(view.Find(ViewCall::RefreshAnalysis), nullptr);
  EXPECT_EQ(view.Find(ViewCall::RefreshAnalysis)->value, 1);
  // Nothing is drawn: the window paints the board when it first shows.
  EXPECT_EQ(view.Count(ViewCall::RefreshBoard), 0);
  EXPECT_EQ(view.Count(ViewCall::DrawSquare), 0);
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(home);
}

// The computer, Black, may open on any of the four legal squares: D3 (34), C4 (43), F5 (56) or E6
// (65). Exactly six DrawSquare calls, at 60 ms each, make the 360 ms; the final drawing of the
// move must therefore not use that call.
TEST_F(Flow, NewGameWithTheHumanWhiteLetsTheComputerOpenWithABlink) {
  PlayerChoice = White;
  view.Clear();

  NewGame();

  ASSERT_EQ(MoveCount, 1);
  const Square opening = History[1].square;
  EXPECT_TRUE(opening == 34 || opening == 65 || opening == 43 || opening == 56) << opening;
  EXPECT_EQ(Board[opening], Black);
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(HumanColour, White);
  EXPECT_EQ(ComputerColour, Black);
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(Busy);
  EXPECT_EQ(view.messageCount, 0);
  // Shown and hidden three times, 60 ms each, then played and drawn.
  ASSERT_EQ(view.Count(ViewCall::DrawSquare), 6);
  // Even draws show the disc and odd ones hide it. The count asserted above ensures that Find has
  // an entry for each i.
  for (int i = 0; i < 6; ++i) {
    const ViewCallEntry* draw = view.Find(ViewCall::DrawSquare, i);
    EXPECT_EQ(draw->value, opening);
    EXPECT_EQ(draw->extra, i % 2 == 0 ? Black : Empty);
  }
  EXPECT_EQ(view.Count(ViewCall::Wait), 6);
  EXPECT_EQ(view.waitedMilliseconds, 360);
  EXPECT_EQ(view.screenPointer, Pointer::Default);
}

// After D3 and its answer Black is to move. Taking White gives Black to the computer, so a third
// move is played within ChooseColour itself.
TEST_F(Flow, ChoosingTheSideToMoveMakesTheComputerMoveAtOnce) {
  HumanMove(34);  // D3; the computer answers
  ASSERT_EQ(MoveCount, 2);
  ASSERT_EQ(SideToMove, Black);

  ChooseColour(White);

  EXPECT_EQ(MoveCount, 3);
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(HumanColour, White);
  EXPECT_EQ(ComputerColour, Black);
  EXPECT_EQ(PlayerChoice, White);
  EXPECT_FALSE(Busy);
}

// With two players D3 gets no answer, so White is to move and choosing White must play nothing:
// the count stays at 1. EditMode is set beforehand to show that the choice clears it.
TEST_F(Flow, ChoosingTheOtherSideHandsTheMoveToTheHuman) {
  ChooseTwoPlayers();
  HumanMove(34);
  ASSERT_EQ(SideToMove, White);
  EditMode = true;

  ChooseColour(White);

  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(GameMode, AgainstComputer);
  EXPECT_EQ(PlayerChoice, White);
  EXPECT_FALSE(EditMode);
}

// The panel switched on after the computer's turn shows that turn's figures
// with the time its search took, not the time since it began.
TEST_F(Flow, ThePanelSwitchedOnLaterShowsTheTimeOfTheSearch) {
  Level = 3;
  HumanMove(34);  // D3; the computer searches its answer
  ASSERT_EQ(MoveCount, 2);
  const AnalysisFigures afterTurn = view.analysis;
  ASSERT_FALSE(afterTurn.headingsOnly);
  // This delay would show in the elapsed time if the panel measured it up to the moment it is
  // switched on.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  // Level and coefficients are copied from the current state, so the trace is the only option that
  // changes.
  AdvancedOptions options;
  options.level = Level;
  options.coefficients = {CoefStructure, CoefMobility1, CoefMobility2, CoefFrontier, CoefDiscs};
  options.trace = true;
  ApplyAdvancedOptions(options);

  ASSERT_TRUE(TraceEnabled);
  // Figures leaves the time out, which is why elapsedDays is compared separately.
  EXPECT_EQ(Figures(view.analysis), Figures(afterTurn));
  EXPECT_EQ(view.analysis.elapsedDays, afterTurn.elapsedDays);
  TraceEnabled = false;
}

// F1 turns G1, which leaves White only G8, hemmed in between the edge and H8. The single pass does
// not end the game, because Black can still play F8.
TEST_F(Flow, TheComputersForcedPassIsAnnouncedAfterAPause) {
  SetPosition(ComputerMustPass, Black);
  view.Clear();

  HumanMove(16);  // F1

  EXPECT_EQ(RecordText(), "F1 **");
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(PassCount, 1);
  ASSERT_EQ(view.messageCount, 1);
  ExpectMessage(view, 0, "L'ordinateur est obligé de passer son tour", "Passer",
                MessageIcon::Information);
  EXPECT_EQ(WaitBeforeMessage(view, 0), 350);
  EXPECT_FALSE(IsGameOver());
}

TEST_F(Flow, TheHumansForcedPassIsAnnouncedAndTheComputerMovesAgain) {
  SetPosition(HumanMustPass, Black);
  view.Clear();

  HumanMove(43);  // C4

  // C4, White's two moves with Black's passes after them, and White's pass.
  ASSERT_EQ(MoveCount, 6);
  // The search may pick F1 (16) or F8 (86) first; the sum, 102, accepts either order.
  EXPECT_EQ(History[2].square + History[4].square, 16 + 86);
  EXPECT_EQ(History[3].square, Pass);
  EXPECT_EQ(History[5].square, Pass);
  EXPECT_EQ(History[6].square, Pass);
  EXPECT_EQ(PassCount, 2);
  EXPECT_TRUE(IsGameOver());
  ASSERT_EQ(view.messageCount, 4);
  ExpectMessage(view, 0, "Vous êtes obligé de passer votre tour", "Passer", MessageIcon::Warning);
  ExpectMessage(view, 1, "Vous êtes obligé de passer votre tour", "Passer", MessageIcon::Warning);
  ExpectMessage(view, 2, "L'ordinateur est obligé de passer son tour", "Passer",
                MessageIcon::Information);
  ExpectMessage(view, 3, "La partie est terminée", "Fin de partie", MessageIcon::Warning);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitBeforeMessage(view, i), 350) << i;
}

// A colour chosen on a set-up position where the person, to move, has no
// move: their pass comes first, then the computer plays on, as after a move.
TEST_F(Flow, AColourChosenWhereThePersonMustPassStartsWithTheirPass) {
  const std::string humanPass = "Vous êtes obligé de passer votre tour";
  struct Case {
    const char* what;
    std::string position;
    const char* record;
    std::vector<std::string> messages;
  };
  // In the first case White's H6 turns G7, which reopens H8 for Black, so a single pass is
  // announced. In the second, F1 turns Black's only disc: Black passes again, White passes too,
  // and the game ends with four messages.
  const Case cases[] = {
      {"the computer's move, then the person's", Rows("----O---", Empty8, "---X----", Empty8, Empty8, "-----X--",
                                                    "------X-", "-----O--"),
       "** H6", {humanPass}},
      {"the computer's move, then the end", Rows("------XO", Empty8, Empty8, Empty8, Empty8, Empty8, Empty8, Empty8),
       "** F1 ** **",
       {humanPass, humanPass, "L'ordinateur est obligé de passer son tour", "La partie est terminée"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two-player mode keeps the computer from playing until ChooseColour is called, and
    // clearing the view after it leaves only that call's messages in the log.
    SetPosition(c.position, Black);
    ChooseTwoPlayers();
    view.Clear();

    ChooseColour(Black);

    EXPECT_EQ(RecordText(), c.record);
    EXPECT_EQ(SideToMove, Black);
    EXPECT_FALSE(Busy);
    ASSERT_EQ(view.messageCount, static_cast<int>(c.messages.size()));
    for (int i = 0; i < view.messageCount; ++i) EXPECT_EQ(MessageText(view, i), c.messages[i]) << i;
    EXPECT_EQ(WaitBeforeMessage(view, 0), 350);
  }
}

// Same position as the computer's forced pass, but here White is a person, so the message
// addresses the player and carries the warning icon.
TEST_F(Flow, BetweenTwoPlayersAPassHandsTheMoveBack) {
  SetPosition(ComputerMustPass, Black);
  ChooseTwoPlayers();
  view.Clear();

  HumanMove(16);

  EXPECT_EQ(RecordText(), "F1 **");
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(PassCount, 1);
  ASSERT_EQ(view.messageCount, 1);
  ExpectMessage(view, 0, "Vous êtes obligé de passer votre tour", "Passer", MessageIcon::Warning);
}

// H8 turns G8 and fills the board. The game is over without any pass, and this ending shows no
// message, unlike the one after two passes.
TEST_F(Flow, AFullBoardEndsTheGameWithoutAMessage) {
  SetPosition(OneSquareLeft, Black);

  HumanMove(88);

  EXPECT_TRUE(IsBoardFull());
  EXPECT_TRUE(IsGameOver());
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(view.messageCount, 0);
}

TEST_F(Flow, ChoosingAColourAfterTwoPassesOnlyRepeatsTheEnd) {
  SetPosition(HumanMustPass, Black);
  HumanMove(43);
  ASSERT_EQ(PassCount, 2);
  ASSERT_EQ(SideToMove, Black);
  // The whole snapshot cannot be compared afterwards, since the choice changes the colours; only
  // the count, the passes and the board must stay.
  const GameSnapshot before = GameSnapshot::Take();
  view.Clear();

  ChooseColour(White);  // the computer, now Black, is to move

  EXPECT_EQ(MoveCount, before.moveCount);
  EXPECT_EQ(PassCount, 2);
  EXPECT_TRUE(Board == before.board);
  ASSERT_EQ(view.messageCount, 1);
  EXPECT_EQ(MessageText(view, 0), "La partie est terminée");
}

TEST_F(Flow, AGameEndsWhenTheRecordIsFull) {
  // 99 passes already in the record, White to move between two players.
  ChooseTwoPlayers();
  // Records are numbered from 1. The passes are written straight into the record, so the board
  // keeps the start position, where E3 is legal for White, and that move becomes record 100.
  for (int k = 1; k <= 99; ++k) History[k].square = Pass;
  MoveCount = 99;
  SideToMove = White;
  view.Clear();

  HumanMove(35);  // E3

  EXPECT_EQ(MoveCount, 100);
  EXPECT_TRUE(IsRecordFull());
  EXPECT_TRUE(IsGameOver());
  ASSERT_EQ(view.messageCount, 1);
  EXPECT_EQ(MessageText(view, 0), "La partie est terminée");

  const GameSnapshot full = GameSnapshot::Take();
  // The assertion makes sure that MoveList[1] holds a real move, so the refusal that follows can
  // only come from the full record.
  ASSERT_GT(CollectMoves(), 0);
  HumanMove(MoveList[1]);  // legal on the board, but there is no record left for it
  EXPECT_TRUE(GameSnapshot::Take() == full);
}

// White has no move on this board, so equal snapshots also show that no further pass was recorded.
TEST_F(Flow, AComputerTurnWhenTheGameIsOverChangesNothing) {
  SetPosition(OneSquareLeft, White);
  HumanColour = Black;
  ComputerColour = White;
  PassCount = 2;
  const GameSnapshot before = GameSnapshot::Take();

  ComputerTurn();

  EXPECT_TRUE(GameSnapshot::Take() == before);
}

// A1 is empty but turns nothing, and 44 (D4) holds a disc. Neither may cause even a redraw, hence
// the check for no view calls.
TEST_F(Flow, IllegalSquaresAreIgnored) {
  view.Clear();
  const GameSnapshot before = GameSnapshot::Take();
  HumanMove(11);  // A1
  HumanMove(44);  // occupied
  EXPECT_TRUE(GameSnapshot::Take() == before);
  EXPECT_EQ(view.callCount, 0);
}

TEST_F(Flow, PauseAsksTheViewToWaitOnlyForAPositiveTime) {
  Pause(0);
  Pause(-5);
  EXPECT_EQ(view.Count(ViewCall::Wait), 0);
  Pause(10);
  ASSERT_EQ(view.Count(ViewCall::Wait), 1);
  EXPECT_EQ(view.Find(ViewCall::Wait)->value, 10);
}

// The snapshot includes EditMode, so it can match only after the second toggle.
TEST_F(Flow, EditModeTogglesItsMarkAndNothingElse) {
  const GameSnapshot before = GameSnapshot::Take();
  ToggleEditMode();
  EXPECT_TRUE(EditMode);
  EXPECT_TRUE(view.editModeMark);
  ToggleEditMode();
  EXPECT_FALSE(EditMode);
  EXPECT_FALSE(view.editModeMark);
  EXPECT_TRUE(GameSnapshot::Take() == before);
}

}  // namespace
}  // namespace virelle::testing
