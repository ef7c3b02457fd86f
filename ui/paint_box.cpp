#include "ui/paint_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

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

QPoint PointerPixel(const QMouseEvent* event) {
  QPointF point = event->position();
  return QPoint(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y())));
}

namespace {

QSize DeviceSize(const QSize& size, const PixelScale& scale) {
  return QSize(scale.Of(size.width()), scale.Of(size.height()));
}

bool IsWhole(double ratio) { return ratio == std::floor(ratio); }

}  // namespace

PaintBox::PaintBox(QWidget* parent, const char* name, const QRect& geometry) : QWidget(parent) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
  setMouseTracking(true);
  ratio_ = devicePixelRatioF();
  canvas_ = QImage(DeviceSize(geometry.size(), Scale()), QImage::Format_RGB32);
  canvas_.fill(palette().color(QPalette::Window));
}

void PaintBox::FollowScreen() {
  double ratio = devicePixelRatioF();
  if (ratio == ratio_) return;
  ratio_ = ratio;
  // What was shown, until the owner draws at the new resolution.
  canvas_ = canvas_.scaled(DeviceSize(size(), Scale()));
}

void PaintBox::Present(const QRect& area) {
  // Only the image is copied: the owner has drawn what changed already. At
  // a fractional scale a box's device edges may lie half a window pixel
  // beyond its window pixels.
  presenting_ = true;
  repaint(IsWhole(ratio_) ? area : area.adjusted(-1, -1, 1, 1));
  presenting_ = false;
}

void PaintBox::paintEvent(QPaintEvent*) {
  if (!presenting_) {
    FollowScreen();
    if (onPaint) onPaint();
  }
  // Pixel for pixel: the image, at the screen's ratio, is copied within the
  // area to repaint.
  QPainter painter(this);
  canvas_.setDevicePixelRatio(ratio_);
  painter.drawImage(QPointF(0, 0), canvas_);
  canvas_.setDevicePixelRatio(1);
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
               rect().contains(PointerPixel(event));
  if (event->button() == Qt::LeftButton) leftPressed_ = false;
  if (onMouseUp) onMouseUp(event);
  if (click && onClick) onClick();
}

void PaintBox::keyPressEvent(QKeyEvent* event) {
  if (onKeyDown && onKeyDown(event)) event->accept();
  else QWidget::keyPressEvent(event);
}

void PaintBox::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (onFocusIn) onFocusIn(event->reason());
}

void PaintBox::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (onFocusOut) onFocusOut();
}

}  // namespace virelle
