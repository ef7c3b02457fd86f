// The menu bar's pieces: menus and separators named as in the window's
// design, and the check marks.
#pragma once

class QAction;
class QMenu;
class QMenuBar;

namespace virelle {

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption);
QAction* AddSeparator(QMenu* menu, const char* name);
// Only a marked item is checkable: the menu draws an empty check box beside
// every checkable item that is not checked.
void SetMark(QAction* item, bool on);

}  // namespace virelle
