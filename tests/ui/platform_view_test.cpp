// The real platform side of the view: message boxes, the error report, the
// file dialogs, the pointer override and the timed wait.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "game/search_wake.h"
#include "game/think_ahead.h"
#include "game/state.h"
#include "ui/winvir.h"
#include "window_fixture.h"

namespace virelle {
namespace {

class PlatformViewTest : public WindowTest {
 protected:
  // Runs `inspect` on the modal window that `show` opens, then closes it.
  template <class Dialog>
  void WhenShown(std::function<void(Dialog*)> inspect) {
    QTimer::singleShot(0, [this, inspect] {
      auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ++shown;
      inspect(dialog);
    });
  }
  int shown = 0;
  // The base class's boxes, not the recording ones.
  Twinvir& Real() { return *window; }
};

TEST_F(PlatformViewTest, MessageBoxWithItsTextCaptionIconAndOneOk) {
  struct Case {
    MessageIcon icon;
    QMessageBox::Icon shownIcon;
  } cases[] = {{MessageIcon::Information, QMessageBox::Information},
               {MessageIcon::Warning, QMessageBox::Warning},
               {MessageIcon::Error, QMessageBox::Critical}};
  for (const Case& c : cases) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->text(), QString::fromUtf8("Vous êtes obligé de passer votre tour"));
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Passer"));
      EXPECT_EQ(box->icon(), c.shownIcon);
      EXPECT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
      box->button(QMessageBox::Ok)->click();
    });
    Real().Twinvir::ShowMessage("Vous êtes obligé de passer votre tour", "Passer", c.icon);
  }
  EXPECT_EQ(shown, 3);
}

TEST_F(PlatformViewTest, ErrorReportCarriesTheApplicationTitle) {
  WhenShown<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->text(), QStringLiteral("No such file or directory"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Virelle Windows"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->accept();
  });
  Real().Twinvir::ShowErrorReport("No such file or directory");
  EXPECT_EQ(shown, 1);
}

// What the user typed, quoted in a box, is shown as typed, not as markup.
TEST_F(PlatformViewTest, BoxesShowTheirTextAsPlainText) {
  const QString typed = QString::fromUtf8("'<b>5' n'est pas une valeur entière correcte.");
  for (bool report : {false, true}) {
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_EQ(label->text(), typed);
      box->accept();
    });
    if (report) Real().Twinvir::ShowErrorReport(typed.toStdString());
    else Real().Twinvir::ShowMessage(typed.toStdString(), "Virelle Windows", MessageIcon::Error);
  }
  EXPECT_EQ(shown, 2);
}

TEST_F(PlatformViewTest, NoBoxOnceTheWindowIsClosing) {
  Closing = true;
  QTimer::singleShot(0, [this] { shown += QApplication::activeModalWidget() != nullptr; });
  Real().Twinvir::ShowMessage("La partie est terminée", "Fin de partie", MessageIcon::Warning);
  Real().Twinvir::ShowErrorReport("x");
  QTest::qWait(1);
  EXPECT_EQ(shown, 0);
}

// The filters' captions as the dialog's list of file types shows them.
QStringList FilterCaptions(QFileDialog* dialog) {
  QStringList captions;
  if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    for (int i = 0; i < types->count(); ++i) captions << types->itemText(i);
  return captions;
}

TEST_F(PlatformViewTest, SaveDialogProposesTheNameAndAsksNothingMore) {
  QTemporaryDir folder;
  const QString chosen = folder.filePath(QStringLiteral("sans-extension"));
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("SaveDialog1"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sauver la partie"));
    EXPECT_EQ(FilterCaptions(dialog), (QStringList{"Virelle (*.vir)", "Tous fichiers (*.*)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(dialog->defaultSuffix().isEmpty());
    ASSERT_FALSE(dialog->selectedFiles().isEmpty());
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().constFirst()).fileName(), QStringLiteral("partie.vir"));
    dialog->selectFile(chosen);
    static_cast<QDialog*>(dialog)->accept();
  });
  std::string name = "partie.vir";
  ASSERT_TRUE(Real().Twinvir::ChooseFileToSave(name));
  EXPECT_EQ(QString::fromStdString(name), chosen);

  WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_FALSE(Real().Twinvir::ChooseFileToSave(name));
}

TEST_F(PlatformViewTest, OpenDialogAcceptsANameThatDoesNotExist) {
  QTemporaryDir folder;
  const QString chosen = folder.filePath(QStringLiteral("absent.vir"));
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->objectName(), QStringLiteral("OpenDialog1"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Charger une partie"));
    EXPECT_EQ(FilterCaptions(dialog), (QStringList{"Virelle (*.vir)", "Tous fichiers (*.*)"}));
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    dialog->selectFile(chosen);
    static_cast<QDialog*>(dialog)->accept();
  });
  std::string name;
  ASSERT_TRUE(Real().Twinvir::ChooseFileToOpen(name));
  EXPECT_EQ(QString::fromStdString(name), chosen);
}

// "Tous fichiers" lists every file, names without a dot too; "Virelle" the
// saved games only.
TEST_F(PlatformViewTest, OpenDialogListsEveryFileUnderTousFichiers) {
  QTemporaryDir folder;
  for (const char* name : {"partie.vir", "sans-point", "notes.txt"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const std::map<QString, QStringList> expected = {
      {QStringLiteral("Virelle (*.vir) (*.vir)"), {"partie.vir"}},
      {QStringLiteral("Tous fichiers (*.*) (*)"), {"notes.txt", "partie.vir", "sans-point"}}};
  std::map<QString, QStringList> listed;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->setDirectory(folder.path());
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    auto names = [view] {
      QStringList shown;
      for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
      shown.sort();
      return shown;
    };
    for (const QString& filter : dialog->nameFilters()) {
      dialog->selectNameFilter(filter);
      // The folder is read, and the list filtered, in the background.
      (void)QTest::qWaitFor([&] { return expected.count(filter) && names() == expected.at(filter); });
      listed[filter] = names();
    }
    dialog->reject();
  });
  std::string name;
  EXPECT_FALSE(Real().Twinvir::ChooseFileToOpen(name));
  EXPECT_EQ(listed, expected);
}

// The files a folder holds as the system tells of them: an open or a read
// of a file in the watched folder, by name.
class FolderWatch {
 public:
  explicit FolderWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() {
    if (fd_ >= 0) close(fd_);
  }
  bool Watching() const { return fd_ >= 0; }
  // The files opened or read since the last call; the folder itself left out.
  QStringList FilesTouched() {
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* at = buffer; at < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0 && !(event->mask & IN_ISDIR)) names << QString::fromLocal8Bit(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    names.removeDuplicates();
    return names;
  }

 private:
  int fd_;
};

// The dialog draws a folder's files, their icons and their kinds, from their
// names: it opens none of them (some never answer a reader: /proc/kmsg).
TEST_F(PlatformViewTest, TheOpenDialogReadsNoFileToDrawIt) {
  QTemporaryDir folder;
  for (const char* name : {"partie.vir", "sans-point", "notes.txt", "image.png", "kmsg"}) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not quite a picture");
  }
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sous-dossier")));
  FolderWatch watch(folder.path());
  ASSERT_TRUE(watch.Watching());
  int drawn = 0;
  WhenShown<QFileDialog>([&](QFileDialog* dialog) {
    dialog->selectNameFilter(dialog->nameFilters().last());
    dialog->setDirectory(folder.path());
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // Every column of every file, the icons and the kinds too, as the
    // detailed view shows them.
    (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 6; });
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
      for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column) {
        const QModelIndex index = view->model()->index(row, column, view->rootIndex());
        (void)index.data(Qt::DecorationRole);
        (void)index.data(Qt::DisplayRole);
        ++drawn;
      }
    }
    dialog->setViewMode(QFileDialog::Detail);
    QTest::qWait(200);
    dialog->reject();
  });
  std::string name;
  EXPECT_FALSE(Real().Twinvir::ChooseFileToOpen(name));
  EXPECT_GE(drawn, 6 * 4);
  EXPECT_EQ(watch.FilesTouched().join(QLatin1Char(' ')).toStdString(), "");
}

TEST_F(PlatformViewTest, ScreenPointerIsOneOverrideAtMost) {
  Real().SetScreenPointer(Pointer::Hourglass);
  Real().SetScreenPointer(Pointer::Hourglass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Real().SetScreenPointer(Pointer::Cross);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
  Real().SetScreenPointer(Pointer::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  Real().SetScreenPointer(Pointer::Default);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PlatformViewTest, WaitRunsWindowMessagesUntilItsTimeIsUp) {
  bool ran = false;
  bool later = false;
  QTimer::singleShot(0, [&] { ran = true; });
  // Due long after the wait's own time: the wait ends by its own timer, before it.
  QTimer afterwards;
  afterwards.setSingleShot(true);
  QObject::connect(&afterwards, &QTimer::timeout, [&] { later = true; });
  afterwards.start(10000);
  QElapsedTimer clock;
  clock.start();
  Real().Wait(30);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(later);
  EXPECT_GE(clock.elapsed(), 29);

  // Nothing to wait for.
  ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  Real().Wait(0);
  EXPECT_FALSE(ran);
  QCoreApplication::processEvents();
}

// The bounded wait for the search: window messages run until the search
// wakes the view or the time is up; a wake that came before returns at once.
TEST_F(PlatformViewTest, TheBoundedWaitForTheSearchEndsAtItsWakeOrItsTime) {
  // No other search may wake the view meanwhile: the ahead-searches end,
  // and the wakes their ends gave are taken.
  StopThinkingAhead();
  AwaitThinkingAhead();
  QTest::qWait(50);
  TakeSearchWake();
  QElapsedTimer clock;
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  clock.start();
  Real().WaitForSearchAtMost(30);
  EXPECT_TRUE(ran);
  EXPECT_GE(clock.elapsed(), 29);

  std::thread search([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    WakeSearchWaiter();
  });
  clock.restart();
  Real().WaitForSearchAtMost(60000);
  search.join();
  EXPECT_LT(clock.elapsed(), 30000);

  WakeSearchWaiter();
  ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  Real().WaitForSearchAtMost(60000);
  EXPECT_FALSE(ran);
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace virelle
