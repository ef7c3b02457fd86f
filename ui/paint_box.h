// A paint box: a control drawn by its owner. Drawing goes into the box's own
// image, which is on screen as soon as Present is called, so that a drawing
// made outside a paint event shows at once (the blinking of a move relies on
// it). A repaint that the platform asks for (first display, uncovering) runs
// onPaint first, so that the owner can draw everything afresh.
//
// The image has the screen's own resolution: Scale() device pixels to a
// window pixel, and it follows the screen when that changes.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

#include "ui/canvas.h"
#include "ui/shift_state.h"

namespace virelle {

// The keys held and the buttons still down (after a release, without the
// released one) during a mouse event.
ShiftState ShiftStateOf(const QMouseEvent* event);
// The window pixel under the pointer: its position rounded down, so that a
// point on a pixel's far half, at a fractional scale too, stays on it.
QPoint PointerPixel(const QMouseEvent* event);

class PaintBox : public QWidget {
 public:
  PaintBox(QWidget* parent, const char* name, const QRect& geometry);

  // The image in device pixels, drawn at Scale().
  QImage& Canvas() { return canvas_; }
  PixelScale Scale() const { return {ratio_}; }
  // Shows the area (window pixels) of the image at once.
  void Present(const QRect& area);
  void Present() { Present(rect()); }

  std::function<void()> onPaint;
  std::function<void(QMouseEvent*)> onMouseDown;
  std::function<void(QMouseEvent*)> onMouseMove;
  std::function<void(QMouseEvent*)> onMouseUp;
  // The left button pressed and released over the box.
  std::function<void()> onClick;
  // A key pressed while the box has the focus: true when the box took it.
  std::function<bool(QKeyEvent*)> onKeyDown;
  std::function<void(Qt::FocusReason)> onFocusIn;
  std::function<void()> onFocusOut;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void FollowScreen();

  double ratio_ = 1;
  QImage canvas_;
  bool presenting_ = false;
  bool leftPressed_ = false;
};

}  // namespace virelle
