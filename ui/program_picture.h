// The program's picture: a grey square holding a small board of 4 x 4 green
// cells with the four discs of the start. It is the About box's image and
// the window icon.
#pragma once

#include <QImage>

namespace virelle {

constexpr int ProgramPictureSize = 64;

QImage ProgramPicture();

}  // namespace virelle
