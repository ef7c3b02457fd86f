#include "game/edit_mode.h"

#include "engine/board.h"
#include "game/commands.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

void EditSquare(Square square, std::int32_t colour) {
  Board[square] = Board[square] == colour ? Empty : colour;
  StartFromBoard(SideToMove);
  View().RefreshBoard();
  ShowStatus();
}

void ChooseSideToMove(std::int32_t colour) {
  // A click while a search, an undo, a redo or a load runs would change the
  // turn under that operation's feet.
  RunCommand(Command::ChooseSideToMove, [colour] {
    if (!EditMode || SideToMove == colour) return;
    StartFromBoard(colour);
    ShowStatus();
    PlayerChoice = 3;
    GameMode = TwoPlayers;
    View().UpdatePlayerMenu();
  });
}

}  // namespace virelle
