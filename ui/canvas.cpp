#include "ui/canvas.h"

#include "engine/types.h"

namespace virelle {

DeviceBox ToDevice(const PixelScale& scale, int left, int top, int right, int bottom) {
  return {scale.Of(left), scale.Of(top), scale.Of(right), scale.Of(bottom)};
}

void SetPenAndFill(QPainter& painter, const QColor& pen, const QColor& fill) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(pen, 0));
  painter.setBrush(fill);
}

void DrawBox(QPainter& painter, const DeviceBox& box, int line) {
  // Filled rectangles cover exactly the pixels they name: the outline is
  // the box less its inside.
  const QRect outer(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
  const QRect inside = outer.adjusted(line, line, -line, -line);
  const QColor pen = painter.pen().color();
  if (painter.brush().style() != Qt::NoBrush) {
    painter.fillRect(outer, pen);
    if (inside.isValid()) painter.fillRect(inside, painter.brush());
    return;
  }
  painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), line), pen);
  painter.fillRect(QRect(outer.left(), outer.bottom() - line + 1, outer.width(), line), pen);
  painter.fillRect(QRect(outer.left(), outer.top(), line, outer.height()), pen);
  painter.fillRect(QRect(outer.right() - line + 1, outer.top(), line, outer.height()), pen);
}

void DrawOval(QPainter& painter, const DeviceBox& box, int line) {
  // A 1-pixel Qt outline of drawEllipse(x, y, w, h) covers w + 1 columns.
  // A wider outline is a disc of the pen's colour under the ellipse drawn
  // line - 1 pixels inside it.
  if (line > 1) {
    const QBrush fill = painter.brush();
    painter.setBrush(painter.pen().color());
    painter.drawEllipse(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
    painter.setBrush(fill);
  }
  const int in = line - 1;
  painter.drawEllipse(box.left + in, box.top + in, box.right - box.left - 1 - 2 * in,
                      box.bottom - box.top - 1 - 2 * in);
}

void DrawDisc(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
              std::int32_t colour) {
  if (colour == Black) SetPenAndFill(painter, Qt::white, Qt::black);
  else SetPenAndFill(painter, Qt::black, Qt::white);
  // The insets are lengths from the cell's own edges, so that every disc of
  // the board has the same shape within a pixel.
  const DeviceBox cell = ToDevice(scale, left, top, right, bottom);
  const int in3 = scale.Of(3), in5 = scale.Of(5), in7 = scale.Of(7);
  // The second circle lies 2 pixels up and left of the first and hides it but
  // for a crescent, which shows as the disc's thickness.
  DrawOval(painter, {cell.left + in5, cell.top + in5, cell.right - in5, cell.bottom - in5}, scale.Line());
  DrawOval(painter, {cell.left + in3, cell.top + in3, cell.right - in7, cell.bottom - in7}, scale.Line());
}

void DrawCell(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
              std::int32_t content) {
  SetPenAndFill(painter, Qt::black, BoardGreen);
  DrawBox(painter, ToDevice(scale, left, top, right, bottom), scale.Line());
  if (content == Black || content == White) DrawDisc(painter, scale, left, top, right, bottom, content);
}

void DrawCursorBand(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
                    const QColor& colour) {
  const DeviceBox cell = ToDevice(scale, left, top, right, bottom);
  // From inside the outline to where the disc's upper circle begins.
  const int line = scale.Line();
  const int width = scale.Of(3) - line;
  SetPenAndFill(painter, colour, colour);
  painter.setBrush(Qt::NoBrush);
  DrawBox(painter, {cell.left + line, cell.top + line, cell.right - line, cell.bottom - line}, width);
}

namespace {

// A filled square `width` window pixels wide at the centre of the area, in
// whole device pixels, so that every mark of a kind has one size.
void DrawMarkIn(QPainter& painter, const PixelScale& scale, const DeviceBox& area, const QColor& colour,
                int width = 7) {
  const int size = scale.Of(width);
  const int left = area.left + (area.right - area.left - size) / 2;
  const int top = area.top + (area.bottom - area.top - size) / 2;
  SetPenAndFill(painter, colour, colour);
  DrawBox(painter, {left, top, left + size, top + size}, scale.Line());
}

}  // namespace

void DrawLastMoveMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom) {
  // On the disc's upper circle, whose colour then shows all around the mark.
  const DeviceBox cell = ToDevice(scale, left, top, right, bottom);
  const int in3 = scale.Of(3), in7 = scale.Of(7);
  DrawMarkIn(painter, scale, {cell.left + in3, cell.top + in3, cell.right - in7, cell.bottom - in7}, LastMoveRed);
}

void DrawPossibleMoveMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom) {
  DrawMarkIn(painter, scale, ToDevice(scale, left, top, right, bottom), PossibleMoveBlack);
}

void DrawHintMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom) {
  DrawMarkIn(painter, scale, ToDevice(scale, left, top, right, bottom), HintBlue, 13);
}

}  // namespace virelle
