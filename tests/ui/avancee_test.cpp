// The advanced options dialog: its fields, what OK takes, its errors.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "game/state.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Checks the way values travel between the advanced options dialog and the engine's globals.
// Showing the dialog copies the variables into the fields; OK reads the fields back one after the
// other, the level first and the check box after the coefficients. A number out of range is
// skipped and the reading goes on, while text that is no integer stops it there, with the earlier
// fields already stored and the dialog still open. The fixture sets the default coefficients
// before show(), since later changes would not reach the fields.
class AvanceeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SetDefaultCoefficients();
    avancee->show();
  }
  // setText replaces the whole content at once, so leading blanks, trailing blanks and empty text
  // arrive exactly as given.
  void Type(QLineEdit* field, const char* text) { field->setText(QString::fromUtf8(text)); }
  void PressOk() { QTest::mouseClick(avancee->btnok, Qt::LeftButton); }
  // The same order as the fields are read in, so a stop half-way shows as new values followed by
  // old ones.
  std::array<std::int32_t, 5> Coefficients() const {
    return {CoefStructure, CoefMobility1, CoefMobility2, CoefFrontier, CoefDiscs};
  }
};

TEST_F(AvanceeTest, ShowingFillsTheFieldsFromTheVariables) {
  EXPECT_EQ(avancee->windowTitle(), QString::fromUtf8("Options avancées"));
  // Numbers are padded with blanks to three characters; the reading has to accept those leading
  // blanks again.
  EXPECT_EQ(avancee->Niveau->text(), QStringLiteral("  4"));
  EXPECT_EQ(avancee->struct_->text(), QStringLiteral("  2"));
  EXPECT_EQ(avancee->mobi1->text(), QStringLiteral("  5"));
  EXPECT_EQ(avancee->mobi2->text(), QStringLiteral("  7"));
  EXPECT_EQ(avancee->front->text(), QStringLiteral("  4"));
  EXPECT_EQ(avancee->pion->text(), QStringLiteral("  3"));
  EXPECT_FALSE(avancee->affreflexion->isChecked());
  EXPECT_EQ(avancee->focusWidget(), avancee->Niveau);
  // The object is named "struct", a C++ keyword, hence the underscore in the member's name.
  EXPECT_EQ(avancee->findChild<QLineEdit*>(QStringLiteral("struct")), avancee->struct_);
}

// Levels 1 to 12 are taken. 0, 13 and -1 leave the 4 set before each case, without an error; $0C
// is read as hexadecimal, 12.
TEST_F(AvanceeTest, LevelTextsInAndOutOfRange) {
  struct Case {
    const char* text;
    std::int32_t level;
  } cases[] = {{"0", 4}, {"13", 4}, {"10", 10}, {" 7", 7}, {"$0C", 12}, {"  1", 1}, {"-1", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Level = 4;
    // OK closed the dialog in the previous round, so it has to be shown again.
    avancee->show();
    Type(avancee->Niveau, c.text);
    PressOk();
    EXPECT_EQ(Level, c.level);
    EXPECT_FALSE(avancee->isVisible());
    EXPECT_TRUE(window->errorReports.empty());
    // The menu follows; levels 10 to 12 have no item of their own.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(window->NiveauItems[n - 1]->isChecked(), n == c.level) << n;
  }
}

TEST_F(AvanceeTest, CoefficientsFrom0To99AreTakenOthersIgnored) {
  Type(avancee->struct_, "0");
  Type(avancee->mobi1, "99");
  Type(avancee->mobi2, "100");
  Type(avancee->front, "-1");
  Type(avancee->pion, " 7");
  PressOk();
  // 100 and -1 leave the defaults 7 and 4, yet the last field, read after them, is still taken.
  EXPECT_EQ(Coefficients(), (std::array<std::int32_t, 5>{0, 99, 7, 4, 7}));
  EXPECT_FALSE(avancee->isVisible());
}

TEST_F(AvanceeTest, TextThatIsNotAnIntegerStopsAtItsField) {
  Type(avancee->Niveau, "11");
  Type(avancee->struct_, "8");
  Type(avancee->mobi1, "9");
  // Empty text counts as no integer, not as 0, so the reading stops at this field.
  Type(avancee->mobi2, "");
  Type(avancee->front, "1");
  Type(avancee->pion, "1");
  avancee->affreflexion->setChecked(true);
  PressOk();
  EXPECT_EQ(Level, 11);
  // 8 and 9 were stored before the stop; 7, 4 and 3 are the defaults, although valid text waited
  // in the last two fields.
  EXPECT_EQ(Coefficients(), (std::array<std::int32_t, 5>{8, 9, 7, 4, 3}));
  // The box is ticked but never read, because the stop comes before it.
  EXPECT_FALSE(TraceEnabled);
  ASSERT_EQ(window->errorReports.size(), 1u);
  EXPECT_EQ(window->errorReports[0], "'' n'est pas une valeur entière correcte.");
  EXPECT_TRUE(avancee->isVisible());
  EXPECT_EQ(avancee->mobi2->text(), QString());
  EXPECT_EQ(avancee->front->text(), QStringLiteral("1"));
  // The level menu was updated before the failing field.
  for (QAction* item : window->NiveauItems) EXPECT_FALSE(item->isChecked());

  // A failing level stops everything, the menu's update included.
  window->errorReports.clear();
  Level = 3;
  // A trailing blank makes the text invalid, whereas a leading one is accepted.
  Type(avancee->Niveau, "7 ");
  Type(avancee->mobi2, "5");
  PressOk();
  EXPECT_EQ(Level, 3);
  EXPECT_EQ(CoefStructure, 8);
  ASSERT_EQ(window->errorReports.size(), 1u);
  EXPECT_EQ(window->errorReports[0], "'7 ' n'est pas une valeur entière correcte.");
  EXPECT_TRUE(avancee->isVisible());
}

TEST_F(AvanceeTest, CancelChangesNothingAndTheNextShowingIsFresh) {
  Type(avancee->Niveau, "9");
  Type(avancee->pion, "50");
  avancee->affreflexion->setChecked(true);
  QTest::mouseClick(avancee->Button2, Qt::LeftButton);
  EXPECT_FALSE(avancee->isVisible());
  EXPECT_EQ(Level, 4);
  EXPECT_EQ(CoefDiscs, 3);
  EXPECT_FALSE(TraceEnabled);

  avancee->show();
  // The 9 typed before Cancel is gone: showing reads the variables again.
  EXPECT_EQ(avancee->Niveau->text(), QStringLiteral("  4"));
  EXPECT_EQ(avancee->pion->text(), QStringLiteral("  3"));
  EXPECT_FALSE(avancee->affreflexion->isChecked());
  // Escape is no way out of this dialog.
  QTest::keyClick(avancee->Niveau, Qt::Key_Escape);
  EXPECT_TRUE(avancee->isVisible());
  // Enter in a field presses OK.
  Type(avancee->Niveau, "6");
  QTest::keyClick(avancee->Niveau, Qt::Key_Return);
  EXPECT_EQ(Level, 6);
  EXPECT_FALSE(avancee->isVisible());
}

TEST_F(AvanceeTest, TheCheckBoxShowsOrBlanksThePanelAtOnce) {
  // Figures of a search for the panel to show as soon as it is switched on; no new search is run.
  DepthLimit = 5;
  PlyScore[0] = 12;
  LeafCount = 77;
  PrincipalVariation[0].fill(NoMove);
  PrincipalVariation[0][0] = 56;
  avancee->affreflexion->setChecked(true);
  PressOk();
  EXPECT_TRUE(TraceEnabled);
  EXPECT_EQ(window->lProfondeur->text(), QStringLiteral("Profondeur: 5"));
  EXPECT_EQ(window->Branche->text(), QStringLiteral("Branche: F5 ()"));

  // OK with the box unchanged leaves the panel alone.
  window->Note->setText(QStringLiteral("untouched"));
  avancee->show();
  PressOk();
  EXPECT_EQ(window->Note->text(), QStringLiteral("untouched"));

  avancee->show();
  avancee->affreflexion->setChecked(false);
  PressOk();
  EXPECT_FALSE(TraceEnabled);
  EXPECT_EQ(window->lProfondeur->text(), QStringLiteral(" "));
  EXPECT_EQ(window->Note->text(), QStringLiteral(" "));
}

}  // namespace
}  // namespace virelle
