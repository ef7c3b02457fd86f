/*
 * Draws boxes edged in two palette colours and wraps that drawing in two small widgets. The
 * widgets hold no picture: a paint event hands the widget's own rectangle to DrawBevelBox, once
 * for the single bevel and twice for the panel. The drawing rounds to device pixels and maps back,
 * so edges stay crisp at fractional scales.
 */
#include "ui/bevel.h"

#include <QPainter>

#include "ui/canvas.h"

namespace virelle {

void DrawBevelBox(QPainter& painter, const QRect& box, BevelLook look, const QPalette& palette) {
  QColor light = palette.color(QPalette::Light);
  QColor shadow = palette.color(QPalette::Dark);
  QColor topLeft = look == BevelLook::Lowered ? shadow : light;
  QColor bottomRight = look == BevelLook::Lowered ? light : shadow;
  // Edges a whole number of device pixels wide, like the board's lines, laid
  // on whole device pixels wherever the control lies; the lower and right
  // ones are drawn last and take the corners they share.
  const double ratio = painter.device()->devicePixelRatioF();
  const int line = PixelScale{ratio}.Line();
  const QTransform toDevice = painter.deviceTransform();
  const QTransform toWindow = toDevice.inverted();
  // The edges are rounded, not the size, so boxes sharing an edge meet on the same device pixel.
  // With a plain scale of 1.5, a box from 3 to 10 maps to 4.5 and 15, and is drawn from 5 to 15.
  const QRectF mapped = toDevice.mapRect(QRectF(box));
  const int left = qRound(mapped.left()), top = qRound(mapped.top());
  const int right = qRound(mapped.right()), bottom = qRound(mapped.bottom());  // exclusive
  auto fill = [&](int x, int y, int width, int height, const QColor& colour) {
    painter.fillRect(toWindow.mapRect(QRectF(x, y, width, height)), colour);
  };
  painter.setRenderHint(QPainter::Antialiasing, false);
  fill(left, top, right - left, line, topLeft);
  fill(left, top, line, bottom - top, topLeft);
  fill(left, bottom - line, right - left, line, bottomRight);
  fill(right - line, top, line, bottom - top, bottomRight);
}

Bevel::Bevel(QWidget* parent, const char* name, const QRect& geometry, BevelLook look)
    : QWidget(parent), look_(look) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  // Presses and moves must reach whatever lies beneath the bevel.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Bevel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevelBox(painter, rect(), look_, palette());
}

Panel::Panel(QWidget* parent, const char* name, const QRect& geometry) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
}

void Panel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawBevelBox(painter, rect(), BevelLook::Lowered, palette());
  DrawBevelBox(painter, rect().adjusted(1, 1, -1, -1), BevelLook::Raised, palette());
}

}  // namespace virelle
