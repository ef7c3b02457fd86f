#include "game/undo.h"

#include "engine/board.h"
#include "game/commands.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

namespace {

bool IsComputersOpeningOnly() {
  return MoveCount == 1 && SideToMove == HumanColour && GameMode == AgainstComputer;
}

// Where both commands come to rest: a side with a legal move that a human plays.
bool HumanCanPlay() {
  return CollectMoves() > 0 && (SideToMove == HumanColour || GameMode != AgainstComputer);
}

void ArrowPointers() {
  View().SetBoardPointer(Pointer::Arrow);
  View().SetScreenPointer(Pointer::Default);
}

}  // namespace

void Undo() {
  RunCommand(Command::Undo, [] {
    // The end of the line that can be replayed is fixed before the first take-back.
    if (RedoLimit == 0) RedoLimit = MoveCount;
    if (MoveCount < 1 || IsComputersOpeningOnly()) return;
    ArrowPointers();
    for (;;) {
      SwitchSides();
      TakeBackRecord(SideToMove);
      View().RefreshBoard();
      ShowStatus();
      if (Closing || MoveCount == 0 || IsComputersOpeningOnly() || HumanCanPlay()) break;
    }
    PassCount = 0;
    ShowStatus();
  });
}

void Redo() {
  if (!CanRedo()) return;
  RunCommand(Command::Redo, [] {
    ArrowPointers();
    for (;;) {
      if (ReplayNextRecord()) View().RefreshBoard();
      SwitchSides();
      ShowStatus();
      if (Closing || MoveCount >= RedoLimit || HumanCanPlay()) break;
    }
  });
}

}  // namespace virelle
