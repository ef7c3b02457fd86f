/*
 * Gives file tests a way to photograph a folder, so that two states can be compared with ==, and
 * to run a piece of a test without root's rights. AsOrdinaryUser forks when running as root, and
 * the child sends its text back through a pipe while its exit status tells the parent whether the
 * run counts.
 */
#include "file_test_support.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace virelle::testing {

namespace fs = std::filesystem;

namespace {

// Exit status of a child that could not give up root, distinct from 0 for success and 1 from
// WriteAll.
constexpr int CannotDropRoot = 77;

char KindOf(mode_t mode) {
  if (S_ISREG(mode)) return 'f';
  if (S_ISLNK(mode)) return 'l';
  if (S_ISDIR(mode)) return 'd';
  if (S_ISFIFO(mode)) return 'p';
  if (S_ISSOCK(mode)) return 's';
  if (S_ISCHR(mode)) return 'c';
  return 'b';
}

// Runs in the child only: write may accept part of the text, so the loop continues from where it
// stopped, and a failure ends the process with status 1.
void WriteAll(int fd, const std::string& text) {
  const char* at = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n <= 0) _exit(1);
    at += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

// mkdtemp replaces the six X in the string itself, hence the non-const data().
fs::path MakeTemporaryFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Rewrites an existing file in place, so it keeps its inode.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

FolderState StateOf(const fs::path& folder) {
  FolderState state;
  std::error_code error;
  for (auto i = fs::recursive_directory_iterator(folder, error); !error && i != fs::end(i);
       i.increment(error)) {
    const fs::path path = i->path();
    if (path.string().ends_with(".lock")) continue;
    struct stat info {};
    // lstat describes a link itself, not its target.
    if (lstat(path.c_str(), &info) != 0) continue;
    // The mask keeps the permission bits, including setuid, setgid and sticky; the type is already
    // in kind.
    FolderEntry entry{KindOf(info.st_mode), static_cast<mode_t>(info.st_mode & 07777), info.st_ino, {}, {}};
    if (entry.kind == 'l') entry.linkText = fs::read_symlink(path).string();
    // Opening a FIFO for reading could block the test.
    if (entry.kind == 'f') entry.bytes = ReadBytes(path);
    state.emplace(path.lexically_relative(folder).string(), entry);
  }
  return state;
}

std::string NamesOf(const FolderState& state) {
  std::string names;
  for (const auto& [name, entry] : state) names += name + " (" + entry.kind + ")\n";
  return names;
}

std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(channel[0]);
    // The user id goes last: once it is given up, the process may no longer change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(OrdinaryUserId) != 0 || setuid(OrdinaryUserId) != 0) {
      _exit(CannotDropRoot);
    }
    WriteAll(channel[1], body());
    // Skips the exit handlers and buffered output inherited from the parent. Test failures
    // recorded in the child are lost too, so body must report through its string.
    _exit(0);
  }
  // Without this the read loop would never see the end of the pipe.
  close(channel[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  int status = 0;
  // Waits only after reading everything; a child blocked on a full pipe would otherwise never
  // finish.
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == CannotDropRoot) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the ordinary user's run failed";
  return result;
}

void OpenToEveryone(const fs::path& folder) { chmod(folder.c_str(), 0777); }

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace virelle::testing
