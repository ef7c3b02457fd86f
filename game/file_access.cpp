#include "game/file_access.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>

namespace virelle {

ssize_t (*ReadFromFile)(int fd, void* buffer, std::size_t size) = &::read;
ssize_t (*WriteToFile)(int fd, const void* bytes, std::size_t length, off_t offset) = &::pwrite;
int (*SyncFile)(int fd) = &::fsync;

namespace {

constexpr int MostLinksFollowed = 40;  // as the system follows at most
constexpr int NewFileAttempts = 100;

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

std::string BaseOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

void RefuseIfNotRegular(mode_t mode) {
  if (S_ISDIR(mode)) ThrowSystemError(EISDIR);
  if (!S_ISREG(mode)) ThrowSystemError(NotARegularFile);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting what closing says (a write may fail only here).
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) ThrowSystemError(errno);
  }

 private:
  int fd_;
};

// Held from the moment a new file exists beside its target until the target
// is whole; an end of the program at once (WritesHeld) waits for it.
std::mutex writing;
std::atomic<std::int64_t> lastWriteEnd{0};

std::int64_t SteadyNow() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// The termination signals wait, pending, while a new file exists beside the
// target or the target is being written: the program then ends only once the
// target is whole. The game blocks them in every thread from its start and
// reads them on a thread of its own, which ends the program at once only
// between two writes; the command-line tool keeps their default action on
// its main thread, whose saves this guards (its other threads are born with
// them blocked).
class TerminationHeld {
 public:
  TerminationHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
    writing.lock();
  }
  TerminationHeld(const TerminationHeld&) = delete;
  TerminationHeld& operator=(const TerminationHeld&) = delete;
  ~TerminationHeld() {
    lastWriteEnd.store(SteadyNow());
    writing.unlock();
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }

 private:
  sigset_t before_;
};

// Six letters that no other writer of the same folder is likely to pick.
std::string UniqueSuffix(int attempt) {
  static std::uint64_t counter = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t seed = static_cast<std::uint64_t>(now.tv_nsec) ^
                       (static_cast<std::uint64_t>(getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15u) ^
                       static_cast<std::uint64_t>(attempt);
  std::string suffix(6, 'a');
  for (char& c : suffix) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    c = "abcdefghijklmnopqrstuvwxyz0123456789"[(seed >> 33) % 36];
  }
  return suffix;
}

// The start of a new file's hidden name beside the target: "." and the
// target's name, then "-" before the six letters. A target's name may be as
// long as the folder allows: it is then cut, at the start of a character, so
// that the whole name fits.
std::string HiddenNameStart(const std::string& target) {
  const std::string folder = FolderOf(target);
  std::string base = BaseOf(target);
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  const std::size_t room = static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX) - 8;
  if (base.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  return folder + "/." + base + "-";
}

// A new file beside the target, hidden, created with the usual permissions
// (0666 less the umask, applied by the system); removed when it goes out of
// scope unless it was put in the target's place.
class NewFile {
 public:
  explicit NewFile(const std::string& target) {
    const std::string start = HiddenNameStart(target);
    for (int attempt = 0; attempt < NewFileAttempts; ++attempt) {
      path_ = start + UniqueSuffix(attempt);
      const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd >= 0) {
        file_.emplace(fd);
        return;
      }
      if (errno != EEXIST) break;
    }
    const int error = errno;
    path_.clear();
    ThrowSystemError(error);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Remove(); }

  int fd() const { return file_->get(); }
  void Close() { file_->Close(); }
  void Remove() {
    if (!path_.empty()) unlink(path_.c_str());
    path_.clear();
  }
  void PutInPlaceOf(const std::string& target) {
    if (rename(path_.c_str(), target.c_str()) != 0) ThrowSystemError(errno);
    path_.clear();
  }

 private:
  std::string path_;
  std::optional<FileDescriptor> file_;
};

void WriteAllAt(int fd, const void* bytes, std::size_t length, off_t offset) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (length > 0) {
    const ssize_t n = WriteToFile(fd, at, length, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(errno);
    }
    at += n;
    offset += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Writes the bytes whole and makes sure they reached the disk.
void WriteNewContent(NewFile& file, const void* bytes, std::size_t length) {
  WriteAllAt(file.fd(), bytes, length, 0);
  if (SyncFile(file.fd()) != 0) ThrowSystemError(errno);
  file.Close();
}

// A rename is durable once the folder is on disk too; a failure here loses
// nothing, so it is not reported.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

void CreateFile(const std::string& target, const void* bytes, std::size_t length) {
  TerminationHeld held;
  NewFile fresh(target);
  WriteNewContent(fresh, bytes, length);
  fresh.PutInPlaceOf(target);
  SyncFolder(FolderOf(target));
}

void ReplaceFile(const std::string& target, const void* bytes, std::size_t length) {
  // Opening it for writing asks the system whether the user may write it, and
  // holds the file that the new content replaces or goes into.
  FileDescriptor file(open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) ThrowSystemError(errno);
  struct stat existing {};
  if (fstat(file.get(), &existing) != 0) ThrowSystemError(errno);
  RefuseIfNotRegular(existing.st_mode);

  TerminationHeld held;
  NewFile fresh(target);
  const bool ownerKept = fchown(fresh.fd(), existing.st_uid, existing.st_gid) == 0;
  if (fchmod(fresh.fd(), existing.st_mode & 07777) != 0) ThrowSystemError(errno);
  WriteNewContent(fresh, bytes, length);
  if (existing.st_nlink == 1 && ownerKept) {
    fresh.PutInPlaceOf(target);
    SyncFolder(FolderOf(target));
    return;
  }
  // Replacing it would split its names or give it away: the bytes go into it,
  // now that they are known to fit.
  fresh.Remove();
  WriteAllAt(file.get(), bytes, length, 0);
  if (ftruncate(file.get(), static_cast<off_t>(length)) != 0) ThrowSystemError(errno);
  if (SyncFile(file.get()) != 0) ThrowSystemError(errno);
  file.Close();
}

}  // namespace

void ThrowSystemError(int error) { throw std::system_error(error, std::generic_category()); }

WritesHeld::WritesHeld() { writing.lock(); }

WritesHeld::~WritesHeld() { writing.unlock(); }

std::chrono::steady_clock::time_point LastWriteEnd() {
  return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(lastWriteEnd.load()));
}

OpenOutcome OpenRegularFile(const std::string& name, int& fd, int& error) {
  struct stat info {};
  // Looked at before it is opened: opening a FIFO or a device may block, or
  // do something to the device.
  if (stat(name.c_str(), &info) != 0) {
    error = errno;
    return OpenOutcome::Failed;
  }
  if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
    return OpenOutcome::Failed;
  }
  if (!S_ISREG(info.st_mode)) return OpenOutcome::NotRegular;
  // It may have changed since: never wait for a writer.
  const int opened = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (opened < 0) {
    error = errno;
    return OpenOutcome::Failed;
  }
  const bool known = fstat(opened, &info) == 0;
  if (!known || !S_ISREG(info.st_mode)) {
    error = !known ? errno : EISDIR;
    close(opened);
    return known && !S_ISDIR(info.st_mode) ? OpenOutcome::NotRegular : OpenOutcome::Failed;
  }
  fd = opened;
  return OpenOutcome::Opened;
}

ssize_t ReadUpTo(int fd, void* buffer, std::size_t size) {
  auto* at = static_cast<unsigned char*>(buffer);
  std::size_t total = 0;
  while (total < size) {
    const ssize_t n = ReadFromFile(fd, at + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(total);
}

std::string FinalTarget(const std::string& name) {
  std::string path = name;
  for (int links = 0; links <= MostLinksFollowed; ++links) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::array<char, 4096> text{};
    const ssize_t n = readlink(path.c_str(), text.data(), text.size());
    if (n < 0) ThrowSystemError(errno);
    if (static_cast<std::size_t>(n) == text.size()) ThrowSystemError(ENAMETOOLONG);
    const std::string to(text.data(), static_cast<std::size_t>(n));
    if (to.empty()) ThrowSystemError(ENOENT);
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
  ThrowSystemError(ELOOP);
}

void StoreFile(const std::string& name, const void* bytes, std::size_t length) {
  const std::string target = FinalTarget(name);
  struct stat existing {};
  if (lstat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) ThrowSystemError(errno);
    CreateFile(target, bytes, length);
    return;
  }
  // Refused before anything is opened: a FIFO or a device is never touched.
  RefuseIfNotRegular(existing.st_mode);
  ReplaceFile(target, bytes, length);
}

}  // namespace virelle
