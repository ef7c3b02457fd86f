// The main window: the board, the side indicators with their disc counts,
// the analysis panel and the menu bar. It is also the game flow's view.
#pragma once

#include <QMainWindow>

#include <array>
#include <atomic>
#include <optional>
#include <functional>

#include "game/view.h"
#include "ui/board_speech.h"
#include "ui/shift_state.h"

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QMessageBox;
class QSocketNotifier;
class QTimer;

namespace virelle {

class Bevel;
class PaintBox;
class TAide;
class TListeCoups;
class TAnalysePartie;
enum class PointerButton;

// The application's title: the main window's caption and that of the
// standard error report.
inline constexpr const char* ApplicationTitle = "Virelle Windows";

// The platform's pointer for one of the game's shapes.
Qt::CursorShape CursorShapeOf(Pointer shape);

class Twinvir : public QMainWindow, public GameView {
 public:
  Twinvir();
  ~Twinvir() override;

  // Called once the window has closed; the program sets it to end itself.
  std::function<void()> onClosed;

  // Components, named as in the window's design.
  Bevel* Bevel4;
  Bevel* Bevel3;
  Bevel* Bevel1;
  PaintBox* vircase;
  QLabel* cptnoir;
  PaintBox* PionBlanc;
  QLabel* cptblanc;
  QLabel* lProfondeur;
  QLabel* Note;
  QLabel* Branche;
  QLabel* termineau;
  QLabel* temps;
  PaintBox* PionNoir;
  // A status without a look: what a screen reader announces (its name).
  QWidget* annonce;

  QMenuBar* MainMenu1;
  QMenu* Fichier1;
  QAction* Nouvellepartie;
  QAction* Ouvrir;
  QAction* EnregistrerSous;
  QAction* N3;
  QAction* Quitter2;
  QMenu* Niveau1;
  std::array<QAction*, 9> NiveauItems;  // Niveau11 .. Niveau91
  QMenu* Options1;
  QAction* Noirs1;
  QAction* Blancs1;
  QAction* DeuxJoueurs;
  QAction* N4;
  QAction* Modeedition1;
  QAction* N1;
  QAction* Coupsuivant1;
  QAction* AnnulerCoup;
  // The aids at the board (winvir_aids.cpp).
  QMenu* Aides1;
  QAction* DernierCoup1;
  QAction* CoupsPossibles1;
  QAction* Conseil1;
  QAction* N5;
  QAction* ListeCoups1;
  QAction* AnalysePartie1;
  QMenu* N2;
  QAction* Aide1;
  QAction* Apropos1;
  // Windows of their own, not modal.
  TListeCoups* ListeCoups = nullptr;
  TAnalysePartie* AnalysePartie = nullptr;
  TAide* Aide = nullptr;
  // The hint's words while one is asked for, above the side indicators.
  QLabel* Conseil = nullptr;

  // Events.
  void FormCreate();
  void FormClose();
  void vircasePaint();
  void vircaseMouseDown(Qt::MouseButton button, ShiftState shift, int x, int y);
  void vircaseMouseMove(ShiftState shift, int x, int y);
  void PionNoirPaint();
  void PionBlancPaint();
  void PionNoirClick();
  void PionBlancClick();
  void PionNoirMove(ShiftState shift, int x, int y);
  void PionBlancMove(ShiftState shift, int x, int y);
  // The keyboard: keys on the board and on the side indicators (true when
  // the key was theirs), and the focus coming and going.
  bool vircaseKeyDown(int key, Qt::KeyboardModifiers modifiers);
  bool PionNoirKeyDown(int key, Qt::KeyboardModifiers modifiers);
  bool PionBlancKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void vircaseEnter();
  void PionNoirEnter(Qt::FocusReason reason);
  void PionBlancEnter(Qt::FocusReason reason);
  void PionNoirExit();
  void PionBlancExit();
  // A screen reader's press on a cell of the board.
  void vircaseCellPress(Square square);
  void NouvellepartieClick();
  void OuvrirClick();
  void EnregistrerSousClick();
  void Quitter2Click();
  void Niveau11Click() { LevelItemClick(1); }
  void Niveau21Click() { LevelItemClick(2); }
  void Niveau31Click() { LevelItemClick(3); }
  void Niveau41Click() { LevelItemClick(4); }
  void Niveau51Click() { LevelItemClick(5); }
  void Niveau61Click() { LevelItemClick(6); }
  void Niveau71Click() { LevelItemClick(7); }
  void Niveau81Click() { LevelItemClick(8); }
  void Niveau91Click() { LevelItemClick(9); }
  void Noirs1Click();
  void Blancs1Click();
  void DeuxJoueursClick();
  void Modeedition1Click();
  void Coupsuivant1Click();
  void AnnulerCoupClick();
  void Apropos1Click();
  void DernierCoup1Click();
  void CoupsPossibles1Click();
  void ListeCoups1Click();
  void Conseil1Click();
  void ListeCoupsChoose(int record);
  void ListeCoupsHide();
  void AnalysePartie1Click();
  void AnalysePartieChoose(int record);
  void AnalysePartieCancel();
  void AnalysePartieHide();
  // The review window, when it is open, shows the review as it stands.
  void ShowReviewWindow();
  void Aide1Click();
  // The main window back (winvir_focus.cpp): active again, its menu closed,
  // a dialog or a box over it closed. The board takes the focus.
  void FormActivate();
  void MainMenu1Close();
  void DialogClose();
  void TimerTimer();

  // The board view.
  void DrawIndicator(PaintBox* box, std::int32_t colour);

  // GameView.
  void RefreshBoard() override;
  void DrawSquare(int row, int column) override;
  void RefreshStatus() override;
  void ForgetDrawnSquares() override;
  void UpdateLevelMenu() override;
  void UpdatePlayerMenu() override;
  void SetEditModeMark(bool on) override;
  void EnableRedoUndo(bool redoEnabled, bool undoEnabled) override;
  void RefreshAnalysis(const AnalysisFigures& figures) override;
  void ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) override;
  void ShowErrorReport(std::string_view text) override;
  void SetScreenPointer(Pointer shape) override;
  void SetBoardPointer(Pointer shape) override;
  void ProcessMessages() override;
  void Wait(int milliseconds) override;
  void WaitForSearch() override;
  void WaitForSearchAtMost(int milliseconds) override;
  bool ChooseFileToOpen(std::string& name) override;
  bool ChooseFileToSave(std::string& name) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateBoardArea(QWidget* client);
  void CreateAnalysisPanel(QWidget* client);
  void LayOutAnalysisPanel();
  void CreateBlackIndicator(QWidget* client);
  void CreateMenu();
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, void (Twinvir::*handler)());
  void LevelItemClick(std::int32_t level);
  // The aids: their menu, the help item, their windows, and the marks on
  // the board and the list, brought up to date with the game.
  void CreateAidsMenu();
  void CreateHelpItem();
  void CreateAidWindows();
  void ShowAids();
  // The hint as it stands, on the label and the board; true when it changed.
  bool ShowHint();
  Square hintSquare_ = 0;
  bool hintTold_ = false;
  // While a hint is shown: its end, or a command that stopped it, is seen
  // within this timer's period even when nothing else refreshes the window.
  QTimer* hintWatch_ = nullptr;
  QRect PaintSquare(int row, int column);
  void FrameIndicator(PaintBox* box, std::int32_t colour);
  void ShowBox(QMessageBox& box);
  // The keyboard and what a screen reader is told (winvir_keyboard.cpp).
  void CreateKeyboard(QWidget* client);
  void CreateFocusKeeper();
  bool BoardHasFocus() const;
  void DrawCursor(bool shown);
  void MoveCursor(Square square);
  void PressCursor(PointerButton button);
  void MarkIndicator(PaintBox* box, bool marked);
  void HideCursor();
  void ShowPicture();
  void Announce(const std::string& text);
  void Play(const std::function<void()>& command);
  // What a command changed, told once it has run (winvir_news.cpp).
  enum class GameChange { NewGame, Colour, TwoPlayers, Level, EditMode, Undo, Redo, Load };
  void Tell(GameChange change, const std::function<void()>& command);
  // Told at the next status refresh, before the moves it shows: the new
  // game, the colour chosen (the computer may play at once).
  std::function<std::string()> heading_;
  int refreshes_ = 0;
  // The level the menu marks show, told when it changes.
  std::int32_t shownLevel_ = 0;
  void TellLevel();
  // Set while a command that plays runs (a press on the board, a new game,
  // a choice of colour): its moves, passes and end are announced.
  int playing_ = 0;
  ToldGame told_;
  void EndWaits();
  void EndDialogs();
  // Runs a local event loop until `loop` quits; closing the window ends it.
  void RunWait(QEventLoop& loop);

  bool screenPointerSet_ = false;
  // The searches' wake (game/search_wake.h), watched by the window thread,
  // and the loop that it ends.
  QSocketNotifier* searchWakeNotifier_ = nullptr;
  QEventLoop* searchWait_ = nullptr;
  void CreateSearchWake();
  void SearchWakeActivated();
  // Both waits for the search: `milliseconds` at most, 0 for no bound.
  void RunSearchWait(int milliseconds);
  // The waits and the message box under way, so that closing the window
  // can end them.
  std::array<QEventLoop*, 16> waits_{};
  int waitCount_ = 0;
  QMessageBox* openBox_ = nullptr;
};

}  // namespace virelle
