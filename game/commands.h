// Every command of the game, from the windows, the keyboard and the tool,
// goes through one gate, RunCommand: whether it acts while a long operation
// runs (Busy: the computer's turn, an undo, a redo, a save, a load, the
// replay of a loaded game, an analysis refresh letting messages through),
// what it stops first, whether it holds Busy itself, and thinking ahead
// again afterwards, all read from the one table in commands.cpp.
#pragma once

namespace virelle {

enum class Command {
  NewGame,
  ChooseColour,
  ChooseTwoPlayers,
  ChooseLevel,
  HumanMove,
  Undo,
  Redo,
  SaveGame,
  LoadGame,
  BoardPress,         // a press on the board: a move, or an edit in edit mode
  BoardPointer,       // the board's pointer shape following the pointer
  ChooseSideToMove,   // a click on a side indicator in edit mode
  IndicatorPointer,   // the pointer over a side indicator
  ToggleEditMode,
  About,
  AdvancedOptions,    // the advanced options dialog's OK
  MoveCursor,         // the keyboard's cursor on the board
  ChooseAid,          // a mark of the aids turned on or off
  ShowMoveList,       // the list of moves opened or closed
  ShowReview,         // the review of the game opened, closed, stopped or resumed
  GoToRecord,         // a move chosen in the list: a walk of undos and redos
  Help,               // the help window
  Hint,               // a hint for the person to move
  Quit,
};

// Whether the command acts now; false while Busy for all those that would
// change the game under the running operation's feet.
bool MayRun(Command command);

// The gate. When the command may run: the ahead-searches stop if it changes
// what they read, Busy is held for a long command, `body` runs, and, the
// outermost operation over, the computer thinks ahead again for the
// position as it then stands. False when the command was refused.
template <class Body>
bool RunCommand(Command command, Body&& body);

// The gate's two halves, for RunCommand: what comes before the body, and,
// however it ends, what comes after.
class CommandScope {
 public:
  explicit CommandScope(Command command);
  ~CommandScope();
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  bool before_;  // Busy as it was
};

template <class Body>
bool RunCommand(Command command, Body&& body) {
  if (!MayRun(command)) return false;
  CommandScope scope(command);
  body();
  return true;
}

}  // namespace virelle
