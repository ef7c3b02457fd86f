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

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace virelle
