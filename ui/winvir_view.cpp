// What the game flow asks of the windows besides the board: the analysis
// panel, message boxes, pointers, waits, file dialogs; and the window's end.
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>

#include "game/flow.h"
#include "game/review_flow.h"
#include "game/hint.h"
#include "game/search_wake.h"
#include "game/think_ahead.h"
#include "game/state.h"
#include "ui/analysis_text.h"
#include "ui/file_icons.h"
#include "ui/paint_box.h"
#include "ui/winvir.h"

namespace virelle {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// Each filter is its caption, then the patterns it applies; the dialog shows
// the captions only. "Tous fichiers (*.*)" lists every name, those without a
// dot too, which Qt's "*.*" would leave out.
const QStringList GameFileFilters = {QStringLiteral("Virelle (*.vir) (*.vir)"),
                                     QStringLiteral("Tous fichiers (*.*) (*)")};

// A file dialog as both game-file dialogs are set up: no default
// extension, a name that does not exist may be typed, and the files listed
// are drawn from their names alone (icons outlives the dialog).
void SetUpFileDialog(QFileDialog& dialog, const char* name, NameIconProvider& icons) {
  dialog.setObjectName(QString::fromLatin1(name));
  dialog.setIconProvider(&icons);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(GameFileFilters);
  dialog.setDefaultSuffix(QString());
}

bool RunFileDialog(QFileDialog& dialog, std::string& name) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  name = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
  return true;
}

}  // namespace

Qt::CursorShape CursorShapeOf(Pointer shape) {
  switch (shape) {
    case Pointer::Cross: return Qt::CrossCursor;
    case Pointer::UpArrow: return Qt::UpArrowCursor;
    case Pointer::Hourglass: return Qt::WaitCursor;
    case Pointer::Default:
    case Pointer::Arrow: break;
  }
  return Qt::ArrowCursor;
}

void Twinvir::RefreshAnalysis(const AnalysisFigures& figures) {
  AnalysisCaptions captions = ComposeAnalysis(figures);
  std::array<QLabel*, AnalysisLabelCount> labels = {lProfondeur, Note, termineau, temps, Branche};
  for (int i = 0; i < AnalysisLabelCount; ++i) labels[i]->setText(QString::fromLatin1(captions[i].c_str()));
  LayOutAnalysisPanel();
}


void Twinvir::ShowBox(QMessageBox& box) {
  QMessageBox* under = openBox_;
  openBox_ = &box;
  box.exec();
  openBox_ = under;
}

void Twinvir::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon) {
  if (Closing) return;
  QMessageBox box(BoxIcon(icon), Text(caption), Text(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  ShowBox(box);
}

void Twinvir::ShowErrorReport(std::string_view text) {
  if (Closing) return;
  // Above the window whose command failed: a dialog may be open over this one.
  QWidget* parent = QApplication::activeModalWidget();
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle), Text(text),
                  QMessageBox::Ok, parent ? parent : this);
  // The text may quote what the user typed, shown as typed.
  box.setTextFormat(Qt::PlainText);
  ShowBox(box);
}

void Twinvir::SetScreenPointer(Pointer shape) {
  if (shape == Pointer::Default) {
    if (screenPointerSet_) QGuiApplication::restoreOverrideCursor();
    screenPointerSet_ = false;
    return;
  }
  // One override at most: Qt keeps a stack of them.
  if (screenPointerSet_) QGuiApplication::changeOverrideCursor(CursorShapeOf(shape));
  else QGuiApplication::setOverrideCursor(CursorShapeOf(shape));
  screenPointerSet_ = true;
}

void Twinvir::SetBoardPointer(Pointer shape) { vircase->setCursor(CursorShapeOf(shape)); }

void Twinvir::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void Twinvir::Wait(int milliseconds) {
  if (milliseconds <= 0 || Closing) return;
  QEventLoop loop;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(milliseconds);
  RunWait(loop);
}

void Twinvir::WaitForSearch() { RunSearchWait(0); }

void Twinvir::WaitForSearchAtMost(int milliseconds) {
  if (milliseconds > 0) RunSearchWait(milliseconds);
}

void Twinvir::RunSearchWait(int milliseconds) {
  if (Closing || TakeSearchWake()) return;
  QEventLoop loop;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (milliseconds > 0) timer.start(milliseconds);
  searchWait_ = &loop;
  RunWait(loop);
  searchWait_ = nullptr;
  // Whatever the search handed back up to here, the game flow now takes.
  TakeSearchWake();
}

// The searches signal through a descriptor rather than Qt's event queue:
// they touch nothing of the window's.
void Twinvir::CreateSearchWake() {
  // A wake left from before the window was made is nobody's.
  TakeSearchWake();
  ReadSearchWakeDescriptor();
  searchWakeNotifier_ = new QSocketNotifier(SearchWakeDescriptor(), QSocketNotifier::Read, this);
  connect(searchWakeNotifier_, &QSocketNotifier::activated, this, [this] { SearchWakeActivated(); });
}

// A wait that has already ended ignores the signal; while the person
// thinks, it is the ahead-searches' news.
void Twinvir::SearchWakeActivated() {
  ReadSearchWakeDescriptor();
  if (searchWait_ != nullptr) searchWait_->quit();
  FollowThinkingAhead();
  if (FollowReview()) ShowReviewWindow();
  // A hint's end wakes the window too.
  if (ShowHint()) ShowAids();
}

void Twinvir::RunWait(QEventLoop& loop) {
  bool tracked = waitCount_ < static_cast<int>(waits_.size());
  if (tracked) waits_[waitCount_++] = &loop;
  // The local loop sleeps until an event comes: the window keeps
  // repainting without the processor spinning.
  loop.exec();
  if (tracked) --waitCount_;
}

void Twinvir::EndWaits() {
  for (int i = 0; i < waitCount_; ++i) waits_[i]->quit();
}

bool Twinvir::ChooseFileToOpen(std::string& name) {
  if (Closing) return false;
  NameIconProvider icons;
  QFileDialog dialog(this, QStringLiteral("Charger une partie"));
  SetUpFileDialog(dialog, "OpenDialog1", icons);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return RunFileDialog(dialog, name);
}

bool Twinvir::ChooseFileToSave(std::string& name) {
  if (Closing) return false;
  NameIconProvider icons;
  QFileDialog dialog(this, QStringLiteral("Sauver la partie"));
  SetUpFileDialog(dialog, "SaveDialog1", icons);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(name)));
  return RunFileDialog(dialog, name);
}

void Twinvir::closeEvent(QCloseEvent* event) {
  event->accept();
  FormClose();
}

void Twinvir::FormClose() {
  if (Closing) return;
  CloseGame();
  CancelHint();
  // Whatever the game flow still runs shows nothing more and waits no longer.
  EndWaits();
  if (openBox_) openBox_->done(QMessageBox::Ok);
  EndDialogs();
  SetScreenPointer(Pointer::Default);
  if (onClosed) onClosed();
}

// A dialog left open (a file dialog, the About box, the advanced options)
// would keep the program alive once the window is gone: each ends as its
// cancel button would end it.
void Twinvir::EndDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog != nullptr && dialog->isVisible()) dialog->reject();
  }
}

}  // namespace virelle
