/*
 * Lets the user edit the engine's level, its evaluation coefficients and the analysis switch, all
 * of which live in global state. Each showing copies the globals into the controls, and edits stay
 * in the controls until OK is pressed. OK reads the fields in a fixed order into an options record
 * and hands that to the game; it closes the dialog only if every field held an integer. Cancelling
 * changes nothing, and the next showing loads the current values again.
 */
#include "ui/avancee.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <utility>

#include "engine/evaluate.h"
#include "engine/sides.h"
#include "game/advanced_options.h"
#include "game/state.h"
#include "game/view.h"
#include "ui/fonts.h"
#include "ui/integer_text.h"

namespace virelle {

namespace {

// The outer size of 294 x 269 less the frame and the title bar.
constexpr int ClientWidth = 286;
constexpr int ClientHeight = 242;

// Returns the control with its own type, so that creating, naming and placing it fit in one
// expression and the result can be stored directly in the matching member.
template <class Control>
Control* Place(Control* control, const char* name, const QRect& geometry) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(geometry);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const char* text) {
  return Place(new QLabel(QString::fromUtf8(text), parent), name, geometry);
}

QLineEdit* MakeField(QWidget* parent, const char* name, const QRect& geometry) {
  return Place(new QLineEdit(parent), name, geometry);
}

void ShowNumber(QLineEdit* field, std::int32_t value) {
  field->setText(QString::fromLatin1(NumberFieldText(value).data()));
}

}  // namespace

TAvancee::TAvancee() {
  setObjectName(QStringLiteral("Avancee"));
  setWindowTitle(QString::fromUtf8("Options avancées"));
  setFixedSize(ClientWidth, ClientHeight);
  // Set on the dialog itself: Qt passes the font and the palette down to the child controls, which
  // set none of their own.
  setFont(SansFont(11, true));
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  setPalette(black);

  Label1 = MakeLabel(this, "Label1", QRect(28, 21, 89, 13), "Niveau (1 à 12)");
  Niveau = MakeField(this, "Niveau", QRect(125, 18, 34, 21));
  GroupBox1 = Place(new QGroupBox(QString::fromLatin1(" Coefficients "), this), "GroupBox1",
                    QRect(17, 53, 170, 152));
  Label2 = MakeLabel(GroupBox1, "Label2", QRect(16, 27, 53, 13), "Structure");
  Label3 = MakeLabel(GroupBox1, "Label3", QRect(16, 59, 45, 13), "Mobilité");
  Label4 = MakeLabel(GroupBox1, "Label4", QRect(16, 90, 51, 13), "Frontière");
  Label5 = MakeLabel(GroupBox1, "Label5", QRect(16, 119, 32, 13), "Pions");
  // The member has a trailing underscore because struct is a C++ keyword; the Qt object name does
  // without it.
  struct_ = MakeField(GroupBox1, "struct", QRect(83, 24, 35, 21));
  mobi1 = MakeField(GroupBox1, "mobi1", QRect(83, 54, 35, 21));
  front = MakeField(GroupBox1, "front", QRect(84, 84, 35, 21));
  pion = MakeField(GroupBox1, "pion", QRect(83, 115, 35, 21));
  mobi2 = MakeField(GroupBox1, "mobi2", QRect(128, 54, 35, 21));
  btnok = Place(new QPushButton(QStringLiteral("OK"), this), "btnok", QRect(207, 14, 70, 27));
  // Lets Enter typed in a field press OK.
  btnok->setDefault(true);
  Button2 = Place(new QPushButton(QStringLiteral("Annuler"), this), "Button2", QRect(207, 58, 70, 28));
  affreflexion = Place(new QCheckBox(QStringLiteral("Affichage analyse"), this), "affreflexion",
                       QRect(31, 217, 146, 16));

  // A screen reader names each field after its label; the two mobility
  // fields share one.
  const std::pair<QLineEdit*, const char*> fieldNames[] = {
      {Niveau, "Niveau (1 à 12)"}, {struct_, "Structure"}, {mobi1, "Mobilité 1"},
      {mobi2, "Mobilité 2"},       {front, "Frontière"},   {pion, "Pions"}};
  for (auto [field, name] : fieldNames) field->setAccessibleName(QString::fromUtf8(name));

  // The order differs from the layout: mobi2 stands beside mobi1 but is reached after pion.
  QWidget* tabOrder[] = {Niveau, struct_, mobi1, front, pion, mobi2, btnok, Button2, affreflexion};
  // setTabOrder links only two widgets at a time, so the chain is built from neighbouring pairs:
  // nine widgets, eight links.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// The fields are reloaded here, before the base class handles the event, so text left from a
// cancelled visit is replaced.
void TAvancee::showEvent(QShowEvent* event) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  FormActivate();
  QDialog::showEvent(event);
}

void TAvancee::keyPressEvent(QKeyEvent* event) {
  // No button answers Escape; the close box still cancels.
  if (event->key() == Qt::Key_Escape) {
    // QDialog's own handler would reject the dialog on Escape, so the key is consumed before
    // reaching it.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TAvancee::FormActivate() {
  ShowNumber(Niveau, Level);
  ShowNumber(struct_, CoefStructure);
  ShowNumber(mobi1, CoefMobility1);
  ShowNumber(mobi2, CoefMobility2);
  ShowNumber(front, CoefFrontier);
  ShowNumber(pion, CoefDiscs);
  affreflexion->setChecked(TraceEnabled);
  // Puts the cursor in the level field at each showing, wherever the focus was when the dialog
  // last closed.
  Niveau->setFocus();
}

// The view passed on points into text, so the byte array has to stay alive until the parse
// returns.
bool TAvancee::FieldValue(QLineEdit* field, std::int32_t& value) {
  QByteArray text = field->text().toUtf8();
  return ParseInteger(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), value);
}

void TAvancee::ReportNotAnInteger(QLineEdit* field) {
  QByteArray report = "'" + field->text().toUtf8() + "' n'est pas une valeur entière correcte.";
  View().ShowErrorReport(std::string_view(report.constData(), static_cast<std::size_t>(report.size())));
}

// Returns the first field that does not hold an integer, or null when all do. If mobi2 is the bad
// one, options already has the level and the first two coefficients, while front, pion and the
// check box are not read.
QLineEdit* TAvancee::ReadFields(AdvancedOptions& options) {
  std::int32_t value = 0;
  if (!FieldValue(Niveau, value)) return Niveau;
  options.level = value;
  // Entries are matched by position: structure, the two mobilities, frontier, discs, the same
  // order as in FormActivate. Moving one here would send its number to another coefficient.
  const std::array<QLineEdit*, 5> coefficients = {struct_, mobi1, mobi2, front, pion};
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (!FieldValue(coefficients[i], value)) return coefficients[i];
    options.coefficients[i] = value;
  }
  options.trace = affreflexion->isChecked();
  return nullptr;
}

void TAvancee::btnokClick() {
  // A field that is not an integer stops the reading there: the fields
  // before it take effect, the dialog stays open with the texts as typed.
  AdvancedOptions options;
  QLineEdit* notANumber = ReadFields(options);
  // Applied before the error is reported, and on both paths, because the fields read so far count
  // even when a later one is bad.
  ApplyAdvancedOptions(options);
  if (notANumber != nullptr) {
    ReportNotAnInteger(notANumber);
    return;
  }
  accept();
}

// Nothing has been written to the globals by typing alone, so there is nothing to restore.
void TAvancee::Button2Click() { reject(); }

}  // namespace virelle
