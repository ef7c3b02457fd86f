// Drawing by bounding boxes (left, top, right, bottom) whose right and bottom
// are exclusive: the outline covers columns left .. right - 1. A 1-pixel Qt
// outline of drawRect(x, y, w, h) covers w + 1 columns, hence the - 1 below.
#pragma once

#include <QColor>
#include <QPainter>

#include <cstdint>

namespace virelle {

inline const QColor BoardGreen(0, 128, 0);
inline const QColor FrameBlue(0, 0, 255);

void DrawBox(QPainter& painter, int left, int top, int right, int bottom);
void DrawOval(QPainter& painter, int left, int top, int right, int bottom);
// Sets a solid 1-pixel pen and a solid fill, without smoothing.
void SetPenAndFill(QPainter& painter, const QColor& pen, const QColor& fill);

// A square of the board: the green cell with its black outline and, for a
// disc, the disc with its thickness.
void DrawCell(QPainter& painter, int left, int top, int right, int bottom, std::int32_t content);
// A disc of the colour (Black or White) in the cell's bounding box.
void DrawDisc(QPainter& painter, int left, int top, int right, int bottom, std::int32_t colour);

}  // namespace virelle
