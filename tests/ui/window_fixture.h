// A main window whose modal boxes and file dialogs are recorded instead of
// shown, and the fixture that gives each test a fresh one with its dialogs.
#pragma once

#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/aboutbox.h"
#include "ui/avancee.h"
#include "ui/winvir.h"

class QWidget;

namespace virelle {

// The profile file as it stands (empty when there is none).
QString ProfileText();

class RecordingWindow : public Twinvir {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon;
  };
  struct Drawing {
    int row;
    int column;
    std::int32_t content;
  };

  std::vector<Message> messages;
  std::vector<std::string> errorReports;
  std::vector<Drawing> drawings;
  std::string fileToOpen;
  std::string fileToSave;

  void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
  void ShowErrorReport(std::string_view text) override;
  void DrawSquare(int row, int column) override;
  bool ChooseFileToOpen(std::string& name) override;
  bool ChooseFileToSave(std::string& name) override;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The centre of a square in the board view's pixels.
  static QPoint SquareCentre(int row, int column);
  void PressSquare(int row, int column, Qt::MouseButton button = Qt::LeftButton);
  void MovePointer(QWidget* widget, QPoint point);
  void ClickIndicator(QWidget* indicator);
  // Triggers a menu item, as a choice in the menu does.
  void Choose(QAction* item);

  std::unique_ptr<RecordingWindow> window;
  std::unique_ptr<TAboutBox> aboutBox;
  std::unique_ptr<TAvancee> avancee;
};

// Black plays F1 and F8 around White's pass; White, left without a disc,
// and Black then both pass: six discs to none, 58 squares empty. Set on
// the board as the game to play, Black to move.
void SetPassesThenEnd();

}  // namespace virelle
