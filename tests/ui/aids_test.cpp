// The aids at the board: their menu and its keys, the marks on the board as
// the game moves, the list of moves and the help window.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include <set>
#include <string>
#include <vector>

#include "engine/board.h"
#include "game/aids.h"
#include "game/flow.h"
#include "game/hint.h"
#include "game/state.h"
#include "ui/aide.h"
#include "ui/board_cursor.h"
#include "ui/board_marks.h"
#include "ui/board_speech.h"
#include "ui/canvas.h"
#include "ui/forms.h"
#include "ui/help_text.h"
#include "ui/hint_text.h"
#include "ui/liste_coups.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// The access letter of a caption: the character after a single "&".
QChar AccessKey(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] == u'&') return caption[i + 1] == u'&' ? QChar() : caption[i + 1].toLower();
  }
  return {};
}

class AidsTest : public WindowTest {
 protected:
  // The squares whose cell shows a mark: the last move's red on its disc,
  // a possible move's black on an empty cell (whose centre is green else).
  std::set<Square> Marked(std::uint8_t mark) const {
    const PixelScale scale = window->vircase->Scale();
    const QImage& canvas = window->vircase->Canvas();
    std::set<Square> marked;
    for (Square square = 11; square <= 88; ++square) {
      if (Board[square] == Border) continue;
      const int left = (square % 10 - 1) * 45, top = (square / 10 - 1) * 45;
      const int at = mark == LastMoveMark ? 20 : 22;
      const QColor colour = canvas.pixelColor(scale.Of(left + at), scale.Of(top + at));
      if (mark == LastMoveMark && colour == LastMoveRed) marked.insert(square);
      if (mark == PossibleMoveMark && Board[square] == Empty && colour == PossibleMoveBlack) marked.insert(square);
      if (mark == HintMark && Board[square] == Empty && colour == HintBlue) marked.insert(square);
    }
    return marked;
  }
  static std::set<Square> Legal() {
    std::set<Square> legal;
    for (Square square = 11; square <= 88; ++square)
      if (Board[square] == Empty && IsLegalMove(square, SideToMove)) legal.insert(square);
    return legal;
  }
  static std::set<Square> LastRecordSquare() {
    for (std::int32_t record = MoveCount; record >= 1; --record)
      if (History[record].square != Pass) return {History[record].square};
    return {};
  }
  void ExpectMarks(const char* when, std::set<Square> last, std::set<Square> possible) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Marked(LastMoveMark), last);
    EXPECT_EQ(Marked(PossibleMoveMark), possible);
  }
  QStringList ListItems() const {
    QStringList items;
    for (int i = 0; i < window->ListeCoups->Coups->count(); ++i) items << window->ListeCoups->Coups->item(i)->text();
    return items;
  }
  void ChooseItem(int row) {
    QListWidget* list = window->ListeCoups->Coups;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(row)).center());
  }
};

TEST_F(AidsTest, AccessKeysAndShortcutsClashWithNothing) {
  std::set<QChar> barKeys;
  std::set<QKeySequence> shortcuts;
  for (QAction* title : window->MainMenu1->actions()) {
    const QChar key = AccessKey(title->text());
    EXPECT_TRUE(barKeys.insert(key).second) << title->text().toStdString();
    std::set<QChar> itemKeys;
    for (QAction* item : title->menu()->actions()) {
      if (item->isSeparator()) continue;
      EXPECT_TRUE(itemKeys.insert(AccessKey(item->text())).second) << item->text().toStdString();
      if (!item->shortcut().isEmpty()) {
        EXPECT_TRUE(shortcuts.insert(item->shortcut()).second) << item->text().toStdString();
      }
      // A new item's letter is never one of the board's, nor a plain key its shortcut.
      if (title->menu() == window->Aides1 || item == window->Aide1) {
        const QChar letter = AccessKey(item->text());
        EXPECT_FALSE((letter >= u'a' && letter <= u'h') || (letter >= u'1' && letter <= u'8'))
            << item->text().toStdString();
      }
    }
  }
  const QChar aids = AccessKey(window->Aides1->title());
  EXPECT_FALSE((aids >= u'a' && aids <= u'h') || (aids >= u'1' && aids <= u'8'));
}

TEST_F(AidsTest, WithEveryAidOffNothingIsMarkedAndTurningThemOffLeavesNoTrace) {
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);
  const QImage before = window->centralWidget()->grab().toImage();
  ExpectMarks("off", {}, {});
  Choose(window->DernierCoup1);
  Choose(window->CoupsPossibles1);
  EXPECT_TRUE(window->DernierCoup1->isChecked());
  EXPECT_TRUE(window->CoupsPossibles1->isChecked());
  ExpectMarks("on", {34}, Legal());
  EXPECT_FALSE(Legal().empty());
  Choose(window->DernierCoup1);
  Choose(window->CoupsPossibles1);
  ExpectMarks("off again", {}, {});
  EXPECT_EQ(window->centralWidget()->grab().toImage(), before);
  EXPECT_FALSE(window->DernierCoup1->isCheckable());
}

// The marks follow the game through moves of both sides, undo, redo, a new
// game, edit mode and a load.
TEST_F(AidsTest, TheMarksFollowTheGame) {
  Level = 1;
  Choose(window->DernierCoup1);
  Choose(window->CoupsPossibles1);
  ExpectMarks("start", {}, {34, 43, 56, 65});

  PressSquare(3, 4);  // D3, and the computer's reply
  ASSERT_EQ(MoveCount, 2);
  ExpectMarks("after the computer's reply", {History[2].square}, Legal());
  const Square reply = History[2].square;
  const Square second = *Legal().begin();
  PressSquare(second / 10, second % 10);
  ASSERT_EQ(MoveCount, 4);
  ExpectMarks("after a second reply", LastRecordSquare(), Legal());

  Choose(window->AnnulerCoup);
  ExpectMarks("undo", {reply}, Legal());
  Choose(window->AnnulerCoup);
  ExpectMarks("undo to the start", {}, {34, 43, 56, 65});
  Choose(window->Coupsuivant1);
  ExpectMarks("redo", {reply}, Legal());

  // In edit mode nothing is playable: the last move stays until an edit.
  Choose(window->Modeedition1);
  ExpectMarks("edit mode", {reply}, {});
  PressSquare(1, 1);
  ExpectMarks("an edit", {}, {});
  Choose(window->Modeedition1);
  ExpectMarks("edit mode left", {}, Legal());

  Choose(window->Nouvellepartie);
  ExpectMarks("new game", {}, {34, 43, 56, 65});

  // Two players: the moves of whichever side is to move.
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);
  ASSERT_EQ(SideToMove, White);
  ExpectMarks("White to move", {34}, Legal());
  window->fileToSave = QDir::temp().filePath(QStringLiteral("virelle-aids-test.vir")).toStdString();
  Choose(window->EnregistrerSous);
  PressSquare(3, 3);
  Choose(window->Nouvellepartie);
  window->fileToOpen = window->fileToSave;
  Choose(window->Ouvrir);
  ASSERT_EQ(MoveCount, 1);
  ExpectMarks("loaded", {34}, Legal());
  QFile::remove(QString::fromStdString(window->fileToSave));
}

TEST_F(AidsTest, TheLastMoveIsNamedForAScreenReaderWhileMarked) {
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);
  EXPECT_EQ(CellName(ShownPicture, 34, false), "D3, noir");
  Choose(window->DernierCoup1);
  EXPECT_EQ(CellName(ShownPicture, 34, false), "D3, noir, dernier coup");
  EXPECT_EQ(window->annonce->accessibleName(), QString::fromUtf8("Le dernier coup est marqué."));
  PressSquare(3, 3);
  EXPECT_EQ(CellName(ShownPicture, 34, false), "D3, noir");
  EXPECT_EQ(CellName(ShownPicture, 33, false), "C3, blanc, dernier coup");
}

TEST_F(AidsTest, TheListShowsTheMovesThePassesAndTheResult) {
  SetPassesThenEnd();
  Choose(window->DeuxJoueurs);
  window->RefreshBoard();
  Choose(window->ListeCoups1);
  ASSERT_TRUE(window->ListeCoups->isVisible());
  EXPECT_TRUE(window->ListeCoups1->isChecked());
  EXPECT_FALSE(window->ListeCoups->isModal());
  EXPECT_EQ(ListItems(), QStringList{"Début de partie"});
  EXPECT_FALSE(window->ListeCoups->Resultat->isVisible());

  PressSquare(1, 6);  // F1, and White's pass
  PressSquare(8, 6);  // F8, and both passes
  const QStringList played = {"Début de partie", "1. Noirs : F1", "2. Blancs : passe", "3. Noirs : F8",
                              "4. Blancs : passe", "5. Noirs : passe"};
  EXPECT_EQ(ListItems(), played);
  EXPECT_EQ(window->ListeCoups->Coups->currentRow(), 5);
  EXPECT_TRUE(window->ListeCoups->Resultat->isVisible());
  EXPECT_EQ(window->ListeCoups->Resultat->text(), QString::fromUtf8("Partie terminée : les Noirs gagnent, 6 à 0"));

  // Back to F8 by undo: the first rest at or before it, after White's pass
  // with Black to move (after F8 White could not move).
  ChooseItem(3);
  EXPECT_EQ(MoveCount, 2);
  // Told as the undo it is.
  EXPECT_EQ(window->annonce->accessibleName(),
            QString::fromUtf8("Coup annulé : les Noirs passent, les Blancs passent, les Noirs F8. "
                              "Les Noirs ont le trait."));
  EXPECT_EQ(window->ListeCoups->Coups->currentRow(), 2);
  EXPECT_EQ(ListItems()[3], QString::fromUtf8("3. Noirs : F8 (annulé)"));
  EXPECT_FALSE(window->ListeCoups->Resultat->isVisible());
  ChooseItem(5);
  EXPECT_EQ(MoveCount, 5);
  EXPECT_EQ(ListItems(), played);

  // Read as a list by a screen reader, item by item.
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(window->ListeCoups->Coups);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 6);
  EXPECT_EQ(list->child(3)->text(QAccessible::Name), played[3]);

  window->ListeCoups->close();
  EXPECT_FALSE(window->ListeCoups1->isChecked());
  EXPECT_FALSE(ChosenAids.moveList);
}

// A full board ends without a message: the list says the result, as the
// counters count it.
TEST_F(AidsTest, TheListGivesTheResultOfAFullBoard) {
  Choose(window->ListeCoups1);
  Choose(window->DeuxJoueurs);
  while (!IsGameOver()) {
    const Square first = *Legal().begin();
    PressSquare(first / 10, first % 10);
  }
  ASSERT_TRUE(IsBoardFull());
  for (const RecordingWindow::Message& message : window->messages) EXPECT_EQ(message.caption, "Passer");
  ASSERT_EQ(ListItems().size(), MoveCount + 1);
  for (int record = 1; record <= MoveCount; ++record) {
    const Square square = History[record].square;
    EXPECT_TRUE(ListItems()[record].endsWith(square == Pass ? QStringLiteral("passe") : SquareName(square).c_str()))
        << record;
  }
  const QString result = window->ListeCoups->Resultat->text();
  EXPECT_EQ(result, QString::fromUtf8("Partie terminée : les Blancs gagnent, ") + window->cptblanc->text() +
                        QString::fromUtf8(" à ") + window->cptnoir->text());
}

// The aids as the profile keeps them: on at the next start, the list open
// again; closing the window writes them back.
TEST_F(AidsTest, TheAidsComeBackFromTheProfile) {
  Choose(window->DernierCoup1);
  Choose(window->ListeCoups1);
  window->close();
  EXPECT_TRUE(ProfileText().contains(QStringLiteral("[Aides]\nDernierCoup=1\nListeCoups=1\n")))
      << ProfileText().toStdString();

  window.reset();
  Closing = false;
  window = std::make_unique<RecordingWindow>();
  winvir = window.get();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_VERIFY(window->ListeCoups->isVisible());
  EXPECT_TRUE(window->DernierCoup1->isChecked());
  EXPECT_FALSE(window->CoupsPossibles1->isChecked());
  EXPECT_TRUE(window->ListeCoups1->isChecked());
  Choose(window->DeuxJoueurs);
  PressSquare(3, 4);
  EXPECT_EQ(Marked(LastMoveMark), std::set<Square>{34});
  EXPECT_EQ(window->ListeCoups->Coups->count(), 2);
}

// The hint in the window: thinking, then the words above the counters, a
// mark on its square and the words told; the next move takes them away.
TEST_F(AidsTest, TheHintIsShownMarkedAndToldUntilTheNextMove) {
  // Fourteen empty squares: the solver's range.
  Choose(window->DeuxJoueurs);
  while (64 - DiscCount[Black] - DiscCount[White] > 14 && !IsGameOver()) {
    const Square first = *Legal().begin();
    PressSquare(first / 10, first % 10);
  }
  ASSERT_FALSE(IsGameOver());
  const QImage before = window->centralWidget()->grab().toImage();
  EXPECT_FALSE(window->Conseil->isVisible());
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F2);
  const HintResult hint = AwaitHint();
  ASSERT_FALSE(hint.stopped);
  ASSERT_TRUE(hint.exact);
  QTRY_VERIFY(!window->Conseil->text().contains(QStringLiteral("recherche")));
  EXPECT_TRUE(window->Conseil->isVisible());
  const std::string words = ExactHintText(hint.move, SideToMove, hint.score);
  EXPECT_EQ(window->Conseil->text(), QStringLiteral("Conseil\n") + QString::fromStdString(words));
  EXPECT_EQ(window->annonce->accessibleName(), QString::fromStdString(words));
  EXPECT_EQ(Marked(HintMark), std::set<Square>{hint.move});

  // A command takes it away, and the window is as before it.
  Choose(window->Modeedition1);
  Choose(window->Modeedition1);
  EXPECT_FALSE(window->Conseil->isVisible());
  EXPECT_TRUE(Marked(HintMark).empty());
  EXPECT_EQ(window->centralWidget()->grab().toImage(), before);

  // A command that refreshes nothing else, a level chosen: the hint goes too.
  Choose(window->Conseil1);
  AwaitHint();
  QTRY_VERIFY(!Marked(HintMark).empty());
  Choose(window->NiveauItems[2]);
  QTRY_VERIFY(!window->Conseil->isVisible());
  EXPECT_TRUE(Marked(HintMark).empty());

  // So does a move, another one than the hint's.
  Choose(window->Conseil1);
  EXPECT_EQ(window->Conseil->text(), QStringLiteral("Conseil\nrecherche en cours..."));
  std::set<Square> others = Legal();
  others.erase(hint.move);
  ASSERT_FALSE(others.empty());
  PressSquare(*others.begin() / 10, *others.begin() % 10);
  EXPECT_FALSE(window->Conseil->isVisible());
  EXPECT_TRUE(Marked(HintMark).empty());
}

TEST_F(AidsTest, HelpOpensWithF1AndTellsEveryCommand) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F1);
  ASSERT_TRUE(window->Aide->isVisible());
  EXPECT_FALSE(window->Aide->isModal());
  window->Aide->close();
  Choose(window->Aide1);
  ASSERT_TRUE(window->Aide->isVisible());

  const QString text = window->Aide->Texte->toPlainText();
  for (QAction* title : window->MainMenu1->actions()) {
    for (QAction* item : title->menu()->actions()) {
      if (item->isSeparator()) continue;
      // The caption without its access mark, its key and its dots.
      QString caption = item->text().section(u'\t', 0, 0).remove(u'&');
      if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
      if (caption.startsWith(QStringLiteral("Niveau "))) caption = QStringLiteral("Niveau");
      EXPECT_TRUE(text.contains(caption)) << caption.toStdString();
    }
  }
  for (const char* words : {"Ctrl", "Ctrl+Entrée", "Options avancées", "Niveau (1 à 12)", "Inser", "Suppr", "F1", "passer",
                            "cases vides", "17 cases vides"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
}

// The help's table of levels comes from the horizons themselves: from this
// many empty squares on, each level searches to the end of the game.
TEST(HelpText, EachLevelPlaysPerfectlyFromItsEmptySquares) {
  const std::pair<int, int> levels[] = {{1, 6}, {2, 7}, {5, 10}, {6, 13}, {7, 15}, {10, 15}, {11, 16}, {12, 17}};
  for (auto [level, empties] : levels) EXPECT_EQ(PerfectFromEmpties(level), empties) << "level " << level;
}

}  // namespace
}  // namespace virelle
