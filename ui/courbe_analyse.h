// The curve of the review: the value of every position of the game from
// Black's side, in discs on its axis, the part the solver made exact
// shaded, the position where the game stands marked. A click or the arrow
// keys (Home, End) choose a position, which the game then goes to.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace virelle {

class TCourbeAnalyse : public QWidget {
 public:
  explicit TCourbeAnalyse(QWidget* parent);

  // The values (0: the start), which are exact, and the position where the game stands.
  void ShowCurve(const std::vector<std::optional<int>>& values, const std::vector<bool>& exact, int current);

  // Called with the record chosen (0: the start).
  std::function<void(int record)> onChoose;

  // Events.
  void CourbePaint();
  void CourbeMouseDown(int x);
  void CourbeKeyDown(int key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRect Plot() const;
  int Scale() const;  // discs at the top of the axis
  int XOf(int position) const;
  int YOf(int value) const;

  std::vector<std::optional<int>> values_;
  std::vector<bool> exact_;
  int current_ = 0;
};

}  // namespace virelle
