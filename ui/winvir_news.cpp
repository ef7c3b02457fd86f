// What a screen reader is told of each change of the game that is not a
// move played: a take-back, a replay, a new game, a load, the level, the
// players, the edit mode; and a press where no move is possible.
#include "engine/board.h"
#include "game/state.h"
#include "ui/board_cursor.h"
#include "ui/board_speech.h"
#include "ui/winvir.h"

namespace virelle {

void Twinvir::Tell(GameChange change, const std::function<void()>& command) {
  const std::int32_t moves = MoveCount;
  const std::int32_t players = PlayerChoice;
  const bool editMode = EditMode;
  const int refreshes = refreshes_;
  if (change == GameChange::NewGame) heading_ = NewGameNews;
  if (change == GameChange::Colour) heading_ = [] { return PlayerNews(PlayerChoice); };
  const bool plays = change == GameChange::NewGame || change == GameChange::Colour;
  if (plays) Play(command);
  else command();
  // A heading no refresh has told: the colour chosen with nothing played.
  const bool headingLeft = static_cast<bool>(heading_);
  heading_ = nullptr;
  switch (change) {
    case GameChange::NewGame: break;
    case GameChange::Colour:
      if (headingLeft && PlayerChoice != players) Announce(PlayerNews(PlayerChoice));
      break;
    case GameChange::TwoPlayers:
      if (PlayerChoice != players) Announce(PlayerNews(PlayerChoice));
      break;
    case GameChange::Level: break;  // told with the level's mark
    case GameChange::EditMode:
      if (EditMode != editMode) Announce(EditModeNews(EditMode));
      break;
    case GameChange::Undo:
      if (MoveCount < moves) Announce(UndoNews(moves));
      break;
    case GameChange::Redo:
      if (MoveCount > moves) Announce(RedoNews(moves));
      break;
    case GameChange::Load:
      // A game loaded refreshes the status; a refusal or a failure does not.
      if (refreshes_ != refreshes) Announce(LoadNews());
      break;
  }
}

void Twinvir::TellLevel() {
  // A level chosen (an item, the advanced options) is told; the one read at
  // start-up and the one a load brings, told with the game, are not.
  if (shownLevel_ != 0 && Level != shownLevel_ && !Busy) Announce(LevelNews(Level));
  shownLevel_ = Level;
}

}  // namespace virelle
