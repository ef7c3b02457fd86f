#include "game/flow.h"

#include "engine/board.h"
#include "engine/clock.h"
#include "engine/evaluate.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "game/analysis.h"
#include "game/commands.h"
#include "game/guards.h"
#include "game/search_thread.h"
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

// The search runs on its thread, on a copy of the game's state, while this
// one waits in the view, showing each new best root move as it comes. The
// result says `stopped` when the window closed meanwhile: the search is then
// stopped and awaited before anything else goes on.
SelectionResult AwaitComputerMove(const SelectionInput& input) {
  const SearchTicket ticket = QueueSearch(input, SearchStart, View());
  AnalysisFigures figures;
  for (;;) {
    // Read first: whatever the search handed back before it ended is queued.
    const bool ended = SearchEnded(ticket);
    while (!Closing && TakeSearchFigures(ticket, figures)) ShowAnalysis(figures);
    if (Closing) break;
    if (ended) return TakeSearchResult(ticket);
    View().WaitForSearch();
  }
  StopSearch(ticket);
  AwaitSearch(ticket);
  return TakeSearchResult(ticket);
}

// An ahead-search that the turn took over: its refreshes from now on, as
// the turn's own search would show them. Stopped when the window closes.
// Left at the idle priority, it is watched: on a machine whose cores other
// work keeps busy it would hardly move on, so the turn gives it up and
// searches `input` at the normal priority.
SelectionResult AwaitAdoptedMove(const SelectionInput& input) {
  const bool watched = !AdoptedAtNormalPriority();
  PanelFigures panel;
  for (;;) {
    const bool ended = AdoptedSearchEnded();
    while (!Closing && TakeAdoptedFigures(panel)) ShowAnalysis(FiguresOf(panel, SearchStart));
    if (Closing) break;
    if (ended) return TakeAdoptedResult();
    if (!watched) {
      View().WaitForSearch();
    } else if (AdoptedSearchStarved()) {
      GiveUpAdoptedSearch();
      return AwaitComputerMove(input);
    } else {
      View().WaitForSearchAtMost(StarvationWatchMilliseconds);
    }
  }
  StopThinkingAhead();
  return TakeAdoptedResult();
}

// The computer's choice: what was thought ahead for this very input when
// there is one, else a search of its own.
SelectionResult ChooseComputerMove() {
  const SelectionInput input = CurrentSelectionInput();
  SelectionResult result;
  switch (AdoptAheadSearch(input, View(), result)) {
    case AheadAnswer::Done:
      return result;
    case AheadAnswer::Running:
      return AwaitAdoptedMove(input);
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
  PrepareSearchThread();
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
  if (!MayRun(Command::NewGame)) return;
  StopThinkingAhead();
  BusyScope busy;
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
}

void ChooseColour(std::int32_t colour) {
  if (!MayRun(Command::ChooseColour)) return;
  StopThinkingAhead();
  BusyScope busy;
  PlayerChoice = colour;
  EditMode = false;
  View().UpdatePlayerMenu();
  GameMode = AgainstComputer;
  HumanColour = colour;
  ComputerColour = 3 - colour;
  // On a set-up position the person may have no move: the turns go on from their pass.
  if (ComputerColour == SideToMove || (!IsGameOver() && CollectMoves() == 0)) TurnLoop();
}

void ChooseTwoPlayers() {
  if (!MayRun(Command::ChooseTwoPlayers)) return;
  PlayerChoice = 3;
  EditMode = false;
  View().UpdatePlayerMenu();
  GameMode = TwoPlayers;
  UpdateCommandStates();
  UpdateThinkingAhead();
}

void ToggleEditMode() {
  if (!MayRun(Command::ToggleEditMode)) return;
  EditMode = !EditMode;
  View().SetEditModeMark(EditMode);
  UpdateThinkingAhead();
}

void HumanMove(Square square) {
  if (!MayRun(Command::HumanMove) || IsGameOver() || !IsLegalMove(square, SideToMove)) return;
  // The whole turn, the computer's reply and the forced passes included, runs
  // shielded: nothing that arrives during its waits may change the position.
  BusyScope busy;
  View().SetBoardPointer(Pointer::Arrow);
  View().SetScreenPointer(Pointer::Default);
  RedoLimit = 0;
  PlayMove(square, SideToMove);
  View().RefreshBoard();
  PassCount = 0;
  SwitchSides();
  ShowStatus();
  TurnLoop();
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
  if (!MayRun(Command::ChooseLevel)) return;
  Level = level;
  View().UpdateLevelMenu();
  UpdateThinkingAhead();
}

void CloseGame() {
  if (Closing) return;
  Closing = true;
  // The searches stop inside their trees; the turn that waits for one
  // awaits it and plays nothing.
  StopAllSearches();
  StopThinkingAhead();
  WriteSettings();
}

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
