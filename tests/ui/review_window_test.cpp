// The review window: opened from the aids' menu, it follows the game in the
// background; its table, its worst mistakes and its curve, the curve's click
// and keys taking the game there, and what a screen reader reads of them.
#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "engine/board.h"
#include "game/flow.h"
#include "game/review_flow.h"
#include "game/state.h"
#include "ui/analyse_partie.h"
#include "ui/courbe_analyse.h"
#include "ui/review_text.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class ReviewWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    if (window && window->AnalysePartie != nullptr) window->AnalysePartie->close();
    WindowTest::TearDown();
  }
  // Until the review has nothing left to search (the wakes are the window's).
  bool AwaitReview() {
    return QTest::qWaitFor([] { return !ReviewRunning(); }, 60000) && (QTest::qWait(20), true);
  }
  TAnalysePartie* review() const { return window->AnalysePartie; }
  void PressFirstLegal() {
    for (Square square = 11; square <= 88; ++square) {
      if (Board[square] != Empty || !IsLegalMove(square, SideToMove)) continue;
      PressSquare(square / 10, square % 10);
      return;
    }
  }
};

TEST_F(ReviewWindowTest, ItReviewsTheGameAndGoesWhereTheCurveIsChosen) {
  SetPassesThenEnd();
  Choose(window->DeuxJoueurs);
  window->RefreshBoard();
  PressSquare(1, 6);  // F1, and White's pass
  PressSquare(8, 6);  // F8, and both passes
  ASSERT_EQ(MoveCount, 5);
  EXPECT_FALSE(review()->isVisible());

  Choose(window->AnalysePartie1);
  ASSERT_TRUE(review()->isVisible());
  EXPECT_FALSE(review()->isModal());
  EXPECT_EQ(review()->windowTitle(), QStringLiteral("Analyse de la partie"));
  ASSERT_TRUE(AwaitReview());
  window->ShowReviewWindow();

  QTableWidget* table = review()->Coups;
  ASSERT_EQ(table->rowCount(), 5);
  const QStringList f8 = {"3", "Noirs", "F8", "+6", "F8", "+6", "0", "exact"};
  for (int column = 0; column < f8.size(); ++column) EXPECT_EQ(table->item(2, column)->text(), f8[column]);
  EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("passe"));
  EXPECT_EQ(review()->Progression->value(), review()->Progression->maximum());
  EXPECT_EQ(review()->Etat->text(), QString::fromUtf8("Analyse terminée : 6 positions sur 6."));
  EXPECT_EQ(review()->Pires->text(), QString::fromUtf8("Aucun coup n'a perdu de pions."));
  EXPECT_TRUE(review()->Regle->text().contains(QString::fromUtf8("les cases vides ne comptent pour personne")));
  EXPECT_FALSE(review()->Arreter->isEnabled());

  // Read as a table, and the curve in words.
  QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(table);
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->role(), QAccessible::Table);
  ASSERT_NE(cells->tableInterface(), nullptr);
  EXPECT_EQ(cells->tableInterface()->rowCount(), 5);
  EXPECT_EQ(cells->tableInterface()->columnCount(), 8);
  EXPECT_EQ(cells->tableInterface()->cellAt(2, 2)->text(QAccessible::Name), QStringLiteral("F8"));
  EXPECT_EQ(review()->Courbe->accessibleDescription(),
            QString::fromUtf8("Courbe de l'évaluation, du côté des Noirs, en pions. Au départ +6, à la fin +6. "
                              "Exacte à partir du coup 1."));

  // A click at the start of the curve, then End: back and forth through
  // undo and redo, resting where a person is to move.
  const QRect plot = review()->Courbe->rect();
  QTest::mouseClick(review()->Courbe, Qt::LeftButton, {}, QPoint(plot.left() + 36, plot.center().y()));
  EXPECT_EQ(MoveCount, 0);
  review()->Courbe->CourbeKeyDown(Qt::Key_End);
  EXPECT_EQ(MoveCount, 5);
  review()->Courbe->CourbeKeyDown(Qt::Key_Left);
  EXPECT_EQ(MoveCount, 2);
  // The table's Enter on a row goes to the position after its record.
  review()->CoupsChoose(4);
  EXPECT_EQ(MoveCount, 5);

  review()->close();
  EXPECT_FALSE(ReviewOpen());
}

TEST_F(ReviewWindowTest, TheGameGoesOnWhileItReviewsAndAMoveRestartsIt) {
  Choose(window->DeuxJoueurs);
  // A few moves of the opening: level-12 searches, long enough to be seen running.
  for (int move = 0; move < 3; ++move) PressFirstLegal();
  Choose(window->AnalysePartie1);
  EXPECT_TRUE(ReviewRunning());
  PressFirstLegal();  // played at once
  EXPECT_EQ(MoveCount, 4);
  ASSERT_TRUE(AwaitReview());
  window->ShowReviewWindow();
  ASSERT_EQ(review()->Coups->rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(review()->Coups->item(row, 7)->text(), QStringLiteral("estimation")) << row;
    EXPECT_EQ(review()->Coups->item(row, 6)->text().toInt(),
              review()->Coups->item(row, 5)->text().toInt() - review()->Coups->item(row, 3)->text().toInt());
  }
  // Stopped by its button, it searches nothing more until resumed.
  PressFirstLegal();
  review()->ArreterClick();
  EXPECT_TRUE(ReviewCancelled());
  EXPECT_EQ(review()->Arreter->text(), QStringLiteral("&Reprendre"));
  ASSERT_TRUE(AwaitReview());
  review()->ArreterClick();
  EXPECT_FALSE(ReviewCancelled());
  ASSERT_TRUE(AwaitReview());
  window->ShowReviewWindow();
  EXPECT_EQ(review()->Progression->value(), 6);
}

}  // namespace
}  // namespace virelle

namespace virelle {
namespace {

// White's B7 and E1, Black's F2 and A3 from 15 empty squares: four
// mistakes, told in the order of the game with the curve around each.
TEST(ReviewText, TheCurveIsToldWithItsTurningPoints) {
  TextGame game;
  std::string error;
  ASSERT_TRUE(ReadGameText("-OOO-----OOXO--X-OOOXOX-XXXOOXOXXXOOOOXXXOXOXOOXO-XXXXOX--XO-O-O O; B7 F2 E1 A3", game,
                           error))
      << error;
  PositionAppraiser appraiser(2);
  AppraisalCache cache;
  ASSERT_TRUE(AppraiseGame(game, ScoringRule::Game, appraiser, cache));
  const GameReview review = AssembleReview(game, ScoringRule::Game, cache);
  EXPECT_EQ(CurveDescription(review),
            "Courbe de l'évaluation, du côté des Noirs, en pions. Au départ -12, à la fin +10. Exacte partout. "
            "Tournants : coup 1, les Blancs : B7, de -12 à +22 ; coup 2, les Noirs : F2, de +22 à +8 ; "
            "coup 3, les Blancs : E1, de +8 à +16 ; coup 4, les Noirs : A3, de +16 à +10.");
  EXPECT_EQ(WorstMistakesText(review),
            "Les pires coups :\n"
            "Coup 2, les Noirs : F2 au lieu de E1, 14 pions perdus\n"
            "Coup 4, les Noirs : A3 au lieu de F1, 6 pions perdus\n"
            "Coup 1, les Blancs : B7 au lieu de G8, 34 pions perdus\n"
            "Coup 3, les Blancs : E1 au lieu de H3, 8 pions perdus");
}

}  // namespace
}  // namespace virelle
