// The program: its title, its three windows and the message loop.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include "ui/aboutbox.h"
#include "ui/avancee.h"
#include "ui/forms.h"
#include "ui/program_picture.h"
#include "ui/signal_close.h"
#include "ui/winvir.h"

int main(int argc, char* argv[]) {
  using namespace virelle;
  // Before any thread exists, Qt's own included: every thread is then born
  // with the termination signals blocked, and only the signal thread that
  // CloseOnSignals starts reads them.
  HoldTerminationSignals();
  QApplication application(argc, argv);
  // The name ties the windows to the installed desktop entry; the title
  // "Virelle Windows" is the main window's caption.
  QApplication::setApplicationName(QStringLiteral("virelle"));
  QGuiApplication::setDesktopFileName(QStringLiteral("virelle"));
  QApplication::setWindowIcon(QPixmap::fromImage(ProgramPicture()));
  // The file dialogs and the boxes' buttons speak French like the rest of
  // the game, where Qt's translations are installed.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  // The first window created is the main window; its creation starts the game.
  Twinvir mainWindow;
  winvir = &mainWindow;
  TAboutBox aboutBox;
  AboutBox = &aboutBox;
  TAvancee avancee;
  Avancee = &avancee;

  // The window may close inside a wait or a refresh of the game flow: the
  // loops under way then return, and the main loop ends once back in it.
  mainWindow.onClosed = [] {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  };
  CloseOnSignals(mainWindow);
  mainWindow.show();
  return QApplication::exec();
}
