// A view without windows: no drawing, no waits, no boxes. It serves the
// command-line tool and the tests, and keeps a short record of what the game
// flow asked of it (fixed-size, so it allocates nothing while a game runs).
#pragma once

#include <array>
#include <string>

#include "game/view.h"

namespace virelle {

enum class ViewCall {
  RefreshBoard,
  DrawSquare,       // value: row * 10 + column; extra: the Board cell when drawn
  RefreshStatus,
  ForgetDrawnSquares,
  UpdateLevelMenu,
  UpdatePlayerMenu,
  SetEditModeMark,  // value: 1 on, 0 off
  EnableRedoUndo,   // value: redo enabled, extra: undo enabled
  RefreshAnalysis,  // value: 1 headings only, 0 the figures
  ShowMessage,      // value: index in messages
  ShowErrorReport,
  SetScreenPointer,  // value: the Pointer
  SetBoardPointer,
  ProcessMessages,
  Wait,             // value: milliseconds
  ChooseFileToOpen,
  ChooseFileToSave,
};

struct ViewCallEntry {
  ViewCall call;
  int value;
  int extra;
};

struct ShownMessage {
  char text[96];
  char caption[32];
  MessageIcon icon;
};

class SilentView : public GameView {
 public:
  static constexpr int CallLogSize = 512;
  static constexpr int MessageLogSize = 16;

  void RefreshBoard() override;
  void DrawSquare(int row, int column) override;
  void RefreshStatus() override;
  void ForgetDrawnSquares() override;
  void UpdateLevelMenu() override;
  void UpdatePlayerMenu() override;
  void SetEditModeMark(bool on) override;
  void EnableRedoUndo(bool redoEnabled, bool undoEnabled) override;
  void RefreshAnalysis(const AnalysisFigures& figures) override;
  void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
  void ShowErrorReport(std::string_view text) override;
  void SetScreenPointer(Pointer shape) override;
  void SetBoardPointer(Pointer shape) override;
  void ProcessMessages() override;
  void Wait(int milliseconds) override;
  // These two are not recorded: how often the search wakes its waiter
  // depends on the threads' timing.
  void WaitForSearch() override;
  void WaitForSearchAtMost(int milliseconds) override;
  bool ChooseFileToOpen(std::string& name) override;
  bool ChooseFileToSave(std::string& name) override;

  // Forgets everything recorded (the dialog answers stay).
  void Clear();

  // How many times a kind of call was made, and the n-th one (0-based).
  int Count(ViewCall call) const;
  const ViewCallEntry* Find(ViewCall call, int nth = 0) const;

  // The answers of the file dialogs: the name chosen, or a cancel.
  std::string fileToOpen;
  std::string fileToSave;
  bool cancelDialogs = false;
  std::string proposedSaveName;  // the name the save dialog was opened with

  // Every call, in order (the first CallLogSize are kept; callCount counts all).
  std::array<ViewCallEntry, CallLogSize> calls{};
  int callCount = 0;
  // The message boxes shown, in order (the first MessageLogSize are kept).
  std::array<ShownMessage, MessageLogSize> messages{};
  int messageCount = 0;
  // The last standard error report, and how many there were.
  char errorReport[256] = {};
  int errorReportCount = 0;
  // The state left by the calls.
  Pointer screenPointer = Pointer::Default;
  Pointer boardPointer = Pointer::Arrow;
  bool redoEnabled = false;
  bool undoEnabled = false;
  bool editModeMark = false;
  // The figures the panel was last given.
  AnalysisFigures analysis{};
  int waitedMilliseconds = 0;

 private:
  void Log(ViewCall call, int value = 0, int extra = 0);
};

}  // namespace virelle
