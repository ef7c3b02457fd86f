// The menu bar: items, marks, enabled states and the Insert and Delete keys.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/state.h"
#include "ui/insert_key.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// Drives the window's menu bar as a user would, by choosing items or sending real key events, and
// checks what the items then show against the game's own state. The fixture supplies the window.
// Choices go through Choose, and the results are read back from the actions and from globals such
// as Level, MoveCount and EditMode. A test that writes a global directly has to call the matching
// update itself, and one that raises Busy lowers it again before it goes on.
class MenuTest : public WindowTest {
 protected:
  // Gives all the marked levels in rising order, not just the first, so that a lost mark and a
  // second mark both fail a comparison with a single level.
  std::vector<int> MarkedLevels() const {
    std::vector<int> marked;
    for (int n = 1; n <= 9; ++n) {
      if (window->NiveauItems[n - 1]->isChecked()) marked.push_back(n);
    }
    return marked;
  }
  // The object name is "Niveau", the level, then a closing 1: for n = 7 it looks up "Niveau71".
  QAction* LevelItem(int n) const {
    return window->findChild<QAction*>(QStringLiteral("Niveau%1").arg(n) + u'1');
  }
};

TEST_F(MenuTest, TheMenuTreeWithItsCaptionsAndKeys) {
  // The aids' menu and the help item came later: the rest is the bar as it
  // was before them, unchanged.
  QStringList seen;
  QStringList added;
  for (QAction* menu : window->MainMenu1->actions()) {
    // A menu's own entry goes to the same list as its items. The help item is the exception: it
    // sits in "&?" but is sorted with the additions.
    const bool aids = menu->menu() == window->Aides1;
    (aids ? added : seen) << menu->menu()->objectName() + '=' + menu->text();
    for (QAction* item : menu->menu()->actions())
      (aids || item == window->Aide1 ? added : seen)
          << item->objectName() + '=' + (item->isSeparator() ? QStringLiteral("-") : item->text());
  }
  QStringList expected = {
      "Fichier1=&Jeux", "Nouvellepartie=&Nouvelle partie", "Ouvrir=&Charger une partie...",
      "EnregistrerSous=&Sauver la partie...", "N3=-", "Quitter2=&Quitter",
      "Niveau1=&Niveau", "Niveau11=Niveau &1", "Niveau21=Niveau &2", "Niveau31=Niveau &3",
      "Niveau41=Niveau &4", "Niveau51=Niveau &5", "Niveau61=Niveau &6", "Niveau71=Niveau &7",
      "Niveau81=Niveau &8", "Niveau91=Niveau &9",
      "Options1=&Options", "Noirs1=Jouer avec les &Noirs", "Blancs1=Jouer avec les &Blancs",
      QString::fromUtf8("DeuxJoueurs=Jeux à &deux joueurs"), "N4=-", "Modeedition1=Mode &Edition", "N1=-",
      "Coupsuivant1=&Coup suivant", "AnnulerCoup=&Annuler le dernier coup",
      "N2=&?", "Apropos1=&A propos...",
  };
  // The lists are compared in order, so an item moved, missing or added fails here as much as a
  // changed caption does.
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(window->Coupsuivant1->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(window->AnnulerCoup->shortcut(), QKeySequence(Qt::Key_Delete));
  // The keys as the menu shows them at the right of the items.
  EXPECT_EQ(window->Coupsuivant1->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ins"));
  // NativeText takes key names from Qt's translations, so "Suppr" appears only with the French
  // texts loaded.
  EXPECT_EQ(window->AnnulerCoup->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Suppr"));
  // The first key of the list is the one shortcut() returns and the menu shows, so Ctrl+Y has to
  // stay second.
  EXPECT_EQ(window->Coupsuivant1->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Y)}));

  const QStringList expectedAdded = {
      "Aides1=A&ides", "DernierCoup1=&Marquer le dernier coup",
      "CoupsPossibles1=Montrer les coups &possibles", "Conseil1=C&onseil", "N5=-",
      "ListeCoups1=&Liste des coups",
      "AnalysePartie1=Anal&yse de la partie",
      "Aide1=A&ide...",
  };
  EXPECT_EQ(added, expectedAdded);
  // Between "&Options" and "&?", and the help item above "&A propos...".
  EXPECT_EQ(window->MainMenu1->actions().indexOf(window->Aides1->menuAction()), 3);
  EXPECT_EQ(window->N2->actions().indexOf(window->Aide1), 0);
  EXPECT_EQ(window->Aide1->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_EQ(window->Conseil1->shortcut(), QKeySequence(Qt::Key_F2));
}

// The menu "Options" as it looked when the keys were written into the
// captions ("&Coup suivant\tIns"): the same pixels, the second key of "Coup
// suivant" shown nowhere; a screen reader reads the names without the keys.
TEST_F(MenuTest, TheKeysShowAsBeforeAndStayOutOfTheNames) {
  // A reference menu with the keys put back into the captions. Qt draws the text after a tab in
  // the shortcut column, which is why the two menus can match pixel for pixel.
  QMenu drawn;
  for (QAction* item : window->Options1->actions()) {
    if (item->isSeparator()) {
      drawn.addSeparator();
      continue;
    }
    QString caption = item->text();
    if (item == window->Coupsuivant1) caption += QStringLiteral("\tIns");
    if (item == window->AnnulerCoup) caption += QStringLiteral("\tSuppr");
    QAction* copy = drawn.addAction(caption);
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    copy->setEnabled(item->isEnabled());
  }
  for (bool enabled : {false, true}) {
    window->Coupsuivant1->setEnabled(enabled);
    // Separators were copied too, so an item and its copy share the same index.
    drawn.actions()[window->Options1->actions().indexOf(window->Coupsuivant1)]->setEnabled(enabled);
    // Neither menu is popped up here, so both get their size by hand before they are grabbed.
    window->Options1->resize(window->Options1->sizeHint());
    drawn.resize(drawn.sizeHint());
    EXPECT_EQ(window->Options1->size(), drawn.size());
    EXPECT_EQ(window->Options1->grab().toImage(), drawn.grab().toImage()) << "enabled " << enabled;
  }
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(window->Options1);
  ASSERT_NE(menu, nullptr);
  QStringList names;
  for (int i = 0; i < menu->childCount(); ++i) names << menu->child(i)->text(QAccessible::Name);
  // contains() compares whole entries: a name with the key still attached, or with its ampersand,
  // would not match.
  EXPECT_TRUE(names.contains(QStringLiteral("Coup suivant"))) << names.join(u'|').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("Annuler le dernier coup"))) << names.join(u'|').toStdString();
}

TEST_F(MenuTest, StartUpMarksAndEnabledStates) {
  EXPECT_EQ(MarkedLevels(), std::vector<int>{4});
  EXPECT_TRUE(window->Noirs1->isChecked());
  EXPECT_FALSE(window->Blancs1->isChecked());
  EXPECT_FALSE(window->DeuxJoueurs->isChecked());
  EXPECT_FALSE(window->Modeedition1->isChecked());
  // With no move played there is nothing to replay and nothing to take back.
  EXPECT_FALSE(window->Coupsuivant1->isEnabled());
  EXPECT_FALSE(window->AnnulerCoup->isEnabled());
  for (QAction* item : {window->Nouvellepartie, window->Ouvrir, window->EnregistrerSous, window->Quitter2,
                        window->Noirs1, window->Blancs1, window->DeuxJoueurs, window->Modeedition1,
                        window->Apropos1})
    EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(MenuTest, LevelItemsMoveTheMarkButNotWhileBusy) {
  Choose(LevelItem(7));
  EXPECT_EQ(Level, 7);
  EXPECT_EQ(MarkedLevels(), std::vector<int>{7});

  Busy = true;
  Choose(LevelItem(2));
  Busy = false;
  // The level and its mark are checked separately, since either could change without the other.
  EXPECT_EQ(Level, 7);
  EXPECT_EQ(MarkedLevels(), std::vector<int>{7});

  // The menu has items for levels 1 to 9 only, so for these levels no item may keep a mark. Level
  // is written directly here, hence the explicit update.
  for (int level : {10, 11, 12}) {
    Level = level;
    window->UpdateLevelMenu();
    EXPECT_TRUE(MarkedLevels().empty()) << level;
  }
  // Starting from a menu without any mark, a choice has to bring one back.
  Choose(LevelItem(2));
  EXPECT_EQ(Level, 2);
  EXPECT_EQ(MarkedLevels(), std::vector<int>{2});
}

TEST_F(MenuTest, PlayerMarksFollowTheChoiceButNotWhileBusy) {
  Choose(window->DeuxJoueurs);
  EXPECT_TRUE(window->DeuxJoueurs->isChecked());
  EXPECT_FALSE(window->Noirs1->isChecked());
  Busy = true;
  Choose(window->Noirs1);
  Choose(window->Blancs1);
  EXPECT_TRUE(window->DeuxJoueurs->isChecked());
  EXPECT_FALSE(window->Noirs1->isChecked());
  EXPECT_FALSE(window->Blancs1->isChecked());
  // Edit mode does without the Busy test.
  Choose(window->Modeedition1);
  EXPECT_TRUE(window->Modeedition1->isChecked());
  Busy = false;
  Choose(window->Modeedition1);
  EXPECT_FALSE(window->Modeedition1->isChecked());
  EXPECT_FALSE(EditMode);
}

// The menu draws a check box, empty or ticked, beside every checkable item:
// only the marked items may be checkable.
TEST_F(MenuTest, OnlyMarkedItemsShowACheckBox) {
  auto expectBoxesOnMarksOnly = [this](const char* when) {
    for (QMenu* menu : {window->Niveau1, window->Options1, window->Fichier1, window->N2, window->Aides1}) {
      // The two states must agree for every item, so code that moves a mark has to change
      // checkable along with checked. Separators pass as neither.
      for (QAction* item : menu->actions())
        EXPECT_EQ(item->isCheckable(), item->isChecked()) << when << ": " << item->objectName().toStdString();
    }
  };
  expectBoxesOnMarksOnly("start-up");
  Choose(LevelItem(7));
  Choose(window->Blancs1);
  expectBoxesOnMarksOnly("level 7, White");
  EXPECT_EQ(MarkedLevels(), std::vector<int>{7});
  EXPECT_TRUE(window->Blancs1->isChecked());
  Choose(window->Modeedition1);
  Choose(window->DeuxJoueurs);
  expectBoxesOnMarksOnly("two players");
  // The item toggles, so finding it checked afterwards means edit mode was off before this choice:
  // choosing two players does not leave it on.
  Choose(window->Modeedition1);
  EXPECT_TRUE(window->Modeedition1->isChecked());
  expectBoxesOnMarksOnly("edit mode");
  // Choosing the marked item again keeps its mark.
  Choose(LevelItem(7));
  EXPECT_EQ(MarkedLevels(), std::vector<int>{7});
  Level = 11;
  window->UpdateLevelMenu();
  expectBoxesOnMarksOnly("level 11");
}

TEST_F(MenuTest, DeleteTakesBackTheMoveAndTheReplyInsertReplaysThem) {
  Level = 1;
  // Menu shortcuts answer only in the active window; without this the key clicks below could go
  // unheard.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_Insert);  // nothing to replay
  EXPECT_EQ(MoveCount, 0);

  PressSquare(3, 4);
  // The press returns with both the player's move and the program's reply on the board.
  ASSERT_EQ(MoveCount, 2);
  std::array<std::int32_t, BoardCells> afterReply = Board;
  EXPECT_TRUE(window->AnnulerCoup->isEnabled());
  EXPECT_FALSE(window->Coupsuivant1->isEnabled());

  QTest::keyClick(window.get(), Qt::Key_Delete);
  // One Delete takes back the pair, from 2 moves to 0, so that it is Black's turn again.
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(SideToMove, Black);
  EXPECT_EQ(DiscCount[Black], 2);
  EXPECT_TRUE(window->Coupsuivant1->isEnabled());
  EXPECT_FALSE(window->AnnulerCoup->isEnabled());
  QTest::keyClick(window.get(), Qt::Key_Delete);  // disabled: nothing
  // The moves taken back remain available: MoveCount is 0 while RedoLimit stays at 2, which the
  // Insert below relies on.
  EXPECT_EQ(RedoLimit, 2);

  QTest::keyClick(window.get(), Qt::Key_Insert);
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(Board, afterReply);
  EXPECT_FALSE(window->Coupsuivant1->isEnabled());
}

// A plain function, because the hook it replaces is a bare function pointer.
bool Listening() { return true; }

// Down from the top of "Options": the items the arrows stop on. Under a
// screen reader the disabled "Coup suivant" and "Annuler le dernier coup"
// are among them, to be heard as unavailable.
TEST_F(MenuTest, UnderAScreenReaderTheArrowsReachDisabledItems) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The hook is global and outlives this test, so its value is kept here and put back at the end.
  bool (*const qtsView)() = AssistiveTechnologyActive;
  for (bool screenReader : {false, true}) {
    SCOPED_TRACE(screenReader ? "a screen reader" : "none");
    AssistiveTechnologyActive = screenReader ? &Listening : qtsView;
    // popup() returns at once, where exec() would block until the menu closed and no key could be
    // sent.
    window->Options1->popup(window->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Options1));
    QStringList reached;
    // The menu has six items besides its two separators, so eight presses pass them all and wrap
    // round. Items met again are not listed twice.
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(window->Options1, Qt::Key_Down);
      QAction* active = window->Options1->activeAction();
      if (active != nullptr && !reached.contains(active->objectName())) reached << active->objectName();
    }
    window->Options1->hide();
    QStringList expected = {"Noirs1", "Blancs1", "DeuxJoueurs", "Modeedition1"};
    if (screenReader) expected << "Coupsuivant1" << "AnnulerCoup";
    EXPECT_EQ(reached, expected);
  }
  AssistiveTechnologyActive = qtsView;
}

TEST_F(MenuTest, AboutItemShowsTheAboutBoxUnlessBusy) {
  int shown = 0;
  auto closeWhenShown = [&] {
    // Choose does not return while the box is open, so the click is queued beforehand and runs in
    // the box's own event loop. If no box is up when it fires, nothing is counted.
    QTimer::singleShot(0, [&] {
      if (QApplication::activeModalWidget() == aboutBox.get()) {
        ++shown;
        aboutBox->Button1->click();
      }
    });
  };
  Busy = true;
  closeWhenShown();
  Choose(window->Apropos1);
  Busy = false;
  // Lets the queued check run now, while no box is open. Left pending, it would fire during the
  // second half and be counted there.
  QTest::qWait(1);
  EXPECT_EQ(shown, 0);

  closeWhenShown();
  Choose(window->Apropos1);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(aboutBox->isVisible());
}

TEST_F(MenuTest, QuitClosesTheWindow) {
  Choose(window->Quitter2);
  EXPECT_FALSE(window->isVisible());
  // Hiding the window is not enough: message boxes are held back by this flag.
  EXPECT_TRUE(Closing);
}

}  // namespace
}  // namespace virelle
