// The seam between the game flow and the windows. The game flow calls the
// windows only through this interface, so that it runs headless in the tool
// and in the tests (see SilentView) as well as under the real windows.
#pragma once

#include <string>
#include <string_view>

#include "game/analysis.h"

namespace virelle {

enum class MessageIcon { Information, Warning, Error };
enum class Pointer { Default, Arrow, Cross, UpArrow, Hourglass };

class GameView {
 public:
  virtual ~GameView() = default;

  // Board view: redraw the squares that changed since last drawn; redraw one
  // square from Board; counters, command states (via UpdateCommandStates),
  // pending messages and the side-to-move frames.
  virtual void RefreshBoard() = 0;
  virtual void DrawSquare(int row, int column) = 0;
  virtual void RefreshStatus() = 0;
  // Marks every square as not yet drawn, so the next RefreshBoard paints all.
  virtual void ForgetDrawnSquares() = 0;

  // Menus: check marks and the enabled state of redo and undo.
  virtual void UpdateLevelMenu() = 0;
  virtual void UpdatePlayerMenu() = 0;
  virtual void SetEditModeMark(bool on) = 0;
  virtual void EnableRedoUndo(bool redoEnabled, bool undoEnabled) = 0;

  // The analysis panel: headings only, or the figures handed over.
  virtual void RefreshAnalysis(const AnalysisFigures& figures) = 0;

  // A modal box with one OK button.
  virtual void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
  // The platform's standard error report for an error that ends a command.
  virtual void ShowErrorReport(std::string_view text) = 0;

  // The screen-wide pointer override (Default = none) and the board's own shape.
  virtual void SetScreenPointer(Pointer shape) = 0;
  virtual void SetBoardPointer(Pointer shape) = 0;

  // Runs the pending window messages, then returns.
  virtual void ProcessMessages() = 0;
  // The timed wait of Pause: runs window messages until the time is up.
  virtual void Wait(int milliseconds) = 0;
  // Runs window messages, sleeping between them, until a search wakes its
  // waiter (game/search_wake.h) or the window closes; returns at once when a
  // wake came since the last wait.
  virtual void WaitForSearch() = 0;
  // The same wait, which returns after `milliseconds` at the latest.
  virtual void WaitForSearchAtMost(int milliseconds) = 0;

  // File dialogs; false when the user cancels. For saving, `name` comes in as
  // the proposed file name.
  virtual bool ChooseFileToOpen(std::string& name) = 0;
  virtual bool ChooseFileToSave(std::string& name) = 0;
};

// The view the game flow talks to; a SilentView until the windows set theirs.
// Once Closing is set it is a silent one again, so that nothing more is
// drawn, shown or waited for while the game winds down.
GameView& View();
void SetView(GameView* view);

}  // namespace virelle
