// Whether a game could be saved under a name, found out before the game is
// played rather than after it.
#pragma once

#include <string>

namespace virelle::tool {

// 0 when the name leads (links followed) to a regular file that may be
// written, or to no file yet in a folder that may be written to, as the
// game's save needs; else the system's error number (ENOENT for a missing
// folder, EISDIR, EACCES, EOPNOTSUPP for a FIFO or device, ...). Nothing is
// created, opened or changed. The save itself can still fail (a full disk).
int SaveTargetError(const std::string& name);

}  // namespace virelle::tool
