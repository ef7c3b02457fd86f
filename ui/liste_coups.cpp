/*
 * Keeps a list widget in step with the shared game record. A row's number is its record's number,
 * row 0 being the start, so a chosen row goes to onChoose unconverted. Choosing changes no game
 * state here: the owner moves the game, and ShowGame must run again to show the new position and
 * result.
 */
#include "ui/liste_coups.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <string>

#include "engine/board.h"
#include "game/record_list.h"
#include "game/state.h"

namespace virelle {

namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TListeCoups::TListeCoups(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListeCoups"));
  setWindowTitle(QStringLiteral("Liste des coups"));
  setModal(false);
  Coups = new QListWidget(this);
  Coups->setObjectName(QStringLiteral("Coups"));
  Coups->setAccessibleName(QStringLiteral("Coups de la partie"));
  Coups->setSelectionMode(QAbstractItemView::SingleSelection);
  Resultat = new QLabel(this);
  Resultat->setObjectName(QStringLiteral("Resultat"));
  Resultat->setTextFormat(Qt::PlainText);
  Resultat->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Coups);
  layout->addWidget(Resultat);
  resize(260, 420);
  // A click, a double click and Enter all choose; choosing where the game
  // already stands does nothing, so the second of them is harmless.
  connect(Coups, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { CoupsChoose(item); });
  connect(Coups, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { CoupsChoose(item); });
}

void TListeCoups::ShowGame() {
  const int lines = RecordLineEnd() + 1;
  while (Coups->count() > lines) delete Coups->takeItem(Coups->count() - 1);
  while (Coups->count() < lines) Coups->addItem(QString());
  // Items are changed in place, so that a screen reader keeps its place.
  const QColor takenBack = palette().color(QPalette::Disabled, QPalette::Text);
  for (int record = 0; record < lines; ++record) {
    QListWidgetItem* item = Coups->item(record);
    const QString text = record == 0 ? QStringLiteral("Début de partie") : Text(RecordLine(record));
    if (item->text() != text) item->setText(text);
    // With ten records and MoveCount at 6, rows 7 to 10 are greyed; the default brush restores a
    // row once its move is replayed.
    item->setForeground(record > MoveCount ? QBrush(takenBack) : QBrush());
  }
  // Setting the row from code emits neither itemClicked nor itemActivated, so this does not come
  // back through CoupsChoose.
  Coups->setCurrentRow(MoveCount);
  Coups->scrollToItem(Coups->currentItem());
  const QString result = IsGameOver() ? Text(ResultLine(DiscCount[Black], DiscCount[White])) : QString();
  Resultat->setText(result);
  Resultat->setAccessibleName(result);
  Resultat->setVisible(!result.isEmpty());
}

void TListeCoups::CoupsChoose(QListWidgetItem* item) {
  const int record = Coups->row(item);
  // The row is -1 for an item the list does not hold. The test is against MoveCount, not the
  // selected row, because Qt has already selected a clicked item by now.
  if (record < 0 || record == MoveCount || !onChoose) return;
  onChoose(record);
}

void TListeCoups::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (onHide) onHide();
}

}  // namespace virelle
