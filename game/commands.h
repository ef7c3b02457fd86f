// Which commands act while a long operation runs (Busy: the computer's
// search, an undo, a redo, a save, a load, the replay of a loaded game, an
// analysis refresh letting messages through) and which do nothing: the one
// rule, written whole in commands.cpp. Every command asks it first.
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
  Quit,
};

// Whether the command acts now; false while Busy for all those that would
// change the game under the running operation's feet.
bool MayRun(Command command);

}  // namespace virelle
