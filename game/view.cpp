#include "game/view.h"

#include "game/silent_view.h"
#include "game/state.h"

namespace virelle {

namespace {

SilentView windowlessView;  // until the windows set theirs
SilentView closedView;      // once the windows are going away
GameView* currentView = nullptr;

}  // namespace

GameView& View() {
  if (Closing) return closedView;
  return currentView != nullptr ? *currentView : windowlessView;
}

void SetView(GameView* view) { currentView = view; }

}  // namespace virelle
