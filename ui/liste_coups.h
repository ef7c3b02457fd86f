// The list of moves: a window of its own, not modal, that stays open while
// the game goes on. One item for the start, then one per record of the line
// (those taken back marked so), the item where the game stands selected, and
// the result once the game is over. Choosing an item takes the game there.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace virelle {

class TListeCoups : public QDialog {
 public:
  explicit TListeCoups(QWidget* parent);

  QListWidget* Coups;
  QLabel* Resultat;

  // Called with the record of the chosen item (0: the start).
  std::function<void(int record)> onChoose;
  // Called when the window goes, however it is closed.
  std::function<void()> onHide;

  // Reads the game as it stands: on the window thread, while it owns it.
  void ShowGame();
  void CoupsChoose(QListWidgetItem* item);

 protected:
  void hideEvent(QHideEvent* event) override;
};

}  // namespace virelle
