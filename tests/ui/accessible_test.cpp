// What a screen reader finds through Qt's accessibility layer: the board as
// a table of named cells whose focus follows the cursor, the indicators as
// buttons, and the news of moves, passes and the end announced by the
// notification. The events are caught where they would go to the platform's bridge.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/sides.h"
#include "game/flow.h"
#include "game/state.h"
#include "ui/board_accessible.h"
#include "ui/board_cursor.h"
#include "ui/paint_box.h"
#include "window_fixture.h"

namespace virelle {
namespace {

// What is kept of one event. The event object lasts only for the call, and the name is copied as
// it was at that moment, so a later change of the game does not alter what was heard.
struct Heard {
  QAccessible::Event type;
  QAccessible::Role role;
  std::string name;
};

// Where Hear writes. The hook is a plain function without an object of its own, so the running
// test's list is reached through this global; it is null between tests.
std::vector<Heard>* heard = nullptr;

void Hear(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  // Events that come outside a test, or from an object without an accessible interface, are
  // dropped.
  if (heard == nullptr || iface == nullptr) return;
  heard->push_back({event->type(), iface->role(), iface->text(QAccessible::Name).toStdString()});
}

// A missing interface gives "(none)", so that a comparison fails with a readable text and does not
// crash.
std::string NameOf(QAccessibleInterface* iface) { return iface ? iface->text(QAccessible::Name).toStdString() : "(none)"; }

// Puts Hear in the place of Qt's own update function for the length of a test. What the window
// sends then lands in events, in order, and does not reach the platform.
class AccessibleTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The list is set before the hook, and both after the base setup, so events sent while the
    // window is prepared are not recorded.
    heard = &events;
    AccessibleEvents = &Hear;
  }
  void TearDown() override {
    // Qt's function is put back and the list let go before the window is torn down, so the events
    // of closing are not written to it.
    AccessibleEvents = &QAccessible::updateAccessibility;
    heard = nullptr;
    WindowTest::TearDown();
  }

  // The texts the notification was shown with, in order.
  std::vector<std::string> Announcements() const {
    std::vector<std::string> texts;
    for (const Heard& h : events) {
      // An announcement is the notification object being shown. Other events about the same
      // object, such as a changed name, are not counted, which keeps one text to one announcement.
      if (h.type == QAccessible::ObjectShow && h.role == QAccessible::Notification) texts.push_back(h.name);
    }
    return texts;
  }

  // Rows and columns count from 1 here and from 0 in the table interface: Cell(3, 4) is D3 and
  // asks for cellAt(2, 3).
  QAccessibleInterface* Cell(int row, int column) const {
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->vircase);
    return board->tableInterface()->cellAt(row - 1, column - 1);
  }

  // Filled by Hear; tests clear it just before the action they examine.
  std::vector<Heard> events;
};

TEST_F(AccessibleTest, TheBoardIsATableOfNamedCells) {
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->vircase);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->role(), QAccessible::Table);
  EXPECT_EQ(NameOf(board), "Plateau");
  EXPECT_EQ(board->childCount(), 64);
  ASSERT_NE(board->tableInterface(), nullptr);
  EXPECT_EQ(board->tableInterface()->rowCount(), 8);
  EXPECT_EQ(board->tableInterface()->columnCount(), 8);
  // The row gives the digit and the column the letter, so row 3 and column 4 is D3. The cases
  // cover both colours, empty squares, and empty squares where Black may play.
  struct Case {
    int row, column;
    const char* name;
  } cases[] = {{3, 4, "D3, vide, coup possible"}, {4, 5, "E4, noir"}, {4, 4, "D4, blanc"},
               {1, 1, "A1, vide"},                {6, 5, "E6, vide, coup possible"}, {8, 8, "H8, vide"}};
  for (const Case& c : cases) {
    QAccessibleInterface* cell = Cell(c.row, c.column);
    ASSERT_NE(cell, nullptr) << c.name;
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(NameOf(cell), c.name);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), c.row - 1);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c.column - 1);
    EXPECT_EQ(cell->parent(), board);
    // The children run row by row from A1: D3 is (3 - 1) * 8 + 4 - 1 = 19.
    EXPECT_EQ(board->indexOfChild(cell), (c.row - 1) * 8 + c.column - 1);
    // childAt takes screen coordinates, so the centre of the square is mapped from the board to
    // the screen first.
    const QPoint centre = window->vircase->mapToGlobal(SquareCentre(c.row, c.column));
    EXPECT_EQ(board->childAt(centre.x(), centre.y()), cell);
  }

  QAccessibleInterface* black = QAccessible::queryAccessibleInterface(window->PionNoir);
  QAccessibleInterface* white = QAccessible::queryAccessibleInterface(window->PionBlanc);
  EXPECT_EQ(black->role(), QAccessible::Button);
  // Only the side to move has "au trait" after its count.
  EXPECT_EQ(NameOf(black), "Noirs, 2 pions, au trait");
  EXPECT_EQ(NameOf(white), "Blancs, 2 pions");
  EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(window->cptnoir)), "Pions noirs : 2");
  EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(window->cptblanc)), "Pions blancs : 2");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window->annonce)->role(), QAccessible::Notification);
}

TEST_F(AccessibleTest, TheFocusedCellFollowsTheCursor) {
  window->activateWindow();
  // The focused state depends on the window being active, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->vircase);
  EXPECT_EQ(NameOf(board->focusChild()), "D3, vide, coup possible");
  events.clear();
  // The arrow moves one column, from D3 to E3; the digit then keeps the column and sets the row,
  // from E3 to E4.
  QTest::keyClick(window->vircase, Qt::Key_Right);
  QTest::keyClick(window->vircase, Qt::Key_4);
  std::vector<std::string> focused;
  for (const Heard& h : events) {
    if (h.type == QAccessible::Focus) focused.push_back(h.name);
  }
  // The exact list shows that each key gives one focus event, with the name of the cell arrived at
  // and none for the cell left.
  EXPECT_EQ(focused, (std::vector<std::string>{"E3, vide", "E4, noir"}));
  EXPECT_EQ(NameOf(board->focusChild()), "E4, noir");
  EXPECT_TRUE(board->focusChild()->state().focused);
  // The cell where the cursor began must have lost the state, so that one cell at a time has the
  // focus.
  EXPECT_FALSE(Cell(3, 4)->state().focused);
}

TEST_F(AccessibleTest, EachMoveIsAnnouncedOnceAndTheNamesFollow) {
  // With two players the computer does not answer, so the press below makes exactly one move.
  Choose(window->DeuxJoueurs);
  events.clear();  // the choice of players is told too
  QTest::keyClick(window->vircase, Qt::Key_Return);  // D3
  EXPECT_EQ(Announcements(), (std::vector<std::string>{"Les Noirs jouent D3."}));
  EXPECT_EQ(window->annonce->accessibleName().toStdString(), "Les Noirs jouent D3.");
  EXPECT_EQ(NameOf(Cell(3, 4)), "D3, noir");
  EXPECT_EQ(NameOf(Cell(3, 3)), "C3, vide, coup possible");  // White's turn now
  // Black's D3 turns D4, so White goes from two discs to one, and the name changes to the
  // singular.
  EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(window->PionBlanc)), "Blancs, 1 pion, au trait");
  bool toldD3 = false;
  // Hear took the name when the event came, so this also shows that the cell already had its new
  // name when the change was told.
  for (const Heard& h : events) toldD3 |= h.type == QAccessible::NameChanged && h.name == "D3, noir";
  EXPECT_TRUE(toldD3) << "the changed cell's name is told";

  // Taken back and replayed: not announced as played, but told as what
  // they are.
  events.clear();
  Choose(window->AnnulerCoup);
  Choose(window->Coupsuivant1);
  // One move taken back and one replayed leave the count where it was.
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(Announcements(), (std::vector<std::string>{"Coup annulé : les Noirs D3. Les Noirs ont le trait.",
                                                        "Coup rejoué : les Noirs D3. Les Blancs ont le trait."}));
}

TEST_F(AccessibleTest, TheComputersReplyIsAnnouncedAfterTheMove) {
  // The computer answers for White here, at the lowest level used in these tests.
  Level = 1;
  QTest::keyClick(window->vircase, Qt::Key_Space);
  // History[2] is read below, so the reply must have been made. The history counts from 1: the
  // first move is Black's D3.
  ASSERT_EQ(MoveCount, 2);
  // The reply is the engine's choice, so the expected text is built from the square it recorded.
  const std::string reply = std::string("Les Blancs jouent ") + SquareName(History[2].square).c_str() + ".";
  EXPECT_EQ(Announcements(), (std::vector<std::string>{"Les Noirs jouent D3.", reply}));
}

TEST_F(AccessibleTest, PassesAndTheEndWithItsResult) {
  // A1 black, B1 white: Black takes B1 at C1 and neither side can move again.
  for (int square = 11; square <= 88; ++square) {
    // Squares are numbered ten times the row plus the column, from 11 to 88. The numbers between
    // the rows, such as 19 and 20, are border and have to stay so.
    if (Board[square] != Border) Board[square] = Empty;
  }
  Board[11] = Black;
  Board[12] = White;
  // Makes the board set up by hand the start of a game with Black to move. It has to follow the
  // changes to the squares.
  StartFromBoard(Black);
  // The squares were written directly, so the window is told to show them before the keys are
  // used.
  window->RefreshBoard();
  window->RefreshStatus();
  Level = 1;
  // The letter sets the column and the digit the row, which brings the cursor to C1 from wherever
  // it stood.
  QTest::keyClick(window->vircase, Qt::Key_C);
  QTest::keyClick(window->vircase, Qt::Key_1);
  QTest::keyClick(window->vircase, Qt::Key_Return);
  // C1 turns B1, which leaves three black discs and no white one. White has to pass, then Black,
  // and the second pass comes in one text with the end and its result.
  EXPECT_EQ(Announcements(), (std::vector<std::string>{
                                 "Les Noirs jouent C1.",
                                 "Les Blancs passent leur tour.",
                                 "Les Noirs passent leur tour. Partie terminée : les Noirs gagnent, 3 à 0.",
                             }));
  // The count is asserted before the last box is read.
  ASSERT_EQ(window->messages.size(), 3u);  // the boxes are still shown
  EXPECT_EQ(window->messages.back().text, "La partie est terminée");
  // With the game over, no side is to move and "au trait" is gone.
  EXPECT_EQ(NameOf(QAccessible::queryAccessibleInterface(window->PionNoir)), "Noirs, 3 pions");
}

TEST_F(AccessibleTest, TheEditModeTakesThePossibleMovesAway) {
  Choose(window->Modeedition1);
  EXPECT_EQ(NameOf(Cell(3, 4)), "D3, vide");
  int told = 0;
  for (const Heard& h : events) told += h.type == QAccessible::NameChanged && h.role == QAccessible::Cell;
  // Exactly the four squares where Black could play change their names; an event for an unchanged
  // cell would raise the count.
  EXPECT_EQ(told, 4);  // D3, C4, F5, E6
  Choose(window->Modeedition1);
  // Leaving the mode without having changed anything brings the possible moves back.
  EXPECT_EQ(NameOf(Cell(3, 4)), "D3, vide, coup possible");
}

TEST_F(AccessibleTest, PressingAnIndicatorClicksIt) {
  // In edit mode a click on an indicator chooses the side to move, which gives the press a visible
  // effect.
  Choose(window->Modeedition1);
  QAccessibleInterface* white = QAccessible::queryAccessibleInterface(window->PionBlanc);
  ASSERT_NE(white->actionInterface(), nullptr);
  white->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(SideToMove, White);
  EXPECT_EQ(NameOf(white), "Blancs, 2 pions, au trait");
}

// Each change of the game, with the keys and the menus, and what the
// notification says after it; the board's description follows.
TEST_F(AccessibleTest, EveryChangeOfTheGameIsTold) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The path lies in the folder that XDG_CONFIG_HOME names. The same file is given for saving and
  // for opening, so the last step loads what an earlier step saved.
  const std::string saved = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/told.vir";
  window->fileToSave = saved;
  window->fileToOpen = saved;
  // Sends the keys to the board one after another, as a player would type them.
  auto keys = [this](std::initializer_list<Qt::Key> list) {
    for (Qt::Key key : list) QTest::keyClick(window->vircase, key);
  };
  // The steps are one continuous game, and each relies on those before it, so they cannot be
  // reordered or run alone. D3 and C5 are played, taken back and replayed; that game of two moves
  // is saved, replaced by a new one and loaded again with three discs each.
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* told;         // the notification's text after the step
    const char* description;  // the board's, or nullptr when not checked
  } steps[] = {
      {"two players", [&] { Choose(window->DeuxJoueurs); }, "Partie à deux joueurs.", nullptr},
      {"Black plays D3", [&] { keys({Qt::Key_Return}); }, "Les Noirs jouent D3.",
       "Noirs 4 pions, Blancs 1 pion, les Blancs ont le trait"},
      {"White plays C5", [&] { keys({Qt::Key_C, Qt::Key_5, Qt::Key_Return}); }, "Les Blancs jouent C5.", nullptr},
      {"against the computer with Black", [&] { Choose(window->Noirs1); }, "Vous jouez avec les Noirs.", nullptr},
      {"the take-back of both", [&] { keys({Qt::Key_Delete}); },
       "Coup annulé : les Blancs C5, les Noirs D3. Les Noirs ont le trait.",
       "Noirs 2 pions, Blancs 2 pions, les Noirs ont le trait"},
      {"their replay", [&] { keys({Qt::Key_Insert}); },
       "Coup rejoué : les Noirs D3, les Blancs C5. Les Noirs ont le trait.", nullptr},
      {"a press where no move is possible", [&] { keys({Qt::Key_D, Qt::Key_4, Qt::Key_Return}); },
       "D4 : coup impossible", nullptr},
      {"the same press again", [&] { keys({Qt::Key_Space}); }, "D4 : coup impossible", nullptr},
      {"the level", [&] { Choose(window->NiveauItems[6]); }, "Niveau 7.", nullptr},
      {"the level from the advanced options",
       [&] {
         // The dialog is not opened here, so its activation is called by hand to fill the fields
         // before one is changed.
         avancee->FormActivate();  // the fields as the dialog opens with them
         avancee->Niveau->setText(QStringLiteral("12"));
         avancee->btnok->click();
       },
       "Niveau 12.", nullptr},
      {"edit mode", [&] { Choose(window->Modeedition1); }, "Mode édition.", nullptr},
      {"edit mode left", [&] { Choose(window->Modeedition1); }, "Fin du mode édition.", nullptr},
      {"saved: nothing to tell", [&] { Choose(window->EnregistrerSous); }, "Fin du mode édition.", nullptr},
      {"a new game", [&] { Choose(window->Nouvellepartie); }, "Nouvelle partie. Les Noirs ont le trait.",
       "Noirs 2 pions, Blancs 2 pions, les Noirs ont le trait"},
      {"the game loaded", [&] { Choose(window->Ouvrir); }, "Partie chargée : 2 coups, les Noirs ont le trait.",
       "Noirs 3 pions, Blancs 3 pions, les Noirs ont le trait"},
  };
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(window->vircase);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Clearing first means that a step cannot pass on an announcement left from the one before.
    events.clear();
    step.act();
    const std::vector<std::string> told = Announcements();
    // Each step has to announce something, except saving. The second press on D4 gives the same
    // text as the first, so only the event shows that it was told again.
    ASSERT_FALSE(told.empty() && std::string(step.what) != "saved: nothing to tell");
    // Saving leaves the notification as it was, which is why its expected text is still that of
    // leaving edit mode.
    EXPECT_EQ(window->annonce->accessibleName().toStdString(), step.told);
    if (step.description != nullptr) {
      EXPECT_EQ(board->text(QAccessible::Description).toStdString(), step.description);
      bool changed = false;
      // The new description alone is not enough: a change event must come from the board, known
      // here by its table role, or a screen reader would go on with the old text.
      for (const Heard& h : events) changed |= h.type == QAccessible::DescriptionChanged && h.role == QAccessible::Table;
      EXPECT_TRUE(changed) << "the description's change is told";
    }
  }
  // A failed save or load would be reported here; the first report is printed with the failure.
  EXPECT_TRUE(window->errorReports.empty()) << (window->errorReports.empty() ? "" : window->errorReports[0]);
}

TEST_F(AccessibleTest, PressingACellPlaysThere) {
  QAccessibleInterface* cell = Cell(5, 6);  // F5
  ASSERT_NE(cell->actionInterface(), nullptr);
  EXPECT_EQ(cell->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // Two players again, so that no reply of the computer adds to the count of moves.
  Choose(window->DeuxJoueurs);
  cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The press only schedules the move. It is made when the event loop runs, which the wait below
  // allows.
  EXPECT_EQ(MoveCount, 0) << "played once the screen reader has its answer";
  QTest::qWait(1);
  EXPECT_EQ(MoveCount, 1);
  // F5 is row 5 and column 6, so 5 * 10 + 6 = 56, and the cursor has moved there too.
  EXPECT_EQ(Board[56], Black);
  EXPECT_EQ(Cursor.square, 56);
  // A1 is no legal move: the press leaves the count at 1 and is answered with a text.
  Cell(1, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QTest::qWait(1);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(window->annonce->accessibleName().toStdString(), "A1 : coup impossible");
}

// Whether some object at or below the interface is named exactly so.
bool Names(QAccessibleInterface* iface, const std::string& name) {
  // Searches the object first, then its children in depth, and stops at the first match.
  // Visibility is not asked, so dialogs that were never shown can be searched too.
  if (iface == nullptr) return false;
  if (NameOf(iface) == name) return true;
  for (int i = 0; i < iface->childCount(); ++i) {
    if (Names(iface->child(i), name)) return true;
  }
  return false;
}

TEST_F(AccessibleTest, DialogFieldsAndMessageBoxesAreNamed) {
  // The fields are looked up by the names a screen reader would speak, anywhere inside the dialog.
  QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(avancee.get());
  for (const char* field : {"Niveau (1 à 12)", "Structure", "Mobilité 1", "Mobilité 2", "Frontière", "Pions"})
    EXPECT_TRUE(Names(dialog, field)) << field;
  EXPECT_TRUE(Names(QAccessible::queryAccessibleInterface(aboutBox.get()), "Image de Virelle Windows"));
  // A box as the window shows it: its text is there to be read.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Passer"),
                  QString::fromUtf8("Vous êtes obligé de passer votre tour"), QMessageBox::Ok, window.get());
  // As plain text the message is taken literally, so the name to find is the text itself without
  // markup.
  box.setTextFormat(Qt::PlainText);
  EXPECT_TRUE(Names(QAccessible::queryAccessibleInterface(&box), "Vous êtes obligé de passer votre tour"));
}

}  // namespace
}  // namespace virelle
