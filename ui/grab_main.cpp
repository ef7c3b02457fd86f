// Writes a picture of one window of the X display as a PNG file: the
// screenshot of the README is taken with it.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  QStringList arguments = QGuiApplication::arguments();
  bool ok = false;
  WId window = arguments.size() == 3 ? arguments[1].toULongLong(&ok) : 0;
  if (!ok) {
    std::fprintf(stderr, "usage: virelle-grab WINDOW-ID FILE.png\n");
    return 2;
  }
  QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
  if (picture.isNull() || !picture.save(arguments[2], "PNG")) {
    std::fprintf(stderr, "virelle-grab: cannot grab window %s\n", qPrintable(arguments[1]));
    return 1;
  }
  return 0;
}
