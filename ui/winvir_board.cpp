// The board view and the pointer over the board and the side indicators.
#include <QLabel>
#include <QPainter>

#include "engine/board.h"
#include "game/edit_mode.h"
#include "game/flow.h"
#include "game/state.h"
#include "ui/board_cursor.h"
#include "ui/board_input.h"
#include "ui/board_marks.h"
#include "ui/board_state.h"
#include "ui/canvas.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

namespace {

// Paints the board's cells and the two side indicators onto the canvases of their paint boxes, and
// passes mouse input on to the game. PaintSquare draws one cell and records the result in
// DrawnCells and DrawnMarks; RefreshBoard compares Board with DrawnCells to redraw and present
// just the squares whose content differs. RefreshStatus brings the counters, indicator frames and
// accessible names up to date before it announces the news. A board press first hides the keyboard
// cursor, then runs through Play.
std::optional<PointerButton> BoardButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return PointerButton::Left;
    case Qt::RightButton: return PointerButton::Right;
    case Qt::MiddleButton: return PointerButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

// Rows and columns count from 1. On a board 400 wide and high, row 3, column 5 is square 35, with
// left 200, top 100 and a 50 by 50 cell. The returned rectangle is for the caller to present.
QRect Twinvir::PaintSquare(int row, int column) {
  int cellWidth = vircase->width() / 8;
  int cellHeight = vircase->height() / 8;
  int left = (column - 1) * cellWidth;
  int top = (row - 1) * cellHeight;
  Square square = row * 10 + column;
  std::int32_t content = Board[square];
  QPainter painter(&vircase->Canvas());
  DrawCell(painter, vircase->Scale(), left, top, column * cellWidth, row * cellHeight, content);
  const std::uint8_t marks = MarksOnCell(ShownMarks.marks[square], content);
  if (marks & LastMoveMark) DrawLastMoveMark(painter, vircase->Scale(), left, top, column * cellWidth, row * cellHeight);
  if (marks & PossibleMoveMark)
    DrawPossibleMoveMark(painter, vircase->Scale(), left, top, column * cellWidth, row * cellHeight);
  if (marks & HintMark) DrawHintMark(painter, vircase->Scale(), left, top, column * cellWidth, row * cellHeight);
  DrawnMarks[square] = marks;
  // Drawn last, so that repainting the cursor's cell does not erase its band.
  if (Cursor.shown && Cursor.square == square)
    DrawCursorBand(painter, vircase->Scale(), left, top, column * cellWidth, row * cellHeight, CursorYellow);
  DrawnCells[square] = content;
  return QRect(left, top, cellWidth, cellHeight);
}

void Twinvir::DrawSquare(int row, int column) { vircase->Present(PaintSquare(row, column)); }

void Twinvir::RefreshBoard() {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      Square square = row * 10 + column;
      // Contents alone are compared: a square whose marks changed is not redrawn here.
      if (Board[square] != DrawnCells[square]) DrawSquare(row, column);
    }
  }
}

void Twinvir::ForgetDrawnSquares() { ForgetDrawnCells(); }

void Twinvir::vircasePaint() {
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) PaintSquare(row, column);
  }
}

void Twinvir::DrawIndicator(PaintBox* box, std::int32_t colour) {
  int width = box->width();
  int height = box->height();
  PixelScale scale = box->Scale();
  QPainter painter(&box->Canvas());
  if (MarksSideToMove(colour)) {
    SetPenAndFill(painter, FrameBlue, palette().color(QPalette::Window));
    DrawBox(painter, ToDevice(scale, 0, 0, width, height), scale.Line());
  }
  DrawDisc(painter, scale, 0, 0, width, height, colour);
  if (box->hasFocus()) DrawCursorBand(painter, scale, 0, 0, width, height, FocusBlack);
}

void Twinvir::PionNoirPaint() {
  // DrawIndicator draws no frame for the side not to move, so an old one must be cleared first.
  PionNoir->Canvas().fill(palette().color(QPalette::Window));
  DrawIndicator(PionNoir, Black);
}

void Twinvir::PionBlancPaint() {
  PionBlanc->Canvas().fill(palette().color(QPalette::Window));
  DrawIndicator(PionBlanc, White);
}

void Twinvir::FrameIndicator(PaintBox* box, std::int32_t colour) {
  {
    PixelScale scale = box->Scale();
    QPainter painter(&box->Canvas());
    QColor pen = MarksSideToMove(colour) ? FrameBlue : palette().color(QPalette::Window);
    SetPenAndFill(painter, pen, pen);
    // Without a brush the box leaves the disc intact; a window-coloured pen erases an earlier blue
    // frame.
    painter.setBrush(Qt::NoBrush);
    DrawBox(painter, ToDevice(scale, 0, 0, box->width(), box->height()), scale.Line());
  }
  box->Present();
}

void Twinvir::RefreshStatus() {
  cptnoir->setText(QString::fromLatin1(CounterText(DiscCount[Black]).data()));
  cptnoir->adjustSize();
  cptblanc->setText(QString::fromLatin1(CounterText(DiscCount[White]).data()));
  cptblanc->adjustSize();
  // Pending events are handled here, before the side to move is read for the frames.
  ProcessMessages();
  FrameIndicator(PionBlanc, White);
  FrameIndicator(PionNoir, Black);
  ShowPicture();
  ShowAids();
  // Tell compares this count to know whether a load succeeded.
  ++refreshes_;
  std::string news = NewsSince(told_, playing_ > 0);
  if (heading_) {
    news = news.empty() ? heading_() : heading_() + " " + news;
    // Cleared once told, so a later refresh does not repeat it; Tell takes a heading still set as
    // one no refresh announced.
    heading_ = nullptr;
  }
  Announce(news);
}

void Twinvir::vircaseMouseDown(Qt::MouseButton button, ShiftState, int x, int y) {
  HideCursor();
  // Other buttons hide the cursor but press nothing.
  if (std::optional<PointerButton> pressed = BoardButton(button))
    Play([&] { PressBoard(*pressed, x, y, vircase->width(), vircase->height()); });
}

void Twinvir::vircaseMouseMove(ShiftState, int x, int y) {
  TrackBoardPointer(x, y, vircase->width(), vircase->height());
}

// PionNoirKeyDown also calls this, for Return, Enter and Space.
void Twinvir::PionNoirClick() { ChooseSideToMove(Black); }
void Twinvir::PionBlancClick() { ChooseSideToMove(White); }

void Twinvir::PionNoirMove(ShiftState, int, int) {
  PionNoir->setCursor(CursorShapeOf(IndicatorPointer()));
  TrackIndicatorPointer();
}

void Twinvir::PionBlancMove(ShiftState, int, int) {
  PionBlanc->setCursor(CursorShapeOf(IndicatorPointer()));
  TrackIndicatorPointer();
}

}  // namespace virelle
