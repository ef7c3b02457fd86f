#include "ui/paint_box.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace virelle {

ShiftState ShiftStateOf(const QMouseEvent* event) {
  ShiftState shift = 0;
  Qt::KeyboardModifiers keys = event->modifiers();
  Qt::MouseButtons buttons = event->buttons();
  if (keys & Qt::ShiftModifier) shift |= ShiftKey;
  if (keys & Qt::AltModifier) shift |= AltKey;
  if (keys & Qt::ControlModifier) shift |= CtrlKey;
  if (buttons & Qt::LeftButton) shift |= LeftButtonDown;
  if (buttons & Qt::RightButton) shift |= RightButtonDown;
  if (buttons & Qt::MiddleButton) shift |= MiddleButtonDown;
  return shift;
}

PaintBox::PaintBox(QWidget* parent, const char* name, const QRect& geometry)
    : QWidget(parent), canvas_(geometry.size(), QImage::Format_RGB32) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  setMouseTracking(true);
  canvas_.fill(palette().color(QPalette::Window));
}

void PaintBox::Present(const QRect& area) {
  // Only the image is copied: the owner has drawn what changed already.
  presenting_ = true;
  repaint(area);
  presenting_ = false;
}

void PaintBox::paintEvent(QPaintEvent* event) {
  if (!presenting_ && onPaint) onPaint();
  QPainter painter(this);
  painter.drawImage(event->rect(), canvas_, event->rect());
}

void PaintBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftPressed_ = true;
  if (onMouseDown) onMouseDown(event);
}

void PaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove) onMouseMove(event);
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event) {
  bool click = event->button() == Qt::LeftButton && leftPressed_ &&
               rect().contains(event->position().toPoint());
  if (event->button() == Qt::LeftButton) leftPressed_ = false;
  if (onMouseUp) onMouseUp(event);
  if (click && onClick) onClick();
}

}  // namespace virelle
