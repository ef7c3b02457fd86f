/*
 * Predicts the outcome of a save by asking the file system: the name is resolved to its final
 * target, an existing target is checked for its kind and write permission, and then the folder is
 * checked in either case.
 */
#include "tools/save_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "game/file_access.h"

namespace virelle::tool {
namespace {

// "games/a" gives "games", "a" gives "." and "/a" gives "/".
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

}  // namespace

int SaveTargetError(const std::string& name) {
  std::string target;
  try {
    target = FinalTarget(name);
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return EISDIR;
    if (!S_ISREG(existing.st_mode)) return NotARegularFile;
    if (access(target.c_str(), W_OK) != 0) return errno;
  } else if (errno != ENOENT) {
    return errno;
  }
  // The new content is written to a new file beside the target first.
  if (access(FolderOf(target).c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

}  // namespace virelle::tool
