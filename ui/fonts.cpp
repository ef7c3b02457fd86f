/*
 * Builds both families through one helper, so they differ only in name and style hint.
 */
#include "ui/fonts.h"

namespace virelle {

namespace {

QFont PixelFont(const char* family, QFont::StyleHint hint, int pixels, bool bold) {
  QFont font(QString::fromLatin1(family));
  // Guides Qt to a similar family where the named one is not installed.
  font.setStyleHint(hint);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont SansFont(int pixels, bool bold) {
  return PixelFont("Liberation Sans", QFont::SansSerif, pixels, bold);
}

QFont SerifFont(int pixels, bool bold) {
  return PixelFont("Liberation Serif", QFont::Serif, pixels, bold);
}

}  // namespace virelle
