#include "ui/aboutbox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "ui/avancee.h"
#include "ui/bevel.h"
#include "ui/fonts.h"
#include "ui/forms.h"
#include "ui/paint_box.h"
#include "ui/program_picture.h"

namespace virelle {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const char* text,
                  const QFont& font, const QColor& colour) {
  // Named before its text: the text's change makes its accessible interface,
  // which goes by the name.
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setText(QString::fromUtf8(text));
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
  InstallAboutBoxAccessibility();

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
  Label3 = MakeLabel(Panel1, "Label3", QRect(80, 20, 257, 40), "Virelle Windows", title, QColor(255, 0, 0));

  ProgramIcon = new PaintBox(Panel1, "ProgramIcon", QRect(8, 9, ProgramPictureSize, ProgramPictureSize));
  ProgramIcon->setAccessibleName(QStringLiteral("Image de Virelle Windows"));
  ProgramIcon->onPaint = [this] {
    QPainter painter(&ProgramIcon->Canvas());
    painter.drawImage(0, 0, ProgramPicture(ProgramIcon->Scale()));
    // Only while the keys are on it: a dotted frame along its edge.
    if (ProgramIcon->hasFocus()) {
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.drawRect(QRect(QPoint(0, 0), ProgramIcon->Canvas().size()).adjusted(0, 0, -1, -1));
    }
  };
  ProgramIcon->onMouseUp = [this](QMouseEvent* e) {
    ProgramIconMouseUp(e->button(), ShiftStateOf(e), PointerPixel(e).x(),
                       PointerPixel(e).y());
  };
  ProgramIcon->setAccessibleDescription(QString::fromUtf8("Ctrl+Entrée : options avancées"));
  // Tab reaches the picture; a click does not focus it, and OK keeps the
  // focus the box opens with.
  ProgramIcon->setFocusPolicy(Qt::TabFocus);
  ProgramIcon->onKeyDown = [this](QKeyEvent* e) { return ProgramIconKeyDown(e->key(), e->modifiers()); };
  ProgramIcon->onFocusIn = [this](Qt::FocusReason) { ProgramIcon->update(); };
  ProgramIcon->onFocusOut = [this] { ProgramIcon->update(); };

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(149, 154, 82, 25);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  setTabOrder(Button1, ProgramIcon);
  // Read whole when the box opens, as one text: the title once, the
  // version, the author and the date (a screen reader reads the labels of
  // a box apart, and leaves some out).
  Panel1->setAccessibleName(ProductName->text() + QStringLiteral(", ") + Version->text() + QStringLiteral(", ") +
                            Copyright->text() + QStringLiteral(", ") + Comments->text());
}

void TAboutBox::showEvent(QShowEvent* event) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  Button1->setFocus(Qt::OtherFocusReason);
  QDialog::showEvent(event);
}

void TAboutBox::Button1Click() { accept(); }

// Which mouse button was released and where play no part; only the modifier keys decide. exec() is
// modal, so this call returns once the options dialog is closed, with the About box still open.
void TAboutBox::ProgramIconMouseUp(Qt::MouseButton, ShiftState shift, int, int) {
  if (IsCtrlAlone(shift) && Avancee != nullptr) Avancee->exec();
}

bool TAboutBox::ProgramIconKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // Ctrl alone, as for the pointer; the keypad's Enter carries a flag of its own.
  if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  if (Avancee != nullptr) Avancee->exec();
  return true;
}

void TAboutBox::ProgramIconPress() {
  // Asked by the screen reader, which waits for the answer: the dialog,
  // modal, opens once the request has been answered.
  QTimer::singleShot(0, this, [] {
    if (Avancee != nullptr) Avancee->exec();
  });
}

namespace {

// The picture: a graphic whose press is the hidden gesture.
class PictureAccessible : public QAccessibleWidget {
 public:
  explicit PictureAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}
  QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    auto* box = dynamic_cast<TAboutBox*>(widget()->window());
    if (action == pressAction() && box != nullptr) box->ProgramIconPress();
    else QAccessibleWidget::doAction(action);
  }
};

// The panel is read as the one text of the box; its labels (the title's
// two black copies are a shadow) are drawn, never read apart.
class PanelAccessible : public QAccessibleWidget {
 public:
  explicit PanelAccessible(QWidget* panel) : QAccessibleWidget(panel, QAccessible::StaticText) {}
};

class ShadowAccessible : public QAccessibleWidget {
 public:
  explicit ShadowAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text) const override { return {}; }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
  }
};

QAccessibleInterface* AboutBoxPart(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (dynamic_cast<TAboutBox*>(widget->window()) == nullptr) return nullptr;
  const QString name = object->objectName();
  if (name == QLatin1String("ProgramIcon")) return new PictureAccessible(widget);
  if (name == QLatin1String("Panel1")) return new PanelAccessible(widget);
  for (const char* label : {"ProductName", "Version", "Copyright", "Comments", "Label2", "Label3"}) {
    if (name == QLatin1String(label)) return new ShadowAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void InstallAboutBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(&AboutBoxPart);
    return true;
  }();
  (void)installed;
}

}  // namespace virelle
