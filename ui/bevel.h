// Bevels: 1-pixel boxes whose edges make an area look lowered or raised.
#pragma once

#include <QWidget>

namespace virelle {

enum class BevelLook { Lowered, Raised };

// The edges of the box that covers the rectangle, in the palette's light
// and shadow colours.
void DrawBevelBox(QPainter& painter, const QRect& box, BevelLook look, const QPalette& palette);

class Bevel : public QWidget {
 public:
  Bevel(QWidget* parent, const char* name, const QRect& geometry, BevelLook look);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  BevelLook look_;
};

// A panel: a raised inner bevel inside a lowered outer one, on the
// window's background.
class Panel : public QWidget {
 public:
  Panel(QWidget* parent, const char* name, const QRect& geometry);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace virelle
