/*
 * Stands in for a window by recording what it is asked to show and answering the file dialogs from
 * preset fields. Display requests go through Log, some also leaving their latest values in fields,
 * and Count and Find then search that log. Waiting for a search is not simulated: it blocks on the
 * real wake signal.
 */
#include "game/silent_view.h"

#include <algorithm>

#include "engine/board.h"
#include "game/search_wake.h"

namespace virelle {

namespace {

// Cuts the text to leave room for the terminator: 10 characters into an 8-byte array keep the
// first 7.
template <std::size_t N>
void CopyText(char (&to)[N], std::string_view from) {
  const std::size_t n = std::min(from.size(), N - 1);
  std::copy_n(from.data(), n, to);
  to[n] = '\0';
}

}  // namespace

// Calls past CallLogSize are counted but not stored, so callCount can exceed the entries held and
// readers must clamp it.
void SilentView::Log(ViewCall call, int value, int extra) {
  if (callCount < CallLogSize) calls[callCount] = {call, value, extra};
  ++callCount;
}

void SilentView::RefreshBoard() { Log(ViewCall::RefreshBoard); }

void SilentView::DrawSquare(int row, int column) {
  const int square = row * 10 + column;
  // Checked before Board is read: row 3, column 4 reads Board[34], while row 0, column 5 logs
  // square 5 with Border.
  const bool onBoard = row >= 1 && row <= 8 && column >= 1 && column <= 8;
  Log(ViewCall::DrawSquare, square, onBoard ? Board[square] : Border);
}

void SilentView::RefreshStatus() { Log(ViewCall::RefreshStatus); }
void SilentView::ForgetDrawnSquares() { Log(ViewCall::ForgetDrawnSquares); }
void SilentView::UpdateLevelMenu() { Log(ViewCall::UpdateLevelMenu); }
void SilentView::UpdatePlayerMenu() { Log(ViewCall::UpdatePlayerMenu); }

void SilentView::SetEditModeMark(bool on) {
  editModeMark = on;
  Log(ViewCall::SetEditModeMark, on);
}

void SilentView::EnableRedoUndo(bool redo, bool undo) {
  redoEnabled = redo;
  undoEnabled = undo;
  Log(ViewCall::EnableRedoUndo, redo, undo);
}

void SilentView::RefreshAnalysis(const AnalysisFigures& figures) {
  analysis = figures;
  Log(ViewCall::RefreshAnalysis, figures.headingsOnly);
}

void SilentView::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
  if (messageCount < MessageLogSize) {
    ShownMessage& shown = messages[messageCount];
    CopyText(shown.text, text);
    CopyText(shown.caption, caption);
    shown.icon = icon;
  }
  // Logged before the increment, so the value is the message's index in messages; from
  // MessageLogSize on, no text is stored for it.
  Log(ViewCall::ShowMessage, messageCount);
  ++messageCount;
}

void SilentView::ShowErrorReport(std::string_view text) {
  CopyText(errorReport, text);
  ++errorReportCount;
  Log(ViewCall::ShowErrorReport);
}

void SilentView::SetScreenPointer(Pointer shape) {
  screenPointer = shape;
  Log(ViewCall::SetScreenPointer, static_cast<int>(shape));
}

void SilentView::SetBoardPointer(Pointer shape) {
  boardPointer = shape;
  Log(ViewCall::SetBoardPointer, static_cast<int>(shape));
}

void SilentView::ProcessMessages() { Log(ViewCall::ProcessMessages); }

void SilentView::Wait(int milliseconds) {
  // Adds up the time without sleeping.
  waitedMilliseconds += milliseconds;
  Log(ViewCall::Wait, milliseconds);
}

void SilentView::WaitForSearch() { AwaitSearchWake(-1); }

void SilentView::WaitForSearchAtMost(int milliseconds) { AwaitSearchWake(milliseconds); }

bool SilentView::ChooseFileToOpen(std::string& name) {
  Log(ViewCall::ChooseFileToOpen);
  if (cancelDialogs) return false;
  name = fileToOpen;
  return true;
}

bool SilentView::ChooseFileToSave(std::string& name) {
  Log(ViewCall::ChooseFileToSave);
  // Noted before the cancel check, so the proposed name is known even when the dialog is
  // cancelled.
  proposedSaveName = name;
  if (cancelDialogs) return false;
  name = fileToSave;
  return true;
}

// Empties the records only; the dialog answers, pointers, menu marks and last analysis figures
// keep their values.
void SilentView::Clear() {
  callCount = 0;
  messageCount = 0;
  errorReport[0] = '\0';
  errorReportCount = 0;
  waitedMilliseconds = 0;
  proposedSaveName.clear();
}

int SilentView::Count(ViewCall call) const {
  const int kept = std::min(callCount, CallLogSize);
  return static_cast<int>(std::count_if(calls.begin(), calls.begin() + kept,
                                        [call](const ViewCallEntry& e) { return e.call == call; }));
}

const ViewCallEntry* SilentView::Find(ViewCall call, int nth) const {
  const int kept = std::min(callCount, CallLogSize);
  for (int i = 0; i < kept; ++i) {
    // nth counts from 0 and drops only on a matching call: with nth 1 the first match lowers it to
    // 0 and the second is returned. The pointer leads into the log itself, so calls recorded after
    // a Clear overwrite what it shows.
    if (calls[i].call == call && nth-- == 0) return &calls[i];
  }
  return nullptr;
}

}  // namespace virelle
