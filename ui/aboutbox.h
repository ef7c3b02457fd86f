// The About box: the program's name and version, and on its picture the
// hidden way to the advanced options.
#pragma once

#include <QDialog>

#include "ui/shift_state.h"

class QLabel;
class QPushButton;

namespace virelle {

class PaintBox;
class Panel;

// Once per program: the About box's picture and its title's shadow copies
// get their accessible interfaces.
void InstallAboutBoxAccessibility();

class TAboutBox : public QDialog {
 public:
  TAboutBox();

  Panel* Panel1;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* Copyright;
  QLabel* Comments;
  QLabel* Label2;
  QLabel* Label3;
  PaintBox* ProgramIcon;
  QPushButton* Button1;

  void Button1Click();
  void ProgramIconMouseUp(Qt::MouseButton button, ShiftState shift, int x, int y);
  // The same way by the keyboard: Ctrl+Enter on the picture, which Tab
  // reaches; and a screen reader's press on it.
  bool ProgramIconKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void ProgramIconPress();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace virelle
