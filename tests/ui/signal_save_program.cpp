// The game, started as its main starts it, that saves at once into the file
// named on its command line, with its saves slowed down at will: a file's
// content is written in two halves, and between them and before each sync
// the program writes "pause" on its output and waits for a byte on its input.
// Besides Qt's own threads it runs a QThread and a std::thread, started as
// any library would start them, once the signals were blocked.
#include <unistd.h>

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "game/file_access.h"
#include "ui/forms.h"
#include "ui/signal_close.h"
#include "ui/winvir.h"

namespace {

using namespace virelle;

// Tells the test where the save stands, and waits until it lets it go on.
void Pause() {
  static const char line[] = "pause\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, sizeof line - 1);
  char go = 0;
  [[maybe_unused]] const ssize_t read = ::read(STDIN_FILENO, &go, 1);
}

ssize_t WriteInHalves(int fd, const void* bytes, std::size_t length, off_t offset) {
  if (offset != 0 || length < 2) return pwrite(fd, bytes, length, offset);
  const ssize_t written = pwrite(fd, bytes, length / 2, offset);
  Pause();
  return written;
}

int SyncAfterPause(int fd) {
  Pause();
  return fsync(fd);
}

// Saves into the given file without a dialog; says what a box would say.
class SavingWindow : public Twinvir {
 public:
  std::string fileToSave;

  bool ChooseFileToSave(std::string& name) override {
    name = fileToSave;
    return true;
  }
  void ShowMessage(std::string_view text, std::string_view, MessageIcon) override {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  }
  void ShowErrorReport(std::string_view text) override { ShowMessage(text, "", MessageIcon::Error); }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  HoldTerminationSignals();
  WriteToFile = &WriteInHalves;
  SyncFile = &SyncAfterPause;
  std::atomic<bool> stop = false;
  std::thread spinning([&stop] {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });

  int status = 0;
  {
    QApplication application(argc, argv);
    QThread worker;
    worker.start();
    SavingWindow window;
    winvir = &window;
    window.fileToSave = argv[1];
    window.onClosed = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    CloseOnSignals(window);
    window.show();
    QTimer::singleShot(0, &window, [&window] { window.EnregistrerSous->trigger(); });
    status = QApplication::exec();
    winvir = nullptr;
    worker.quit();
    worker.wait();
  }
  stop = true;
  spinning.join();
  return status;
}
