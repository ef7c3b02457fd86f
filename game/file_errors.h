// The reason a file operation failed, in French like every other text of
// the game, from the system's error number: the window's error report and
// the tool's messages both say it. The system's own text, which follows the
// system's language, is kept only for a rare error the table leaves out.
#pragma once

#include <string>
#include <system_error>

namespace virelle {

std::string FileErrorText(int error);
inline std::string FileErrorText(const std::error_code& error) { return FileErrorText(error.value()); }

}  // namespace virelle
