// The fonts of the windows. The designs name "MS Sans Serif", "System" and
// "Times New Roman"; here they become metric-compatible free families, each
// at the given character height in pixels.
#pragma once

#include <QFont>

namespace virelle {

QFont SansFont(int pixels, bool bold = false);
QFont SerifFont(int pixels, bool bold = false);

}  // namespace virelle
