#include "game/flow.h"

#include <memory>

#include "engine/board.h"
#include "engine/clock.h"
#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "game/analysis.h"
#include "game/commands.h"
#include "game/guards.h"
#include "game/search_wake.h"
#include "game/selection_runner.h"
#include "game/settings.h"
#include "game/state.h"
#include "game/think_ahead.h"
#include "game/view.h"

namespace virelle {

void (*ComputerMoveHook)(Square square) = nullptr;

namespace {

constexpr int PassPause = 350;
constexpr int BlinkPause = 60;
constexpr int BlinkCount = 3;

// The chosen square blinks before it is played. False when the program began
// to close meanwhile: the square is left empty and the move is not played.
bool BlinkSquare(Square square) {
  for (int i = 0; i < BlinkCount; ++i) {
    Board[square] = SideToMove;
    View().DrawSquare(square / 10, square % 10);
    Pause(BlinkPause);
    Board[square] = Empty;
    View().DrawSquare(square / 10, square % 10);
    Pause(BlinkPause);
    if (Closing) return false;
  }
  return true;
}

// The turn's own runner: at the normal priority, on every search thread,
// made once. With the search a turn took over, the only searches a turn
// waits for; nothing but the turn stops them, when it ends or the window
// closes.
class TurnSearches {
 public:
  SelectionRunner& Own() { return *own_; }
  // Whether the turn's search runs, a stopped one until it has ended.
  bool Pending() const { return !own_->Ended() || (adopted_ != nullptr && !adopted_->Ended()); }
  void Stop() {
    own_->Stop();
    if (adopted_ != nullptr) adopted_->Stop();
  }
  // The own runner only: at the normal priority, it ends within milliseconds.
  void AwaitOwn() { own_->Await(); }
  void Adopt(SelectionRunner* runner) { adopted_ = runner; }
  FastSearchBuild build = BestFastSearchBuild();

 private:
  const std::unique_ptr<SelectionRunner> own_ = MakeSelectionRunner(SearchPriority::Normal, 0);
  SelectionRunner* adopted_ = nullptr;
};

TurnSearches& TheTurnSearches() {
  static TurnSearches searches;
  return searches;
}

// Shows the runner's refreshes as they come until its search ends, the
// view waiting between them. A `watched` search (taken over, left at the
// idle priority) is looked at every watch period and given up when starved
// (`givenUp`; the result then says stopped). Closing stops the search.
SelectionResult AwaitRunner(SelectionRunner& runner, AdoptedSearch* watched, bool* givenUp) {
  PanelFigures panel;
  for (;;) {
    // Read first: whatever the search handed back before it ended is shown.
    const bool ended = runner.Ended();
    while (!Closing && runner.TakeRefresh(panel)) ShowAnalysis(FiguresOf(panel, SearchStart));
    if (Closing) break;
    if (ended) return runner.TakeResult();
    if (watched == nullptr) {
      View().WaitForSearch();
    } else if (AdoptedSearchStarved(*watched)) {
      *givenUp = true;
      break;
    } else {
      View().WaitForSearchAtMost(StarvationWatchMilliseconds);
    }
  }
  runner.Stop();
  SelectionResult stopped;
  stopped.stopped = true;
  return stopped;
}

// The search runs on the turn's runner, on a copy of the game's state,
// while this thread waits in the view, showing each new best root move as
// it comes. Stopped and awaited when the window closes meanwhile.
SelectionResult AwaitComputerMove(const SelectionInput& input) {
  TurnSearches& turn = TheTurnSearches();
  turn.Own().Start({input, turn.build});
  const SelectionResult result = AwaitRunner(turn.Own(), nullptr, nullptr);
  if (Closing) turn.AwaitOwn();
  return result;
}

// An ahead-search that the turn took over: its refreshes from now on, as
// the turn's own search would show them. Left at the idle priority, it is
// watched: on a machine whose cores other work keeps busy it would hardly
// move on, so the turn gives it up and searches `input` on its own runner.
// Either way the runner goes back to the ahead-searches when the turn is
// done with it.
SelectionResult AwaitAdoptedMove(const SelectionInput& input, AdoptedSearch& adopted) {
  TurnSearches& turn = TheTurnSearches();
  turn.Adopt(adopted.runner);
  bool givenUp = false;
  const SelectionResult result = AwaitRunner(*adopted.runner, adopted.normalPriority ? nullptr : &adopted, &givenUp);
  turn.Adopt(nullptr);
  GiveBackAdoptedSearch(adopted, givenUp);
  return givenUp ? AwaitComputerMove(input) : result;
}

// The computer's choice: what was thought ahead for this very input when
// there is one, else a search of its own.
SelectionResult ChooseComputerMove() {
  const SelectionInput input = CurrentSelectionInput();
  SelectionResult result;
  AdoptedSearch adopted;
  switch (AdoptAheadSearch(input, result, adopted)) {
    case AheadAnswer::Done:
      return result;
    case AheadAnswer::Running:
      return AwaitAdoptedMove(input, adopted);
    case AheadAnswer::None:
    case AheadAnswer::GivenUp:
      break;
  }
  return AwaitComputerMove(input);
}

// The search, under Busy and the hourglass. NoMove when it was stopped; else
// the game shows its figures from now on.
Square SearchComputerMove() {
  BusyScope busy;
  ShowAnalysis(SearchFigures(true));
  HourglassScope hourglass;
  SearchStart = ClockDays();
  if (Closing) return NoMove;
  const SelectionResult result = ChooseComputerMove();
  if (Closing || result.stopped) return NoMove;
  ApplySelectionFigures(result);
  SearchDuration = ClockDays() - SearchStart;
  ShowAnalysis(SearchFigures(false));
  return result.square;
}

void ForcedPass(const char* text, MessageIcon icon) {
  RecordPass();
  ++PassCount;
  Pause(PassPause);
  View().ShowMessage(text, "Passer", icon);
}

}  // namespace

void InitGameState() {
  InitCoefficients();
  ResetBoard();
  InitTables();
  View().ForgetDrawnSquares();
  GameMode = AgainstComputer;
  HumanColour = Black;
  ComputerColour = 3 - HumanColour;
  SideToMove = Black;
  MoveCount = 0;
  Level = 4;
  PassCount = 0;
  PlayerChoice = HumanColour;
  Busy = false;
  RedoLimit = 0;
  TraceEnabled = false;
  EditMode = false;
  StartSearchThreads();
  TheTurnSearches();
  PrepareThinkingAhead();
}

void StartUp() {
  InitGameState();
  ReadSettings();
  View().UpdateLevelMenu();
  View().UpdatePlayerMenu();
  UpdateCommandStates();
  ShowAnalysis(SearchFigures(true));
  UpdateThinkingAhead();
}

void NewGame() {
  RunCommand(Command::NewGame, [] {
    ResetBoard();
    InitTables();
    HumanColour = PlayerChoice;
    ComputerColour = 3 - HumanColour;
    SideToMove = Black;
    MoveCount = 0;
    PassCount = 0;
    RedoLimit = 0;
    EditMode = false;
    View().UpdatePlayerMenu();
    View().RefreshBoard();
    ShowStatus();
    ShowAnalysis(SearchFigures(true));
    if (ComputerColour == SideToMove) TurnLoop();
  });
}

void ChooseColour(std::int32_t colour) {
  RunCommand(Command::ChooseColour, [colour] {
    PlayerChoice = colour;
    EditMode = false;
    View().UpdatePlayerMenu();
    GameMode = AgainstComputer;
    HumanColour = colour;
    ComputerColour = 3 - colour;
    // On a set-up position the person may have no move: the turns go on from their pass.
    if (ComputerColour == SideToMove || (!IsGameOver() && CollectMoves() == 0)) TurnLoop();
  });
}

void ChooseTwoPlayers() {
  RunCommand(Command::ChooseTwoPlayers, [] {
    PlayerChoice = 3;
    EditMode = false;
    View().UpdatePlayerMenu();
    GameMode = TwoPlayers;
    UpdateCommandStates();
  });
}

void ToggleEditMode() {
  RunCommand(Command::ToggleEditMode, [] {
    EditMode = !EditMode;
    View().SetEditModeMark(EditMode);
  });
}

void HumanMove(Square square) {
  if (IsGameOver() || !IsLegalMove(square, SideToMove)) return;
  // The whole turn, the computer's reply and the forced passes included, runs
  // shielded: nothing that arrives during its waits may change the position.
  RunCommand(Command::HumanMove, [square] {
    View().SetBoardPointer(Pointer::Arrow);
    View().SetScreenPointer(Pointer::Default);
    RedoLimit = 0;
    PlayMove(square, SideToMove);
    View().RefreshBoard();
    PassCount = 0;
    SwitchSides();
    ShowStatus();
    TurnLoop();
  });
}

void ComputerTurn() {
  if (Closing || IsGameOver()) return;
  RedoLimit = 0;
  if (CollectMoves() == 0) {
    ForcedPass("L'ordinateur est obligé de passer son tour", MessageIcon::Information);
  } else {
    const Square square = SearchComputerMove();
    if (square == NoMove || !BlinkSquare(square)) return;
    PlayMove(square, SideToMove);
    View().RefreshBoard();
    PassCount = 0;
    if (ComputerMoveHook != nullptr) ComputerMoveHook(square);
  }
  SwitchSides();
  ShowStatus();
}

void TurnLoop() {
  // Entered with the person to move (who then has no move), the loop starts
  // at their pass.
  bool personFirst = GameMode == AgainstComputer && SideToMove == HumanColour;
  for (;;) {
    if (Closing) return;
    if (IsBoardFull() || IsRecordFull()) break;
    if (GameMode == AgainstComputer && !personFirst) {
      ComputerTurn();
      if (Closing) return;
      if (IsBoardFull() || IsRecordFull()) break;
    }
    personFirst = false;
    if (PassCount < 2 && CollectMoves() == 0) {
      ForcedPass("Vous êtes obligé de passer votre tour", MessageIcon::Warning);
      SwitchSides();
      ShowStatus();
      if (Closing) return;
    }
    if (GameMode == AgainstComputer && SideToMove == HumanColour) break;
    if (PassCount >= 2) break;
    if (GameMode != AgainstComputer && CollectMoves() != 0) break;
  }
  // A full board ends the game without a word; two passes, or a record with
  // no room left while moves remain, are announced.
  if (PassCount >= 2 || (IsRecordFull() && !IsBoardFull())) {
    View().ShowMessage("La partie est terminée", "Fin de partie", MessageIcon::Warning);
  }
}

bool CanUndo() {
  return MoveCount >= 1 &&
         !(MoveCount == 1 && SideToMove == HumanColour && GameMode == AgainstComputer);
}

bool CanRedo() { return RedoLimit > MoveCount; }

void UpdateCommandStates() { View().EnableRedoUndo(CanRedo(), CanUndo()); }

void ShowStatus() {
  UpdateCommandStates();
  View().RefreshStatus();
}

void ChooseLevel(std::int32_t level) {
  RunCommand(Command::ChooseLevel, [level] {
    Level = level;
    View().UpdateLevelMenu();
  });
}

void CloseGame() {
  if (Closing) return;
  Closing = true;
  // The searches stop inside their trees; the turn that waits for one is
  // woken, awaits its own and plays nothing.
  TheTurnSearches().Stop();
  StopThinkingAhead();
  WakeSearchWaiter();
  WriteSettings();
}

bool SearchesPending() { return TheTurnSearches().Pending(); }

void StopSearches() {
  TheTurnSearches().Stop();
  StopThinkingAhead();
  TheTurnSearches().AwaitOwn();
}

void SetTurnSearchBuild(const FastSearchBuild& build) { TheTurnSearches().build = build; }

void Pause(std::int32_t milliseconds) {
  if (milliseconds <= 0 || Closing) return;
  View().Wait(milliseconds);
}

void RecountDiscs() {
  DiscCount[Black] = 0;
  DiscCount[White] = 0;
  for (std::int32_t cell : Board) {
    if (cell == Black || cell == White) ++DiscCount[cell];
  }
}

bool ReplayNextRecord() {
  const Square square = History[MoveCount + 1].square;
  if (square == Pass) {
    RecordPass();
    ++PassCount;
    return false;
  }
  PlayMove(square, SideToMove);
  PassCount = 0;
  return true;
}

void StartFromBoard(std::int32_t side) {
  RecountDiscs();
  SideToMove = side;
  MoveCount = 0;
  RedoLimit = 0;
  PassCount = 0;
}

}  // namespace virelle
