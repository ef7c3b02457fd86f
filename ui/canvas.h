// Drawing by bounding boxes (left, top, right, bottom) whose right and bottom
// are exclusive: the outline covers columns left .. right - 1.
//
// The windows are laid out in pixels of a 96 dpi screen; the images are drawn
// in the screen's own pixels, `ratio` of them to a window pixel. Edges are
// rounded to whole device pixels and lines are a whole number of them wide,
// so that equal boxes stay equal within a pixel and every line of a drawing
// has one width. At ratio 1 this is drawing in window pixels.
#pragma once

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace virelle {

inline const QColor BoardGreen(0, 128, 0);
inline const QColor FrameBlue(0, 0, 255);
// The keyboard's marks: the cursor on the board, the focus on an indicator.
inline const QColor CursorYellow(255, 255, 0);
inline const QColor FocusBlack(0, 0, 0);
// The aids' marks: the last move on its disc, a possible move on its cell.
inline const QColor LastMoveRed(255, 0, 0);
inline const QColor PossibleMoveBlack(0, 0, 0);
inline const QColor HintBlue(0, 0, 255);

struct PixelScale {
  double ratio = 1;

  // A position or a length in window pixels, in device pixels.
  int Of(int pixels) const { return static_cast<int>(std::lround(pixels * ratio)); }
  // The width of a 1-pixel line.
  int Line() const { return std::max(1, Of(1)); }
};

// A bounding box in device pixels.
struct DeviceBox {
  int left, top, right, bottom;
};

DeviceBox ToDevice(const PixelScale& scale, int left, int top, int right, int bottom);

// Sets a solid pen and a solid fill, without smoothing.
void SetPenAndFill(QPainter& painter, const QColor& pen, const QColor& fill);
// A rectangle or an ellipse in the box: an outline `line` pixels wide in the
// pen's colour around the brush's fill (none with Qt::NoBrush).
void DrawBox(QPainter& painter, const DeviceBox& box, int line);
void DrawOval(QPainter& painter, const DeviceBox& box, int line);

// A square of the board: the green cell with its black outline and, for a
// disc, the disc with its thickness. The cell's box is in window pixels.
void DrawCell(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
              std::int32_t content);
// The band between a cell's outline and its disc, in the colour: the
// keyboard's cursor, or (in the cell's own colour) no cursor. The disc never
// reaches it, so drawing it takes nothing else away.
void DrawCursorBand(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
                    const QColor& colour);
// A disc of the colour (Black or White) in the cell's box.
void DrawDisc(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom,
              std::int32_t colour);

// The aids' marks in the cell's box: a small square at the centre of the
// disc's upper circle (the last move), which leaves the disc's colour all
// around it; a small square at the cell's centre (a possible move).
void DrawLastMoveMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom);
void DrawPossibleMoveMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom);
// The hint's move: a larger square at the cell's centre, over the possible
// move's mark.
void DrawHintMark(QPainter& painter, const PixelScale& scale, int left, int top, int right, int bottom);

}  // namespace virelle
