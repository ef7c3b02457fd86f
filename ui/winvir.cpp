// The main window's creation and its layout.
#include "ui/winvir.h"

#include <unistd.h>

#include <algorithm>

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSocketNotifier>

#include "game/flow.h"
#include "game/review_flow.h"
#include "ui/analyse_partie.h"
#include "ui/bevel.h"
#include "game/hint.h"
#include "ui/fonts.h"
#include "ui/liste_coups.h"
#include "ui/menu_style.h"
#include "ui/paint_box.h"
#include "ui/analysis_text.h"
#include "ui/program_picture.h"

namespace virelle {

namespace {

// The area below the menu bar that the window's outer size of 539 x 455
// leaves once the frame, the title bar and the menu bar are taken away.
constexpr int ClientWidth = 531;
constexpr int ClientHeight = 400;

// The analysis panel's labels where the design puts them, top to bottom:
// lProfondeur, Note, termineau, temps, Branche.
const QRect AnalysisPlaces[] = {{415, 236, 97, 18}, {415, 255, 97, 18}, {415, 274, 112, 18},
                                {415, 292, 112, 18}, {415, 311, 103, 83}};

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(false);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  return label;
}


}  // namespace

Twinvir::Twinvir() {
  setObjectName(QStringLiteral("winvir"));
  setWindowTitle(QString::fromLatin1(ApplicationTitle));
  setWindowIcon(QPixmap::fromImage(ProgramPicture()));
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(ClientWidth, ClientHeight);
  client->setFont(SansFont(13));
  setCentralWidget(client);
  CreateBoardArea(client);
  CreateAnalysisPanel(client);
  CreateBlackIndicator(client);
  CreateMenu();
  CreateSearchWake();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  FormCreate();
  CreateKeyboard(client);
  CreateFocusKeeper();
  CreateAidWindows();
  LetArrowsReachDisabledItems(MainMenu1);
}

void Twinvir::CreateBoardArea(QWidget* client) {
  Bevel4 = new Bevel(client, "Bevel4", QRect(416, 88, 97, 126), BevelLook::Lowered);
  Bevel3 = new Bevel(client, "Bevel3", QRect(417, 89, 95, 124), BevelLook::Raised);
  Bevel1 = new Bevel(client, "Bevel1", QRect(16, 17, 373, 374), BevelLook::Raised);
  vircase = new PaintBox(client, "vircase", QRect(22, 24, 360, 360));
  vircase->onPaint = [this] {
    vircasePaint();
  };
  vircase->onMouseDown = [this](QMouseEvent* e) {
    vircaseMouseDown(e->button(), ShiftStateOf(e), PointerPixel(e).x(), PointerPixel(e).y());
  };
  vircase->onMouseMove = [this](QMouseEvent* e) {
    vircaseMouseMove(ShiftStateOf(e), PointerPixel(e).x(), PointerPixel(e).y());
  };
  cptnoir = MakeLabel(client, "cptnoir", QRect(481, 113, 20, 24), SansFont(19));
  cptnoir->setText(QStringLiteral("02"));
  cptnoir->adjustSize();
  PionBlanc = new PaintBox(client, "PionBlanc", QRect(430, 157, 45, 45));
  PionBlanc->onPaint = [this] {
    PionBlancPaint();
  };
  PionBlanc->onClick = [this] { PionBlancClick(); };
  PionBlanc->onMouseMove = [this](QMouseEvent* e) {
    PionBlancMove(ShiftStateOf(e), PointerPixel(e).x(), PointerPixel(e).y());
  };
  cptblanc = MakeLabel(client, "cptblanc", QRect(481, 168, 20, 24), SansFont(19));
  cptblanc->setText(QStringLiteral("02"));
  cptblanc->adjustSize();
}

void Twinvir::CreateAnalysisPanel(QWidget* client) {
  QFont font = SansFont(11);
  lProfondeur = MakeLabel(client, "lProfondeur", AnalysisPlaces[0], font);
  Note = MakeLabel(client, "Note", AnalysisPlaces[1], font);
  Branche = MakeLabel(client, "Branche", AnalysisPlaces[4], font);
  termineau = MakeLabel(client, "termineau", AnalysisPlaces[2], font);
  temps = MakeLabel(client, "temps", AnalysisPlaces[3], font);
}

// A figure is shown whole: a label whose text passes its width takes the
// room up to the window's edge and wraps at the blanks, the labels below it
// move down by what it grew (keeping their height while the window has room
// for it, and always what their text needs), and the window grows should
// the last still pass its bottom. Texts that fit leave every label in its
// place.
void Twinvir::LayOutAnalysisPanel() {
  QLabel* const labels[] = {lProfondeur, Note, termineau, temps, Branche};
  QWidget* client = centralWidget();
  int shift = 0;
  int bottom = 0;
  for (int i = 0; i < AnalysisLabelCount; ++i) {
    QLabel* label = labels[i];
    QRect place = AnalysisPlaces[i].translated(0, shift);
    const bool fits = label->fontMetrics().horizontalAdvance(label->text()) <= place.width();
    label->setWordWrap(!fits);
    int needed = 0;
    if (!fits) {
      place.setWidth(ClientWidth - place.left());
      needed = label->heightForWidth(place.width());
    }
    if (shift > 0) place.setHeight(std::max(needed, std::min(place.height(), ClientHeight - place.top())));
    if (needed > place.height()) {
      shift += needed - place.height();
      place.setHeight(needed);
    }
    label->setGeometry(place);
    bottom = std::max(bottom, place.bottom() + 1);
  }
  const int height = std::max(ClientHeight, bottom);
  if (client->height() != height) client->setFixedSize(ClientWidth, height);
}

void Twinvir::CreateBlackIndicator(QWidget* client) {
  // Created last, as in the design: drawn over whatever it overlaps.
  PionNoir = new PaintBox(client, "PionNoir", QRect(430, 101, 45, 45));
  PionNoir->onPaint = [this] {
    PionNoirPaint();
  };
  PionNoir->onClick = [this] { PionNoirClick(); };
  PionNoir->onMouseMove = [this](QMouseEvent* e) {
    PionNoirMove(ShiftStateOf(e), PointerPixel(e).x(), PointerPixel(e).y());
  };
}

Twinvir::~Twinvir() {
  // A window destroyed without closing (as in the tests) first stops the
  // searches, which then wake nothing of it.
  StopSearches();
  CancelHint();
  // The list goes with the window's children: its going must not reach the handlers.
  if (ListeCoups != nullptr) ListeCoups->onHide = nullptr;
  if (AnalysePartie != nullptr) AnalysePartie->onHide = nullptr;
  CloseReview();
  // The boxes go with QWidget's part of the window, after this one: the
  // focus leaving them then must not reach the handlers.
  for (PaintBox* box : {vircase, PionNoir, PionBlanc}) {
    box->onKeyDown = nullptr;
    box->onFocusIn = nullptr;
    box->onFocusOut = nullptr;
  }
  SetScreenPointer(Pointer::Default);
  delete searchWakeNotifier_;
  // The one main window goes: the game flow falls back to its silent view.
  SetView(nullptr);
}

void Twinvir::FormCreate() {
  SetView(this);
  StartUp();
}

}  // namespace virelle
