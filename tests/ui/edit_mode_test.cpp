// Edit mode: presses that set up discs, and the side indicators' clicks.
#include <QAction>
#include <QLabel>
#include <QTest>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "ui/board_state.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

using EditModeTest = WindowTest;

const QColor Blue(0, 0, 255);

TEST_F(EditModeTest, PressesPutTakeAndReplaceDiscs) {
  Choose(window->Modeedition1);
  ASSERT_TRUE(EditMode);
  EXPECT_TRUE(window->Modeedition1->isChecked());
  struct Step {
    Qt::MouseButton button;
    std::int32_t after;
  } steps[] = {
      {Qt::LeftButton, Black},   // an empty square takes the button's colour
      {Qt::RightButton, White},  // a disc of the other colour is replaced
      {Qt::RightButton, Empty},  // the same colour again takes it away
      {Qt::MiddleButton, Black}, // the middle button edits like the left one
      {Qt::LeftButton, Empty},
  };
  for (const Step& step : steps) {
    PressSquare(1, 1, step.button);
    EXPECT_EQ(Board[11], step.after) << step.button;
    EXPECT_EQ(DrawnCells[11], step.after);
  }
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(GameMode, AgainstComputer);
}

TEST_F(EditModeTest, AnEditRecountsAndStartsTheGameAfresh) {
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);  // D3
  PressSquare(3, 3);  // C3
  window->AnnulerCoup->trigger();
  ASSERT_EQ(MoveCount, 1);
  ASSERT_TRUE(window->Coupsuivant1->isEnabled());
  ASSERT_TRUE(window->AnnulerCoup->isEnabled());

  Choose(window->Modeedition1);
  PressSquare(4, 4, Qt::RightButton);  // D4 was black after D3: now white
  EXPECT_EQ(Board[44], White);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(RedoLimit, 0);
  EXPECT_EQ(PassCount, 0);
  EXPECT_EQ(DiscCount[Black], 3);
  EXPECT_EQ(DiscCount[White], 2);
  EXPECT_EQ(window->cptnoir->text(), QStringLiteral("03"));
  EXPECT_EQ(window->cptblanc->text(), QStringLiteral("02"));
  EXPECT_FALSE(window->Coupsuivant1->isEnabled());
  EXPECT_FALSE(window->AnnulerCoup->isEnabled());

  // Off the board: nothing.
  QTest::mousePress(window->vircase, Qt::LeftButton, Qt::NoModifier, QPoint(10, 360));
  EXPECT_EQ(DiscCount[Black], 3);
}

TEST_F(EditModeTest, ClickOnTheOtherSideHandsItTheMoveBetweenTwoPlayers) {
  Choose(window->Modeedition1);
  PressSquare(1, 1);
  ClickIndicator(window->PionBlanc);
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(GameMode, TwoPlayers);
  EXPECT_EQ(PlayerChoice, 3);
  EXPECT_TRUE(window->DeuxJoueurs->isChecked());
  EXPECT_FALSE(window->Noirs1->isChecked());
  EXPECT_TRUE(window->Modeedition1->isChecked());
  EXPECT_EQ(window->PionBlanc->Canvas().pixelColor(0, 0), Blue);
  EXPECT_NE(window->PionNoir->Canvas().pixelColor(0, 0), Blue);
}

// A position set up where the person, to move, has none: choosing their
// colour plays on from their pass, to the end.
TEST_F(EditModeTest, AColourChosenWhereThePersonMustPassPlaysOnFromThePass) {
  Choose(window->Modeedition1);
  // The four discs of the start taken away, then G1 black and H1 white.
  PressSquare(4, 4, Qt::RightButton);
  PressSquare(5, 5, Qt::RightButton);
  PressSquare(4, 5);
  PressSquare(5, 4);
  PressSquare(1, 7);
  PressSquare(1, 8, Qt::RightButton);
  ASSERT_EQ(DiscCount[Black] + DiscCount[White], 2);
  ASSERT_EQ(SideToMove, Black);

  Choose(window->Noirs1);

  ASSERT_EQ(MoveCount, 4);
  EXPECT_EQ(History[1].square, Pass);
  EXPECT_EQ(History[2].square, 16);  // F1
  EXPECT_EQ(History[3].square, Pass);
  EXPECT_EQ(History[4].square, Pass);
  ASSERT_EQ(window->messages.size(), 4u);
  EXPECT_EQ(window->messages[0].text, "Vous êtes obligé de passer votre tour");
  EXPECT_EQ(window->messages[3].text, "La partie est terminée");
  EXPECT_EQ(window->cptblanc->text(), QStringLiteral("03"));
  EXPECT_FALSE(Busy);
}

TEST_F(EditModeTest, IndicatorClicksThatDoNothing) {
  struct Case {
    const char* when;
    bool editMode;
    bool busy;
    QWidget* (*box)(RecordingWindow&);
  } cases[] = {
      {"the side already to move", true, false, [](RecordingWindow& w) -> QWidget* { return w.PionNoir; }},
      {"outside edit mode", false, false, [](RecordingWindow& w) -> QWidget* { return w.PionBlanc; }},
      {"while Busy", true, true, [](RecordingWindow& w) -> QWidget* { return w.PionBlanc; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    TearDown();
    SetUp();
    if (c.editMode) Choose(window->Modeedition1);
    Busy = c.busy;
    ClickIndicator(c.box(*window));
    Busy = false;
    EXPECT_EQ(SideToMove, Black);
    EXPECT_EQ(GameMode, AgainstComputer);
    EXPECT_EQ(PlayerChoice, 1);
    EXPECT_TRUE(window->Noirs1->isChecked());
  }
}

}  // namespace
}  // namespace virelle
