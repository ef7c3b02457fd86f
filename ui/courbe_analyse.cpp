/*
 * Draws a line chart of optional values over the positions of a game and turns clicks and keys on
 * it into a position number. ShowCurve stores the data and asks for a repaint; painting and mouse
 * input both rest on the rectangle from Plot, so a click lands where the curve is drawn. Input
 * ends in onChoose and leaves the stored position alone: the marker moves only when ShowCurve is
 * called with a new one.
 */
#include "ui/courbe_analyse.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace virelle {

namespace {

constexpr int AxisWidth = 40;

}  // namespace

TCourbeAnalyse::TCourbeAnalyse(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Courbe"));
  setAccessibleName(QStringLiteral("Courbe de l'évaluation"));
  // Tab as well as a click gives the focus, without which the arrow keys would not arrive here.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(140);
}

void TCourbeAnalyse::ShowCurve(const std::vector<std::optional<int>>& values, const std::vector<bool>& exact,
                               int current) {
  if (values == values_ && exact == exact_ && current == current_) return;
  values_ = values;
  exact_ = exact;
  current_ = current;
  update();
}

QRect TCourbeAnalyse::Plot() const {
  // Room above and below for half a label, so that the axis' ends show whole.
  const int margin = fontMetrics().height() / 2 + 2;
  return QRect(AxisWidth, margin, std::max(width() - AxisWidth - margin, 1), std::max(height() - 2 * margin, 1));
}

// The largest absolute value rounded up to a multiple of 8, from 8 to 64: a largest value of -13
// gives (13 + 7) / 8 * 8 = 16. The lower bound also keeps the divisor in YOf above zero.
int TCourbeAnalyse::Scale() const {
  int largest = 8;
  for (const std::optional<int>& value : values_)
    if (value) largest = std::max(largest, std::abs(*value));
  return std::min((largest + 7) / 8 * 8, 64);
}

int TCourbeAnalyse::XOf(int position) const {
  const QRect plot = Plot();
  // At least 1, so that an empty list or a single value does not divide by zero.
  const int last = std::max(static_cast<int>(values_.size()) - 1, 1);
  return plot.left() + (plot.width() - 1) * position / last;
}

int TCourbeAnalyse::YOf(int value) const {
  const QRect plot = Plot();
  const int scale = Scale();
  const int clamped = std::clamp(value, -scale, scale);
  // Rows count downwards: with a scale of 16 and a plot 161 rows high, 16 falls on row 0 of the
  // plot, 8 on 160 * 8 / 32 = 40 and -16 on row 160.
  return plot.top() + (plot.height() - 1) * (scale - clamped) / (2 * scale);
}

void TCourbeAnalyse::paintEvent(QPaintEvent*) { CourbePaint(); }

void TCourbeAnalyse::CourbePaint() {
  QPainter painter(this);
  const QRect plot = Plot();
  painter.fillRect(rect(), palette().color(QPalette::Base));
  // The exact part: from the first exact position to the end.
  const auto firstExact = std::find(exact_.begin(), exact_.end(), true);
  if (firstExact != exact_.end() && values_.size() > 1) {
    const int from = XOf(static_cast<int>(firstExact - exact_.begin()));
    // QRect's right() is the last column itself, hence the + 1. The shading comes before the axis
    // and the curve, which it would otherwise cover.
    painter.fillRect(QRect(from, plot.top(), plot.right() - from + 1, plot.height()), QColor(225, 235, 250));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(from + 3, plot.top(), plot.right() - from, 16), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("exact"));
  }
  // The axis in discs, Black's side up.
  const int scale = Scale();
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(plot.left(), YOf(0), plot.right(), YOf(0));
  painter.drawRect(plot.adjusted(0, 0, -1, -1));
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics(font());
  for (const int value : {scale, 0, -scale}) {
    const QString label = value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    painter.drawText(QRect(0, YOf(value) - metrics.height() / 2, AxisWidth - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
  }
  // The unit, halfway between the top and the middle of the axis.
  painter.drawText(QRect(0, YOf(scale / 2) - metrics.height() / 2, AxisWidth - 4, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("pions"));
  // Where the game stands.
  if (!values_.empty()) {
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    const int x = XOf(std::clamp(current_, 0, static_cast<int>(values_.size()) - 1));
    painter.drawLine(x, plot.top(), x, plot.bottom());
  }
  // The values known, joined; a gap where one is not known yet.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(palette().color(QPalette::Text), 2));
  QPainterPath path;
  bool drawing = false;
  for (std::size_t k = 0; k < values_.size(); ++k) {
    if (!values_[k]) {
      drawing = false;
      continue;
    }
    const QPointF point(XOf(static_cast<int>(k)), YOf(*values_[k]));
    if (drawing) {
      path.lineTo(point);
    } else {
      path.moveTo(point);
      drawing = true;
    }
  }
  painter.drawPath(path);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TCourbeAnalyse::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) CourbeMouseDown(static_cast<int>(event->position().x()));
}

void TCourbeAnalyse::CourbeMouseDown(int x) {
  if (values_.empty() || !onChoose) return;
  const QRect plot = Plot();
  const int last = static_cast<int>(values_.size()) - 1;
  // Adding half a step before the division picks the nearest position: with last = 4 and 101
  // columns, a click 40 columns in gives (320 + 100) / 200 = 2, whose column is 50, not 1 at
  // column 25.
  const int position = last == 0 ? 0 : ((x - plot.left()) * last * 2 + plot.width() - 1) / (2 * (plot.width() - 1));
  onChoose(std::clamp(position, 0, last));
}

void TCourbeAnalyse::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End) {
    // The base class ignores the key, so that it goes on to the parent widget.
    QWidget::keyPressEvent(event);
    return;
  }
  CourbeKeyDown(key);
}

void TCourbeAnalyse::CourbeKeyDown(int key) {
  if (values_.empty() || !onChoose) return;
  const int last = static_cast<int>(values_.size()) - 1;
  int position = current_;
  if (key == Qt::Key_Left) position = current_ - 1;
  if (key == Qt::Key_Right) position = current_ + 1;
  if (key == Qt::Key_Home) position = 0;
  if (key == Qt::Key_End) position = last;
  // Clamped before the comparison, so that Left at the start or Right at the end changes nothing
  // and calls nobody.
  position = std::clamp(position, 0, last);
  if (position != current_) onChoose(position);
}

}  // namespace virelle
