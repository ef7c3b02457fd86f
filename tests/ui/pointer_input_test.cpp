// Presses on the board and the pointer's shape over it.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTest>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class PointerInputTest : public WindowTest {
 protected:
  Qt::CursorShape BoardPointer() const { return window->vircase->cursor().shape(); }
  bool ScreenPointerSet() const { return QGuiApplication::overrideCursor() != nullptr; }
};

TEST_F(PointerInputTest, EveryButtonPlaysOnALegalSquare) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    TearDown();
    SetUp();
    Choose(window->DeuxJoueurs);
    PressSquare(3, 4, button);  // D3 for Black
    EXPECT_EQ(MoveCount, 1);
    EXPECT_EQ(Board[34], Black);
    EXPECT_EQ(SideToMove, White);
    // Two players: the press plays for the side to move, here White.
    PressSquare(3, 3, button);  // C3 for White
    EXPECT_EQ(MoveCount, 2);
    EXPECT_EQ(Board[33], White);
  }
}

TEST_F(PointerInputTest, PressesThatPlayNothing) {
  Choose(window->DeuxJoueurs);
  PressSquare(1, 1);  // not a legal square
  EXPECT_EQ(MoveCount, 0);
  QTest::mousePress(window->vircase, Qt::LeftButton, Qt::NoModifier, QPoint(359, 365));
  EXPECT_EQ(MoveCount, 0);

  Busy = true;
  PressSquare(3, 4);
  EXPECT_EQ(MoveCount, 0);
  Busy = false;

  // Against the computer, with the computer to move (as after a load).
  Choose(window->Noirs1);
  SideToMove = White;
  PressSquare(3, 3);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_TRUE(window->drawings.empty());
}

TEST_F(PointerInputTest, CrossOverThePlayableSquaresOnly) {
  window->SetScreenPointer(Pointer::Hourglass);
  MovePointer(window->vircase, SquareCentre(3, 4));  // D3
  EXPECT_EQ(BoardPointer(), Qt::CrossCursor);
  EXPECT_FALSE(ScreenPointerSet());
  MovePointer(window->vircase, SquareCentre(1, 1));
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
  MovePointer(window->vircase, SquareCentre(4, 4));  // occupied
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
  MovePointer(window->vircase, QPoint(134, 100));    // C3's right edge: C3 is not playable
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
  MovePointer(window->vircase, QPoint(135, 100));    // the first pixel of D3
  EXPECT_EQ(BoardPointer(), Qt::CrossCursor);

  // The computer to move: the arrow even over its legal squares.
  SideToMove = White;
  MovePointer(window->vircase, SquareCentre(3, 3));
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
  SideToMove = Black;

  // A full record takes no more moves: no cross where a press would not play.
  MoveCount = RecordsInSaveFile;
  MovePointer(window->vircase, SquareCentre(3, 4));
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
  MoveCount = 0;

  Choose(window->Modeedition1);
  MovePointer(window->vircase, SquareCentre(3, 4));
  EXPECT_EQ(BoardPointer(), Qt::UpArrowCursor);
}

// A pointer position between window pixels (a scaled screen, a tablet) is on
// the pixel it lies in: rounded down, never to the nearest pixel.
TEST_F(PointerInputTest, APointBetweenPixelsIsOnThePixelItLiesIn) {
  struct Case {
    QPointF point;
    Square square;  // 0: off the board
  } cases[] = {
      {{44.6, 10}, 11},   {{45.0, 10}, 12},  {{10, 44.9}, 11},   {{89.99, 89.99}, 22},
      {{359.7, 359.7}, 88}, {{-0.4, 10}, 0}, {{10, -0.01}, 0}, {{360.2, 10}, 0},
  };
  Choose(window->Modeedition1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
    const auto before = Board;
    QMouseEvent press(QEvent::MouseButtonPress, c.point, window->vircase->mapToGlobal(c.point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->vircase, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c.point, window->vircase->mapToGlobal(c.point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->vircase, &release);
    Square changed = 0;
    for (Square square = 0; square < BoardCells; ++square) {
      if (Board[square] != before[square]) changed = square;
    }
    EXPECT_EQ(changed, c.square);
  }
  Choose(window->Modeedition1);

  // The pointer's shape too: C3's last half pixel is C3, which is not playable.
  QMouseEvent move(QEvent::MouseMove, QPointF(134.7, 100), window->vircase->mapToGlobal(QPointF(134.7, 100)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(window->vircase, &move);
  EXPECT_EQ(BoardPointer(), Qt::ArrowCursor);
}

TEST_F(PointerInputTest, WhileBusyTheBoardKeepsItsPointerButTheIndicatorsGiveWay) {
  MovePointer(window->vircase, SquareCentre(3, 4));
  ASSERT_EQ(BoardPointer(), Qt::CrossCursor);
  Busy = true;
  window->SetScreenPointer(Pointer::Hourglass);
  MovePointer(window->vircase, SquareCentre(1, 1));
  EXPECT_EQ(BoardPointer(), Qt::CrossCursor);
  EXPECT_TRUE(ScreenPointerSet());

  MovePointer(window->PionNoir, QPoint(10, 10));
  EXPECT_FALSE(ScreenPointerSet());
  EXPECT_EQ(window->PionNoir->cursor().shape(), Qt::ArrowCursor);
  Busy = false;

  Choose(window->Modeedition1);
  MovePointer(window->PionBlanc, QPoint(10, 10));
  EXPECT_EQ(window->PionBlanc->cursor().shape(), Qt::UpArrowCursor);
}

}  // namespace
}  // namespace virelle
