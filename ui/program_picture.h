// The program's picture: a grey square holding a small board of 4 x 4 green
// cells with the four discs of the start. It is the About box's image, the
// window icon and the installed icons.
#pragma once

#include <QImage>

#include "ui/canvas.h"

namespace virelle {

// Its size in window pixels.
constexpr int ProgramPictureSize = 64;

// The picture drawn at the scale: ProgramPictureSize window pixels a side.
QImage ProgramPicture(const PixelScale& scale = PixelScale{});

}  // namespace virelle
