// Writes the program's picture as an icon file that is installed with the
// desktop entry, so that both come from the same drawing.
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "ui/program_picture.h"

int main(int argc, char* argv[]) {
  // The size in pixels: a multiple of the picture's 64 keeps its lines even.
  int size = argc == 3 ? std::atoi(argv[2]) : virelle::ProgramPictureSize;
  if (argc < 2 || argc > 3 || size < virelle::ProgramPictureSize) {
    std::fprintf(stderr, "usage: virelle-icon FILE.png [SIZE]\n");
    return 2;
  }
  virelle::PixelScale scale{static_cast<double>(size) / virelle::ProgramPictureSize};
  if (!virelle::ProgramPicture(scale).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "virelle-icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
