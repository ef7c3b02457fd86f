// The aids at the board: the menu "Aides", the help item of "?", the marks
// on the board, the list of moves and the help window.
#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>

#include "engine/board.h"
#include "game/state.h"
#include "game/aids.h"
#include "game/commands.h"
#include "game/hint.h"
#include "game/record_list.h"
#include "game/review_flow.h"
#include "ui/aide.h"
#include "ui/analyse_partie.h"
#include "ui/board_marks.h"
#include "ui/fonts.h"
#include "ui/hint_text.h"
#include "ui/liste_coups.h"
#include "ui/menu_items.h"
#include "ui/winvir.h"

namespace virelle {

void Twinvir::CreateAidsMenu() {
  // The access letters leave a to h and 1 to 8 to the board, and clash
  // with none of the bar's or the menu's.
  Aides1 = AddMenu(MainMenu1, "Aides1", "A&ides");
  DernierCoup1 = AddItem(Aides1, "DernierCoup1", "&Marquer le dernier coup", &Twinvir::DernierCoup1Click);
  CoupsPossibles1 =
      AddItem(Aides1, "CoupsPossibles1", "Montrer les coups &possibles", &Twinvir::CoupsPossibles1Click);
  Conseil1 = AddItem(Aides1, "Conseil1", "C&onseil", &Twinvir::Conseil1Click);
  Conseil1->setShortcut(QKeySequence(Qt::Key_F2));
  N5 = AddSeparator(Aides1, "N5");
  ListeCoups1 = AddItem(Aides1, "ListeCoups1", "&Liste des coups", &Twinvir::ListeCoups1Click);
  AnalysePartie1 = AddItem(Aides1, "AnalysePartie1", "Anal&yse de la partie", &Twinvir::AnalysePartie1Click);
}

void Twinvir::CreateHelpItem() {
  Aide1 = AddItem(N2, "Aide1", "A&ide...", &Twinvir::Aide1Click);
  // Shown by the menu beside the item, outside its name.
  Aide1->setShortcut(QKeySequence(Qt::Key_F1));
}

void Twinvir::CreateAidWindows() {
  ListeCoups = new TListeCoups(this);
  ListeCoups->onChoose = [this](int record) { ListeCoupsChoose(record); };
  ListeCoups->onHide = [this] { ListeCoupsHide(); };
  Aide = new TAide(this);
  AnalysePartie = new TAnalysePartie(this);
  AnalysePartie->onChoose = [this](int record) { AnalysePartieChoose(record); };
  AnalysePartie->onCancel = [this] { AnalysePartieCancel(); };
  AnalysePartie->onHide = [this] { AnalysePartieHide(); };
  // Above the side indicators, where nothing else is drawn; shown only
  // while a hint is asked for.
  Conseil = new QLabel(centralWidget());
  Conseil->setObjectName(QStringLiteral("Conseil"));
  Conseil->setGeometry(415, 14, 112, 70);
  Conseil->setFont(SansFont(11));
  Conseil->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Conseil->setWordWrap(true);
  Conseil->setTextFormat(Qt::PlainText);
  Conseil->hide();
  hintWatch_ = new QTimer(this);
  hintWatch_->setTimerType(Qt::PreciseTimer);
  hintWatch_->setInterval(100);
  connect(hintWatch_, &QTimer::timeout, this, [this] {
    if (ShowHint()) ShowAids();
  });
  // The list was open when the program last ended: it opens with the window.
  if (ChosenAids.moveList) QMetaObject::invokeMethod(this, [this] { ListeCoups1Click(); }, Qt::QueuedConnection);
  ChosenAids.moveList = false;
  ShowAids();
}

void Twinvir::ShowAids() {
  SetMark(DernierCoup1, ChosenAids.lastMove);
  SetMark(CoupsPossibles1, ChosenAids.possibleMoves);
  SetMark(ListeCoups1, ChosenAids.moveList);
  ShowHint();
  ShownMarks = TakeBoardMarks(ChosenAids, hintSquare_);
  // Only the squares whose marks change are drawn again; with every aid off
  // none ever is.
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const Square square = row * 10 + column;
      if (MarksOnCell(ShownMarks.marks[square], Board[square]) != DrawnMarks[square]) DrawSquare(row, column);
    }
  }
  if (ListeCoups != nullptr && ListeCoups->isVisible()) ListeCoups->ShowGame();
  ShowReviewWindow();
}

void Twinvir::ShowReviewWindow() {
  if (AnalysePartie == nullptr || !AnalysePartie->isVisible()) return;
  AnalysePartie->ShowReview(CurrentReview(), MoveCount, ReviewRunning(), ReviewCancelled());
}

void Twinvir::AnalysePartie1Click() {
  if (AnalysePartie == nullptr) return;
  RunCommand(Command::ShowReview, [this] {
    // Opened, it starts (or goes on); chosen again, it comes to the front.
    if (!AnalysePartie->isVisible()) {
      OpenReview();
      AnalysePartie->show();
    }
    ShowReviewWindow();
    AnalysePartie->raise();
    AnalysePartie->activateWindow();
  });
}

void Twinvir::AnalysePartieChoose(int record) {
  // As the list of moves does: told as the undos and redos it is made of.
  Tell(record < MoveCount ? GameChange::Undo : GameChange::Redo, [record] { GoToRecord(record); });
  ShowReviewWindow();
}

void Twinvir::AnalysePartieCancel() {
  RunCommand(Command::ShowReview, [this] {
    if (ReviewCancelled() || !ReviewRunning()) {
      ResumeReview();
    } else {
      CancelReview();
    }
    ShowReviewWindow();
  });
}

void Twinvir::AnalysePartieHide() {
  // Closing stops the searches; what was found is kept for the next opening.
  CloseReview();
}

void Twinvir::DernierCoup1Click() {
  RunCommand(Command::ChooseAid, [this] {
    ChosenAids.lastMove = !ChosenAids.lastMove;
    ShowAids();
    // The cell of the last move is named with its mark.
    ShowPicture();
    Announce(ChosenAids.lastMove ? "Le dernier coup est marqué." : "Le dernier coup n'est plus marqué.");
  });
}

void Twinvir::CoupsPossibles1Click() {
  RunCommand(Command::ChooseAid, [this] {
    ChosenAids.possibleMoves = !ChosenAids.possibleMoves;
    ShowAids();
    Announce(ChosenAids.possibleMoves ? "Les coups possibles sont montrés." : "Les coups possibles ne sont plus montrés.");
  });
}

void Twinvir::ListeCoups1Click() {
  if (ListeCoups == nullptr) return;
  RunCommand(Command::ShowMoveList, [this] {
    if (ListeCoups->isVisible()) {
      ListeCoups->close();
      return;
    }
    ChosenAids.moveList = true;
    ListeCoups->show();
    ShowAids();
  });
}

bool Twinvir::ShowHint() {
  if (Conseil == nullptr) return false;
  HintResult hint;
  const HintState state = CurrentHint(hint);
  std::string words;
  if (state == HintState::Ready) {
    words = hint.exact ? ExactHintText(hint.move, hint.side, hint.score) : EstimateHintText(hint.move, hint.line);
  }
  const QString text = state == HintState::None      ? QString()
                       : state == HintState::Thinking ? QStringLiteral("Conseil\nrecherche en cours...")
                                                      : QStringLiteral("Conseil\n") + QString::fromStdString(words);
  const Square square = state == HintState::Ready ? hint.move : 0;
  const bool changed = text != Conseil->text() || square != hintSquare_;
  if (text != Conseil->text()) {
    Conseil->setText(text);
    Conseil->setAccessibleName(text);
    Conseil->setVisible(!text.isEmpty());
    if (text.isEmpty()) hintWatch_->stop();
    else hintWatch_->start();
  }
  hintSquare_ = square;
  // The words are told once, when they come.
  if (state == HintState::Ready && !hintTold_) Announce(words);
  hintTold_ = state == HintState::Ready;
  return changed;
}

void Twinvir::Conseil1Click() {
  RunCommand(Command::Hint, [this] {
    if (!MayHint()) {
      Announce("Pas de conseil : ce n'est pas à vous de jouer.");
      return;
    }
    StartHint();
    ShowAids();
  });
}

void Twinvir::ListeCoupsHide() {
  // Closing the main window closes the list too: it is then kept open in
  // the profile, which was written before.
  if (!ChosenAids.moveList) return;
  ChosenAids.moveList = false;
  ShowAids();
}

void Twinvir::ListeCoupsChoose(int record) {
  // Told as the undos and redos it is made of.
  Tell(record < MoveCount ? GameChange::Undo : GameChange::Redo, [record] { GoToRecord(record); });
  // A walk refused (a long operation runs) leaves the selection where the game stands.
  ListeCoups->ShowGame();
}

void Twinvir::Aide1Click() {
  if (Aide == nullptr) return;
  RunCommand(Command::Help, [this] {
    Aide->show();
    Aide->raise();
    Aide->activateWindow();
  });
}

}  // namespace virelle
