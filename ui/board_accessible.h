// What a screen reader finds in the main window (through Qt's accessibility
// layer, AT-SPI on Linux): the board as a table of 8 x 8 cells named after
// their squares, the side indicators as buttons, and a notification whose
// name is the last piece of news of the game.
#pragma once

#include <QString>

class QAccessibleEvent;
class QWidget;

namespace virelle {

struct BoardPicture;

// Where the accessible events made here go: Qt's accessibility layer, which
// hands them to the platform's bridge while a screen reader listens. A test
// puts its own listener here; the events are then made whatever Qt thinks.
extern void (*AccessibleEvents)(QAccessibleEvent* event);

// Once per program: the board view, the indicators and the notification of
// the main window get their accessible interfaces.
void InstallAccessibleViews();

// The board has the focus: the screen reader's focus goes to the cursor's cell.
void FocusCursorCell(QWidget* board);
// The cells and indicators whose names the new picture (or the edit mode,
// switched since) changed, and the board's description when it changed.
void TellNameChanges(QWidget* board, QWidget* blackIndicator, QWidget* whiteIndicator,
                     const BoardPicture& before, bool editModeBefore);
// Spoken without moving the focus: the notification takes the text as its
// name and shows itself again.
void AnnounceText(QWidget* notification, const QString& text);

}  // namespace virelle
