/*
 * Builds a fixed-size dialog whose controls are placed by pixel coordinates and owned through Qt's
 * parent links. The constructor does all the building and connects the picture's paint and mouse
 * handlers to the dialog. Closing with OK accepts it, while a Ctrl-click on the picture opens the
 * advanced options on top of it.
 */
#include "ui/aboutbox.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/avancee.h"
#include "ui/bevel.h"
#include "ui/fonts.h"
#include "ui/forms.h"
#include "ui/paint_box.h"
#include "ui/program_picture.h"

namespace virelle {

namespace {

// The text is read as UTF-8 because captions such as "L'équipe Virelle" hold accents. The colour
// goes into a copy of the label's own palette, so the other labels keep theirs.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const char* text,
                  const QFont& font, const QColor& colour) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}


}  // namespace

TAboutBox::TAboutBox() {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("A propos de Virelle Windows"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(372, 185);

  Panel1 = new Panel(this, "Panel1", QRect(9, 9, 353, 135));
  QFont title = SerifFont(35, true);
  ProductName = MakeLabel(Panel1, "ProductName", QRect(81, 21, 257, 40), "Virelle Windows", title, Qt::black);
  Version = MakeLabel(Panel1, "Version", QRect(113, 72, 165, 20), "Version V1.2 32 Bits",
                      SansFont(16, true), Qt::black);
  Copyright = MakeLabel(Panel1, "Copyright", QRect(18, 114, 89, 13), "L'équipe Virelle",
                        SansFont(11, true), Qt::black);
  Comments = MakeLabel(Panel1, "Comments", QRect(234, 115, 111, 13), "Parution 2026",
                       SansFont(11, true), Qt::black);
  // Two black copies under the red title, one pixel right and one pixel
  // right and down: a thin shadow along its right and lower edges.
  Label2 = MakeLabel(Panel1, "Label2", QRect(81, 20, 257, 40), "Virelle Windows", title, Qt::black);
  // Qt stacks a later sibling above an earlier one, so the red title must be created after both
  // black copies or they would cover it.
  Label3 = MakeLabel(Panel1, "Label3", QRect(80, 20, 257, 40), "Virelle Windows", title, QColor(255, 0, 0));

  ProgramIcon = new PaintBox(Panel1, "ProgramIcon", QRect(8, 9, ProgramPictureSize, ProgramPictureSize));
  ProgramIcon->setAccessibleName(QStringLiteral("Image de Virelle Windows"));
  // The picture is requested at the paint box's current scale on each paint, so it follows a
  // change of scale.
  ProgramIcon->onPaint = [this] {
    QPainter painter(&ProgramIcon->Canvas());
    painter.drawImage(0, 0, ProgramPicture(ProgramIcon->Scale()));
  };
  ProgramIcon->onMouseUp = [this](QMouseEvent* e) {
    ProgramIconMouseUp(e->button(), ShiftStateOf(e), PointerPixel(e).x(),
                       PointerPixel(e).y());
  };

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(149, 154, 82, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Recentres the dialog on the primary screen at each showing. With an available area of 1920 x
// 1040 at the origin, the centre (959, 519) less the dialog's own (185, 92) puts the corner at
// (774, 427).
void TAboutBox::showEvent(QShowEvent* event) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(event);
}

void TAboutBox::Button1Click() { accept(); }

// Which mouse button was released and where play no part; only the modifier keys decide. exec() is
// modal, so this call returns once the options dialog is closed, with the About box still open.
void TAboutBox::ProgramIconMouseUp(Qt::MouseButton, ShiftState shift, int, int) {
  if (IsCtrlAlone(shift) && Avancee != nullptr) Avancee->exec();
}

}  // namespace virelle
