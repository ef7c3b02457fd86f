// Writes the program's picture as the icon file that is installed with the
// desktop entry, so that both come from the same drawing.
#include <QImage>

#include <cstdio>

#include "ui/program_picture.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: virelle-icon FILE.png\n");
    return 2;
  }
  if (!virelle::ProgramPicture().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "virelle-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
