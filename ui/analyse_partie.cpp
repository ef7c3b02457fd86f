/*
 * Shows how the analysis of a game stands: the worst mistakes, the rule, the progress, a curve and
 * a table of moves. Data comes in through ShowReview, which can be called again as the analysis
 * advances and leaves unchanged texts and cells alone. The user's wishes go out through onChoose,
 * onCancel and onHide, each tested first, so that an owner may leave them unset. The window itself
 * neither runs the analysis nor moves the game.
 */
#include "ui/analyse_partie.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

#include "ui/courbe_analyse.h"
#include "ui/review_text.h"

namespace virelle {

namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An unchanged text is left alone, so that repeated calls of ShowReview do not announce to a
// screen reader a change that is none.
void SetText(QLabel* label, const QString& text) {
  if (label->text() == text) return;
  label->setText(text);
  label->setAccessibleName(text);
}

}  // namespace

// The table starts with no rows and the labels empty; ShowReview fills them. The widgets are
// children of the dialog, which deletes them.
TAnalysePartie::TAnalysePartie(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AnalysePartie"));
  setWindowTitle(QStringLiteral("Analyse de la partie"));
  setModal(false);
  Pires = new QLabel(this);
  Pires->setObjectName(QStringLiteral("Pires"));
  Pires->setTextFormat(Qt::PlainText);
  Pires->setWordWrap(true);
  Regle = new QLabel(this);
  Regle->setObjectName(QStringLiteral("Regle"));
  Regle->setTextFormat(Qt::PlainText);
  Regle->setWordWrap(true);
  Progression = new QProgressBar(this);
  Progression->setObjectName(QStringLiteral("Progression"));
  Progression->setAccessibleName(QStringLiteral("Avancement de l'analyse"));
  Etat = new QLabel(this);
  Etat->setObjectName(QStringLiteral("Etat"));
  Etat->setTextFormat(Qt::PlainText);
  Arreter = new QPushButton(QStringLiteral("&Arrêter"), this);
  Arreter->setObjectName(QStringLiteral("Arreter"));
  Courbe = new TCourbeAnalyse(this);
  Coups = new QTableWidget(0, ReviewColumns, this);
  Coups->setObjectName(QStringLiteral("Coups"));
  Coups->setAccessibleName(QStringLiteral("Coups analysés"));
  Coups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Coups->setSelectionBehavior(QAbstractItemView::SelectRows);
  Coups->setSelectionMode(QAbstractItemView::SingleSelection);
  Coups->verticalHeader()->setVisible(false);
  QStringList headings;
  for (int column = 0; column < ReviewColumns; ++column) headings << Text(ReviewHeading(column));
  Coups->setHorizontalHeaderLabels(headings);
  Coups->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* progress = new QHBoxLayout;
  progress->addWidget(Progression, 1);
  progress->addWidget(Arreter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pires);
  layout->addWidget(Regle);
  layout->addLayout(progress);
  layout->addWidget(Etat);
  layout->addWidget(Courbe, 1);
  // Spare height is shared 1 to 2 between the curve and the table.
  layout->addWidget(Coups, 2);
  resize(620, 640);

  connect(Arreter, &QPushButton::clicked, this, [this] { ArreterClick(); });
  // Enter and a double click choose a row; a click only selects it, so that
  // a screen reader's user reads the table without moving the game.
  connect(Coups, &QTableWidget::cellActivated, this, [this](int row, int) { CoupsChoose(row); });
  connect(Coups, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { CoupsChoose(row); });
  // onChoose is looked up at the time of the choice, so it may be set after the window is built.
  // The curve already gives a record's number; the table's rows need one added, in CoupsChoose.
  Courbe->onChoose = [this](int record) {
    if (onChoose) onChoose(record);
  };
}

// Current is the number of the last record played. 5 selects row 4; 0, the start of the game,
// leaves the selection as it was.
void TAnalysePartie::ShowReview(const GameReview& review, int current, bool running, bool cancelled) {
  SetText(Pires, Text(WorstMistakesText(review)));
  Pires->setVisible(!Pires->text().isEmpty());
  SetText(Regle, Text(ReviewRuleText(review.rule)));
  // A range of 0 to 0 would turn the bar into Qt's endless busy sign, so a review without
  // positions gets a maximum of 1.
  Progression->setRange(0, std::max(review.positions, 1));
  Progression->setValue(review.appraised);
  SetText(Etat, Text(ReviewProgressText(review, running, cancelled)));
  const bool done = review.appraised == review.positions;
  // With 20 of 60 positions appraised the button offers to stop while the analysis runs and to
  // resume once it is cancelled or idle. At 60 of 60 it is disabled.
  Arreter->setText(cancelled || (!running && !done) ? QStringLiteral("&Reprendre") : QStringLiteral("&Arrêter"));
  Arreter->setEnabled(!done);

  Courbe->ShowCurve(review.curve, review.curveExact, current);
  const QString description = Text(CurveDescription(review));
  if (Courbe->accessibleDescription() != description) Courbe->setAccessibleDescription(description);

  const int rows = static_cast<int>(review.rows.size());
  // Fewer rows drop the surplus cells; added rows have no items yet, which the loop below makes.
  if (Coups->rowCount() != rows) Coups->setRowCount(rows);
  // Cells are changed in place, so that a screen reader keeps its place.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < ReviewColumns; ++column) {
      const QString text = Text(ReviewCell(review.rows[static_cast<std::size_t>(row)], column));
      QTableWidgetItem* item = Coups->item(row, column);
      if (item == nullptr) {
        item = new QTableWidgetItem(text);
        // The table owns the item from here on and deletes it.
        Coups->setItem(row, column, item);
      } else if (item->text() != text) {
        item->setText(text);
      }
    }
  }
  // The row of the last move played where the game stands.
  if (current >= 1 && current <= rows && Coups->currentRow() != current - 1) Coups->selectRow(current - 1);
}

// The button has two labels but one callback: onCancel is called for resuming too, and its
// receiver must tell the two apart.
void TAnalysePartie::ArreterClick() {
  if (onCancel) onCancel();
}

// Rows count from 0 and records from 1, so row 0 chooses record 1.
void TAnalysePartie::CoupsChoose(int row) {
  // The row of a record: the game goes to the position after it.
  if (row >= 0 && onChoose) onChoose(row + 1);
}

// Closing the window hides it too, so onHide is told of both.
void TAnalysePartie::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (onHide) onHide();
}

}  // namespace virelle
