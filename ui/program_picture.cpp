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

QImage ProgramPicture(const PixelScale& scale) {
  const int size = scale.Of(ProgramPictureSize);
  QImage picture(size, size, QImage::Format_RGB32);
  picture.fill(Silver);
  QPainter painter(&picture);
  SetPenAndFill(painter, Grey, Silver);
  DrawBox(painter, ToDevice(scale, 0, 0, ProgramPictureSize, ProgramPictureSize), scale.Line());
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      int left = BoardLeft + column * CellSize;
      int top = BoardLeft + row * CellSize;
      // White on one diagonal of the centre, Black on the other, as at the start.
      std::int32_t content = Empty;
      if ((row == 1 || row == 2) && (column == 1 || column == 2))
        content = row == column ? White : Black;
      SetPenAndFill(painter, Qt::black, BoardGreen);
      // Neighbouring cells share their edge: one line between them.
      DeviceBox cell = ToDevice(scale, left, top, left + CellSize, top + CellSize);
      cell.right += scale.Line();
      cell.bottom += scale.Line();
      DrawBox(painter, cell, scale.Line());
      if (content != Empty) {
        if (content == Black) SetPenAndFill(painter, Qt::white, Qt::black);
        else SetPenAndFill(painter, Qt::black, Qt::white);
        DrawOval(painter, ToDevice(scale, left + 2, top + 2, left + CellSize - 1, top + CellSize - 1),
                 scale.Line());
      }
    }
  }
  return picture;
}

}  // namespace virelle
