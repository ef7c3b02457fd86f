#include "ui/program_picture.h"

#include <QPainter>

#include "engine/types.h"
#include "ui/canvas.h"

namespace virelle {

namespace {

// Colours of the 16-colour palette only, and no smoothing: the picture
// keeps the look of a small icon.
const QColor Silver(192, 192, 192);
const QColor Grey(128, 128, 128);

constexpr int BoardLeft = 6;
constexpr int CellSize = 13;

}  // namespace

QImage ProgramPicture() {
  QImage picture(ProgramPictureSize, ProgramPictureSize, QImage::Format_RGB32);
  picture.fill(Silver);
  QPainter painter(&picture);
  SetPenAndFill(painter, Grey, Silver);
  DrawBox(painter, 0, 0, ProgramPictureSize, ProgramPictureSize);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      int left = BoardLeft + column * CellSize;
      int top = BoardLeft + row * CellSize;
      // White on one diagonal of the centre, Black on the other, as at the start.
      std::int32_t content = Empty;
      if ((row == 1 || row == 2) && (column == 1 || column == 2))
        content = row == column ? White : Black;
      SetPenAndFill(painter, Qt::black, BoardGreen);
      DrawBox(painter, left, top, left + CellSize + 1, top + CellSize + 1);
      if (content != Empty) {
        if (content == Black) SetPenAndFill(painter, Qt::white, Qt::black);
        else SetPenAndFill(painter, Qt::black, Qt::white);
        DrawOval(painter, left + 2, top + 2, left + CellSize - 1, top + CellSize - 1);
      }
    }
  }
  return picture;
}

}  // namespace virelle
