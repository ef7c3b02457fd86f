// The main window's board view: start-up, redrawing after moves, the
// counters and frames, and the pixels of a square.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <vector>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "ui/board_state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

using BoardViewTest = WindowTest;

// The cell's background and the frame of the side to move; both are compared exactly.
const QColor Green(0, 128, 0);
const QColor Blue(0, 0, 255);

// grab() renders the widget afresh, so this tests what a paint shows; Canvas() elsewhere reads the
// stored picture directly.
QColor PixelOf(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }

// The centre of the disc's upper circle in a square.
QColor DiscColourAt(QWidget* board, int row, int column) {
  // Cells are 45 pixels wide: row 4, column 5 gives the point (200, 155).
  return PixelOf(board, (column - 1) * 45 + 20, (row - 1) * 45 + 20);
}

// The squares a record changed: the played square, then its flips, sorted
// in the order RefreshBoard walks the board.
std::vector<Square> ChangedBy(const MoveRecord& record) {
  // FlipCounts[d] discs were turned in direction d, next to each other from the played square
  // outwards. Black's D3 from the start position turns only D4, one step of 10 further, so the
  // result is 34, 44. Counting from k = 1 keeps the played square from being listed twice.
  std::vector<Square> squares = {record.square};
  for (int d = 0; d < 8; ++d) {
    for (int k = 1; k <= record.FlipCounts[d]; ++k) squares.push_back(record.square + k * DirectionOffsets[d]);
  }
  // A square is row times ten plus column, so ascending numbers run row by row.
  std::sort(squares.begin(), squares.end());
  return squares;
}

TEST_F(BoardViewTest, StartUpShowsTheStartPositionWithBlackToMove) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Virelle Windows"));
  EXPECT_EQ(window->centralWidget()->size(), QSize(531, 400));
  // Equal limits mean that the window cannot be resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(window->cptnoir->text(), QStringLiteral("02"));
  EXPECT_EQ(window->cptblanc->text(), QStringLiteral("02"));

  EXPECT_EQ(PixelOf(window->PionNoir, 0, 0), Blue);
  EXPECT_EQ(PixelOf(window->PionNoir, 44, 44), Blue);
  QColor background = window->palette().color(QPalette::Window);
  EXPECT_EQ(PixelOf(window->PionBlanc, 0, 0), background);
  EXPECT_EQ(PixelOf(window->PionBlanc, 44, 44), background);
  EXPECT_EQ(PixelOf(window->PionNoir, 22, 22), QColor(Qt::black));
  EXPECT_EQ(PixelOf(window->PionBlanc, 22, 22), QColor(Qt::white));

  EXPECT_EQ(DiscColourAt(window->vircase, 4, 4), QColor(Qt::white));  // D4
  EXPECT_EQ(DiscColourAt(window->vircase, 4, 5), QColor(Qt::black));  // E4
  EXPECT_EQ(DiscColourAt(window->vircase, 5, 4), QColor(Qt::black));  // D5
  EXPECT_EQ(DiscColourAt(window->vircase, 5, 5), QColor(Qt::white));  // E5
  EXPECT_EQ(DiscColourAt(window->vircase, 3, 4), Green);
  // After start-up the record of drawn cells must match the board, or the first refresh would draw
  // squares again.
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column)
      EXPECT_EQ(DrawnCells[row * 10 + column], Board[row * 10 + column]) << row << column;
  }
}

TEST_F(BoardViewTest, PressPlaysAndTheReplyRedrawsOnlyTheChangedSquares) {
  Level = 1;
  // The press returns only after the computer's reply has been played and drawn, so the checks can
  // follow directly.
  PressSquare(3, 4);  // D3
  ASSERT_EQ(MoveCount, 2);
  // History counts from 1: the human's move is record 1, the reply record 2.
  std::vector<Square> human = ChangedBy(History[1]);
  std::vector<Square> computer = ChangedBy(History[2]);
  const Square reply = History[2].square;
  // Two squares for D3 and its flip, six drawings for the blinking, two for a reply that turns one
  // disc: ten in all. It is an ASSERT because the loops below index drawings without a check.
  ASSERT_EQ(window->drawings.size(), human.size() + 6 + computer.size());

  std::size_t i = 0;
  for (Square square : human) {
    const RecordingWindow::Drawing& drawing = window->drawings[i++];
    EXPECT_EQ(drawing.row * 10 + drawing.column, square);
    EXPECT_EQ(drawing.content, Black);
  }
  // The chosen square blinks three times and is empty again after it.
  for (std::int32_t content : {White, Empty, White, Empty, White, Empty}) {
    const RecordingWindow::Drawing& drawing = window->drawings[i++];
    EXPECT_EQ(drawing.row * 10 + drawing.column, reply);
    EXPECT_EQ(drawing.content, content);
  }
  for (Square square : computer) {
    const RecordingWindow::Drawing& drawing = window->drawings[i++];
    EXPECT_EQ(drawing.row * 10 + drawing.column, square);
    // The reply's own square is among these: the blinking left it empty, so it has to be drawn
    // once more with its disc.
    EXPECT_EQ(drawing.content, White);
  }
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column)
      EXPECT_EQ(DrawnCells[row * 10 + column], Board[row * 10 + column]) << row << column;
  }
  EXPECT_EQ(window->cptnoir->text().toInt(), DiscCount[Black]);
  EXPECT_EQ(window->cptblanc->text().toInt(), DiscCount[White]);
  // Black is to move again, so the frame is back on the black indicator.
  EXPECT_EQ(PixelOf(window->PionNoir, 0, 0), Blue);
}

TEST_F(BoardViewTest, CountersAndFramesOfAFinishedGame) {
  QColor background = window->palette().color(QPalette::Window);
  // 0 and 64 fill the board, so the game is over with no pass recorded and neither indicator keeps
  // a frame.
  DiscCount[Black] = 0;
  DiscCount[White] = 64;
  window->RefreshStatus();
  EXPECT_EQ(window->cptnoir->text(), QStringLiteral("00"));
  EXPECT_EQ(window->cptblanc->text(), QStringLiteral("64"));
  EXPECT_EQ(window->PionNoir->Canvas().pixelColor(0, 0), background);
  EXPECT_EQ(window->PionBlanc->Canvas().pixelColor(0, 0), background);

  // Puts the disc counts back, so that below only the two passes can end the game.
  ResetBoard();
  SideToMove = White;
  PassCount = 2;
  window->RefreshStatus();
  EXPECT_EQ(window->PionNoir->Canvas().pixelColor(0, 0), background);
  EXPECT_EQ(window->PionBlanc->Canvas().pixelColor(44, 0), background);

  // A single pass does not end the game: White, to move, gets the frame again.
  PassCount = 1;
  window->RefreshStatus();
  EXPECT_EQ(window->PionBlanc->Canvas().pixelColor(44, 0), Blue);
  EXPECT_EQ(window->PionNoir->Canvas().pixelColor(44, 0), background);
}

TEST_F(BoardViewTest, SquareH8AndItsDiscToThePixel) {
  Board[88] = White;
  window->DrawSquare(8, 8);
  // A reference, not a copy: the checks after each later DrawSquare see the new pixels through it.
  // The comparison below converts the grabbed picture first, because images of different formats
  // do not compare equal.
  const QImage& drawn = window->vircase->Canvas();
  // The canvas is what the screen shows.
  EXPECT_EQ(window->vircase->grab().toImage().convertToFormat(drawn.format()), drawn);

  // The cell: outline over 315..359, green inside; G8's right edge beside it.
  for (int x : {314, 315, 359}) EXPECT_EQ(drawn.pixelColor(x, 316), QColor(Qt::black)) << x;
  for (int y : {314, 315, 359}) EXPECT_EQ(drawn.pixelColor(316, y), QColor(Qt::black)) << y;
  EXPECT_EQ(drawn.pixelColor(316, 316), Green);
  EXPECT_EQ(drawn.pixelColor(358, 358), Green);

  // The first circle spans 320..354; the second, 2 pixels up and left,
  // spans 318..352 and leaves a crescent of the first below and to the right.
  const int middle = 337;
  EXPECT_EQ(drawn.pixelColor(355, middle), Green);
  EXPECT_EQ(drawn.pixelColor(354, middle), QColor(Qt::black));
  EXPECT_EQ(drawn.pixelColor(353, middle), QColor(Qt::white));
  EXPECT_EQ(drawn.pixelColor(352, middle), QColor(Qt::black));
  EXPECT_EQ(drawn.pixelColor(middle, 355), Green);
  EXPECT_EQ(drawn.pixelColor(middle, 354), QColor(Qt::black));
  // The centre of the second circle, (318 + 352) / 2; its left and top edges are tested here
  // because nothing is drawn over them.
  const int upperMiddle = 335;
  EXPECT_EQ(drawn.pixelColor(317, upperMiddle), Green);
  EXPECT_EQ(drawn.pixelColor(318, upperMiddle), QColor(Qt::black));
  EXPECT_EQ(drawn.pixelColor(upperMiddle, 317), Green);
  EXPECT_EQ(drawn.pixelColor(upperMiddle, 318), QColor(Qt::black));
  // DrawSquare also records what it drew, which RefreshBoard relies on to skip the square.
  EXPECT_EQ(DrawnCells[88], White);

  // A black disc: white outline, black fill.
  Board[88] = Black;
  window->DrawSquare(8, 8);
  EXPECT_EQ(drawn.pixelColor(354, middle), QColor(Qt::white));
  EXPECT_EQ(drawn.pixelColor(353, middle), QColor(Qt::black));

  // An empty square: the cell alone.
  Board[88] = Empty;
  window->DrawSquare(8, 8);
  // The middle of the former disc: drawing an empty square has to paint over the old one
  // completely.
  EXPECT_EQ(drawn.pixelColor(337, 337), Green);
  EXPECT_EQ(drawn.pixelColor(354, middle), Green);
}

TEST_F(BoardViewTest, RefreshBoardSkipsSquaresAlreadyDrawnButDrawSquareDoesNot) {
  window->RefreshBoard();
  // Start-up has already drawn the whole board, so nothing differs from the record.
  EXPECT_TRUE(window->drawings.empty());
  // D4 is unchanged, yet a direct call draws it without consulting the record.
  window->DrawSquare(4, 4);
  EXPECT_EQ(window->drawings.size(), 1u);
  window->ForgetDrawnSquares();
  // Removes the drawing of D4 from the list, so that the 64 below are the refresh's alone.
  window->drawings.clear();
  window->RefreshBoard();
  EXPECT_EQ(window->drawings.size(), 64u);
}

}  // namespace
}  // namespace virelle
