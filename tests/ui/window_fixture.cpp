/*
 * Puts a real main window and its two dialogs under test, with boxes and file choices turned into
 * data the tests set or read. SetUp and TearDown keep the program's global pointers in step with
 * the fixture's own objects, so code that reaches a window through a global finds the one under
 * test. The helpers then act through Qt events and menu actions, and the recorded vectors show
 * what came of them.
 */
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

#include "engine/board.h"
#include "engine/select.h"
#include "game/flow.h"
#include "game/state.h"
#include "ui/forms.h"
#include "ui/paint_box.h"

namespace virelle {

QString ProfileText() {
  QFile profile(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/virelle.ini"));
  if (!profile.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(profile.readAll());
}

void RecordingWindow::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
  if (Closing) return;
  messages.push_back({std::string(text), std::string(caption), icon});
}

void RecordingWindow::ShowErrorReport(std::string_view text) {
  if (Closing) return;
  errorReports.emplace_back(text);
}

void RecordingWindow::DrawSquare(int row, int column) {
  // The content is read before the base class draws, so the entry holds what the board had at the
  // call; row 3, column 4 is Board[34].
  drawings.push_back({row, column, Board[row * 10 + column]});
  Twinvir::DrawSquare(row, column);
}

bool RecordingWindow::ChooseFileToOpen(std::string& name) {
  // An empty name stands for a cancelled dialog: false, with the caller's string untouched.
  if (fileToOpen.empty()) return false;
  name = fileToOpen;
  return true;
}

bool RecordingWindow::ChooseFileToSave(std::string& name) {
  if (fileToSave.empty()) return false;
  name = fileToSave;
  return true;
}

void WindowTest::SetUp() {
  // Each window starts from an empty profile, whatever an earlier test wrote.
  QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/virelle.ini"));
  // Left true by an earlier test, this would silence both recording methods above.
  Closing = false;
  window = std::make_unique<RecordingWindow>();
  aboutBox = std::make_unique<TAboutBox>();
  avancee = std::make_unique<TAvancee>();
  winvir = window.get();
  AboutBox = aboutBox.get();
  Avancee = avancee.get();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // Showing the window draws squares too; dropping them leaves a test only the drawings it causes
  // itself.
  window->drawings.clear();
}

void WindowTest::TearDown() {
  // The globals are cleared first, so nothing that runs during destruction can reach a dying
  // object through them.
  winvir = nullptr;
  AboutBox = nullptr;
  Avancee = nullptr;
  avancee.reset();
  aboutBox.reset();
  window.reset();
  Closing = false;
}

QPoint WindowTest::SquareCentre(int row, int column) {
  // Squares are 45 pixels wide and counted from 1: row 3, column 4 gives x = 3 * 45 + 22 = 157, y
  // = 2 * 45 + 22 = 112.
  return QPoint((column - 1) * 45 + 22, (row - 1) * 45 + 22);
}

void WindowTest::PressSquare(int row, int column, Qt::MouseButton button) {
  QTest::mousePress(window->vircase, button, Qt::NoModifier, SquareCentre(row, column));
  QTest::mouseRelease(window->vircase, button, Qt::NoModifier, SquareCentre(row, column));
}

void WindowTest::MovePointer(QWidget* widget, QPoint point) {
  QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

void WindowTest::ClickIndicator(QWidget* indicator) {
  QTest::mouseClick(indicator, Qt::LeftButton, Qt::NoModifier, QPoint(22, 22));
}

void WindowTest::Choose(QAction* item) { item->trigger(); }

void SetPassesThenEnd() {
  for (Square square = 11; square <= 88; ++square)
    if (Board[square] != Border) Board[square] = Empty;
  for (Square square : {17, 87}) Board[square] = White;
  for (Square square : {18, 88}) Board[square] = Black;
  StartFromBoard(Black);
}

}  // namespace virelle
