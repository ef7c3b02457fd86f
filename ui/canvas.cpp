#include "ui/canvas.h"

#include "engine/types.h"

namespace virelle {

void SetPenAndFill(QPainter& painter, const QColor& pen, const QColor& fill) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(pen, 0));
  painter.setBrush(fill);
}

void DrawBox(QPainter& painter, int left, int top, int right, int bottom) {
  painter.drawRect(left, top, right - left - 1, bottom - top - 1);
}

void DrawOval(QPainter& painter, int left, int top, int right, int bottom) {
  painter.drawEllipse(left, top, right - left - 1, bottom - top - 1);
}

void DrawDisc(QPainter& painter, int left, int top, int right, int bottom, std::int32_t colour) {
  if (colour == Black) SetPenAndFill(painter, Qt::white, Qt::black);
  else SetPenAndFill(painter, Qt::black, Qt::white);
  // The second circle lies 2 pixels up and left of the first and hides it but
  // for a crescent, which shows as the disc's thickness.
  DrawOval(painter, left + 5, top + 5, right - 5, bottom - 5);
  DrawOval(painter, left + 3, top + 3, right - 7, bottom - 7);
}

void DrawCell(QPainter& painter, int left, int top, int right, int bottom, std::int32_t content) {
  SetPenAndFill(painter, Qt::black, BoardGreen);
  DrawBox(painter, left, top, right, bottom);
  if (content == Black || content == White) DrawDisc(painter, left, top, right, bottom, content);
}

}  // namespace virelle
