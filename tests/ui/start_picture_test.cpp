// What a pointer user sees stays as it was drawn before the keyboard and the
// screen readers had their say: the window's client area (all but the menu
// bar, whose font is the system's) at start, and after moves played with the
// pointer only, pixel for pixel against pictures kept beside the tests. With VIRELLE_WRITE_PICTURES set to a folder, the pictures are
// written there instead (to renew them after a deliberate change).
#include <QDir>
#include <QImage>
#include <QTest>

#include "engine/board.h"
#include "game/state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class StartPictureTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  void ExpectPicture(const char* name) {
    const QImage shown = window->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.devicePixelRatio(), 1) << "the pictures are kept at scale 1";
    const QString file = QString::fromLatin1(name) + QStringLiteral(".png");
    const QString writeTo = qEnvironmentVariable("VIRELLE_WRITE_PICTURES");
    if (!writeTo.isEmpty()) {
      ASSERT_TRUE(shown.save(QDir(writeTo).filePath(file)));
      return;
    }
    const QImage kept(QDir(QStringLiteral(VIRELLE_UI_TEST_DATA)).filePath(file));
    ASSERT_FALSE(kept.isNull()) << name;
    EXPECT_TRUE(shown == kept.convertToFormat(QImage::Format_RGB32)) << name << " differs from the kept picture";
  }
};

TEST_F(StartPictureTest, TheWindowAtStart) { ExpectPicture("start-client"); }

TEST_F(StartPictureTest, TheWindowAfterPointerMoves) {
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);  // D3
  PressSquare(3, 3);  // C3
  MovePointer(window->vircase, SquareCentre(5, 3));
  ExpectPicture("pointer-moves-client");
}

// The cursor comes with a key and goes with the next pointer press on the
// board: a press where nothing can be played leaves the window as at start.
TEST_F(StartPictureTest, AKeyThenAPointerPressLeaveNoTrace) {
  QTest::keyClick(window->vircase, Qt::Key_Right);
  QTest::keyClick(window->vircase, Qt::Key_Tab);
  QTest::keyClick(window->PionNoir, Qt::Key_Tab);
  QTest::keyClick(window->PionBlanc, Qt::Key_Tab);
  PressSquare(1, 1);
  ExpectPicture("start-client");
}

// Every move, take-back and replay as a pointer user makes them: the window
// stays as it was drawn before the aids of the "Aides" menu existed.
TEST_F(StartPictureTest, TheWindowAfterUndoAndRedo) {
  Choose(window->DeuxJoueurs);
  for (auto [row, column] : {std::pair{3, 4}, {3, 3}, {3, 2}, {2, 4}, {5, 3}, {4, 3}}) PressSquare(row, column);
  Choose(window->AnnulerCoup);
  Choose(window->AnnulerCoup);
  Choose(window->Coupsuivant1);
  ExpectPicture("undo-redo-client");
}

// A whole game of two players, each playing the first possible square in
// reading order, to its end.
TEST_F(StartPictureTest, TheWindowAtTheEndOfAGame) {
  Choose(window->DeuxJoueurs);
  while (!IsGameOver()) {
    Square first = 0;
    for (Square square = 11; square <= 88 && first == 0; ++square)
      if (Board[square] == Empty && IsLegalMove(square, SideToMove)) first = square;
    ASSERT_NE(first, 0);
    PressSquare(first / 10, first % 10);
  }
  ExpectPicture("game-over-client");
}

}  // namespace
}  // namespace virelle
