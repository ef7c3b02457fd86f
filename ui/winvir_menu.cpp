// The menu bar: its items, their handlers and their marks.
#include <QMenuBar>

#include "engine/sides.h"
#include "engine/types.h"
#include "game/commands.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/undo.h"
#include "ui/aboutbox.h"
#include "ui/board_accessible.h"
#include "ui/board_cursor.h"
#include "ui/forms.h"
#include "ui/key_names.h"
#include "ui/menu_items.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

QAction* Twinvir::AddItem(QMenu* menu, const char* name, const char* caption,
                          void (Twinvir::*handler)()) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  connect(item, &QAction::triggered, this, [this, item, handler] {
    // Qt flips a checkable item's mark before the handler runs; the marks
    // are the handlers' business (a command refused while Busy changes none).
    if (item->isCheckable()) item->setChecked(!item->isChecked());
    (this->*handler)();
  });
  return item;
}

void Twinvir::CreateMenu() {
  InstallKeyNames();
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

  Fichier1 = AddMenu(MainMenu1, "Fichier1", "&Jeux");
  Nouvellepartie = AddItem(Fichier1, "Nouvellepartie", "&Nouvelle partie", &Twinvir::NouvellepartieClick);
  Ouvrir = AddItem(Fichier1, "Ouvrir", "&Charger une partie...", &Twinvir::OuvrirClick);
  EnregistrerSous = AddItem(Fichier1, "EnregistrerSous", "&Sauver la partie...", &Twinvir::EnregistrerSousClick);
  N3 = AddSeparator(Fichier1, "N3");
  Quitter2 = AddItem(Fichier1, "Quitter2", "&Quitter", &Twinvir::Quitter2Click);

  Niveau1 = AddMenu(MainMenu1, "Niveau1", "&Niveau");
  constexpr std::array<void (Twinvir::*)(), 9> levelHandlers = {
      &Twinvir::Niveau11Click, &Twinvir::Niveau21Click, &Twinvir::Niveau31Click,
      &Twinvir::Niveau41Click, &Twinvir::Niveau51Click, &Twinvir::Niveau61Click,
      &Twinvir::Niveau71Click, &Twinvir::Niveau81Click, &Twinvir::Niveau91Click};
  for (int n = 1; n <= 9; ++n) {
    std::string name = "Niveau" + std::to_string(n) + "1";
    std::string caption = "Niveau &" + std::to_string(n);
    NiveauItems[n - 1] = AddItem(Niveau1, name.c_str(), caption.c_str(), levelHandlers[n - 1]);
  }

  Options1 = AddMenu(MainMenu1, "Options1", "&Options");
  Noirs1 = AddItem(Options1, "Noirs1", "Jouer avec les &Noirs", &Twinvir::Noirs1Click);
  Blancs1 = AddItem(Options1, "Blancs1", "Jouer avec les &Blancs", &Twinvir::Blancs1Click);
  DeuxJoueurs = AddItem(Options1, "DeuxJoueurs", "Jeux à &deux joueurs", &Twinvir::DeuxJoueursClick);
  N4 = AddSeparator(Options1, "N4");
  Modeedition1 = AddItem(Options1, "Modeedition1", "Mode &Edition", &Twinvir::Modeedition1Click);
  N1 = AddSeparator(Options1, "N1");
  // The menu shows an item's first key beside it ("Ins", "Suppr"); Ctrl+Y is
  // the key of "Coup suivant" that no screen reader takes for itself.
  Coupsuivant1 = AddItem(Options1, "Coupsuivant1", "&Coup suivant", &Twinvir::Coupsuivant1Click);
  Coupsuivant1->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  AnnulerCoup = AddItem(Options1, "AnnulerCoup", "&Annuler le dernier coup", &Twinvir::AnnulerCoupClick);
  AnnulerCoup->setShortcut(QKeySequence(Qt::Key_Delete));

  CreateAidsMenu();
  N2 = AddMenu(MainMenu1, "N2", "&?");
  CreateHelpItem();
  Apropos1 = AddItem(N2, "Apropos1", "&A propos...", &Twinvir::Apropos1Click);
}

// Each command tells what it changed; a new game and a choice of colour
// may start the computer's turn, whose moves are announced like those a
// press on the board starts.
void Twinvir::NouvellepartieClick() { Tell(GameChange::NewGame, NewGame); }
void Twinvir::OuvrirClick() { Tell(GameChange::Load, LoadGame); }
void Twinvir::EnregistrerSousClick() { SaveGame(); }
void Twinvir::Quitter2Click() {
  RunCommand(Command::Quit, [this] { close(); });
}

void Twinvir::LevelItemClick(std::int32_t level) {
  Tell(GameChange::Level, [level] { ChooseLevel(level); });
}

void Twinvir::Noirs1Click() {
  Tell(GameChange::Colour, [] { ChooseColour(Black); });
}
void Twinvir::Blancs1Click() {
  Tell(GameChange::Colour, [] { ChooseColour(White); });
}
void Twinvir::DeuxJoueursClick() { Tell(GameChange::TwoPlayers, ChooseTwoPlayers); }
void Twinvir::Modeedition1Click() { Tell(GameChange::EditMode, ToggleEditMode); }
void Twinvir::Coupsuivant1Click() { Tell(GameChange::Redo, Redo); }
void Twinvir::AnnulerCoupClick() { Tell(GameChange::Undo, Undo); }

void Twinvir::Apropos1Click() {
  RunCommand(Command::About, [this] {
    if (AboutBox != nullptr) AboutBox->exec();
  });
}

void Twinvir::UpdateLevelMenu() {
  for (QAction* item : NiveauItems) SetMark(item, false);
  // Levels 10 to 12 come only from the advanced options: no item is theirs.
  if (Level >= 1 && Level <= 9) SetMark(NiveauItems[Level - 1], true);
  TellLevel();
}

void Twinvir::UpdatePlayerMenu() {
  SetMark(Noirs1, PlayerChoice == 1);
  SetMark(Blancs1, PlayerChoice == 2);
  SetMark(DeuxJoueurs, PlayerChoice == 3);
  SetMark(Modeedition1, EditMode);
  ShowAids();
}

void Twinvir::SetEditModeMark(bool on) {
  SetMark(Modeedition1, on);
  ShowAids();
  // In edit mode a press plays nothing: no square is a possible move.
  TellNameChanges(vircase, PionNoir, PionBlanc, ShownPicture, !on);
}

void Twinvir::EnableRedoUndo(bool redoEnabled, bool undoEnabled) {
  Coupsuivant1->setEnabled(redoEnabled);
  AnnulerCoup->setEnabled(undoEnabled);
  ShowAids();
  // The choice of two players makes the moves of the side to move the
  // human's without a refresh of the status.
  ShowPicture();
}

}  // namespace virelle
