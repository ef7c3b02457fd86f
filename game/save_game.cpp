// Saving: the file is written beside the old one and takes its place only
// once it is complete, so a failed save never loses the game saved before.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "game/guards.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

std::string SaveFileName = "partie.vir";

namespace {

[[noreturn]] void ThrowSystemError(int error) {
  throw std::system_error(error, std::generic_category());
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// An existing file keeps its permissions; a new one gets the usual ones.
mode_t ModeFor(const std::string& name) {
  struct stat existing {};
  if (stat(name.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void WriteAll(int fd, const unsigned char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno);
    }
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Writes the bytes to a new file in the target's folder and renames it over
// the target. On any failure the new file is removed and the target is as it was.
void ReplaceFile(const std::string& name, const unsigned char* bytes, std::size_t length) {
  std::string temporary = FolderOf(name) + "/.virelle-save-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) ThrowSystemError(errno);
  int error = 0;
  try {
    if (fchmod(fd, ModeFor(name)) != 0) ThrowSystemError(errno);
    WriteAll(fd, bytes, length);
    if (fsync(fd) != 0) ThrowSystemError(errno);
  } catch (const std::system_error& e) {
    error = e.code().value();
  }
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    ThrowSystemError(error);
  }
  // The rename is durable once the folder is on disk too; a failure here
  // loses nothing, so it is not reported.
  const int folder = open(FolderOf(name).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace

void WriteGameFile(const std::string& name) {
  GameFileRecord record;
  FillGameRecord(record);
  std::array<unsigned char, GameFileSize> bytes{};
  EncodeGameFile(record, bytes);
  ReplaceFile(name, bytes.data(), bytes.size());
}

void SaveGame() {
  if (Busy) return;
  std::string name = SaveFileName;
  if (!View().ChooseFileToSave(name)) return;
  // The dialog proposes the name given last, whether or not the save succeeds.
  SaveFileName = name;
  std::string failure;
  {
    BusyScope busy;
    HourglassScope hourglass;
    try {
      WriteGameFile(name);
    } catch (const std::system_error& e) {
      failure = e.code().message();
    }
  }
  if (!failure.empty()) View().ShowErrorReport(failure);
}

}  // namespace virelle
