// The review of the game: a window of its own, not modal, that follows the
// game while it stays open. At the top the worst mistakes, what the values
// mean, how far the review has come and its cancel button; then the curve
// and the table of every record. Choosing a row or a point of the curve
// takes the game there.
#pragma once

#include <QDialog>

#include <functional>

#include "game/game_review.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace virelle {

class TCourbeAnalyse;

class TAnalysePartie : public QDialog {
 public:
  explicit TAnalysePartie(QWidget* parent);

  QLabel* Pires;
  QLabel* Regle;
  QProgressBar* Progression;
  QLabel* Etat;
  QPushButton* Arreter;
  TCourbeAnalyse* Courbe;
  QTableWidget* Coups;

  // Called with the record chosen (0: the start).
  std::function<void(int record)> onChoose;
  // The cancel button: stop, or go on after a stop.
  std::function<void()> onCancel;
  // Called when the window goes, however it is closed.
  std::function<void()> onHide;

  // Shows the review; `current` is where the game stands (MoveCount).
  void ShowReview(const GameReview& review, int current, bool running, bool cancelled);

  // Events.
  void ArreterClick();
  void CoupsChoose(int row);

 protected:
  void hideEvent(QHideEvent* event) override;
};

}  // namespace virelle
