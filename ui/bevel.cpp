#include "ui/bevel.h"

#include <QPainter>

namespace virelle {

void DrawBevelBox(QPainter& painter, const QRect& box, BevelLook look, const QPalette& palette) {
  QColor light = palette.color(QPalette::Light);
  QColor shadow = palette.color(QPalette::Dark);
  QColor topLeft = look == BevelLook::Lowered ? shadow : light;
  QColor bottomRight = look == BevelLook::Lowered ? light : shadow;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(topLeft, 0));
  painter.drawLine(box.left(), box.top(), box.right(), box.top());
  painter.drawLine(box.left(), box.top(), box.left(), box.bottom());
  painter.setPen(QPen(bottomRight, 0));
  painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
  painter.drawLine(box.right(), box.top(), box.right(), box.bottom());
}

Bevel::Bevel(QWidget* parent, const char* name, const QRect& geometry, BevelLook look)
    : QWidget(parent), look_(look) {
  setObjectName(QString::fromLatin1(name));
  setGeometry(geometry);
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
