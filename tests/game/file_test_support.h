// What the tests of files share: the state of a folder compared before and
// after, and running a piece of a test as an ordinary user (the tests may run
// as root, whom permissions do not stop).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace virelle::testing {

using Bytes = std::vector<unsigned char>;

// A new empty folder in the system's temporary folder, named from prefix;
// empty when none could be made.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

Bytes ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);

// One name in a folder as it stands: its kind, permissions, file, the text
// of a link and the bytes of a regular file (special files are never opened).
struct FolderEntry {
  char kind;  // f regular, l link, d folder, p FIFO, s socket, c or b device
  mode_t mode;
  ino_t inode;
  std::string linkText;
  Bytes bytes;
  bool operator==(const FolderEntry&) const = default;
};
using FolderState = std::map<std::string, FolderEntry>;

// Every name under the folder, by its path from there; names ending in
// ".lock" left out.
FolderState StateOf(const std::filesystem::path& folder);
// The names of the state, one a line, for failure messages.
std::string NamesOf(const FolderState& state);

// The user id that a test running as root becomes ("nobody").
constexpr uid_t OrdinaryUserId = 65534;

// Runs body as an ordinary user and returns what it returned: right here when
// the tests do not run as root, else in a child process that gives up root
// (the files it works on must then be reachable by OrdinaryUserId). Nothing
// when no ordinary user can be had: the caller skips.
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body);

// Makes the folder open to everyone, so that the ordinary user may work in it.
void OpenToEveryone(const std::filesystem::path& folder);

// The usual permissions of a new file: 0666 less the umask.
mode_t NewFileMode();

}  // namespace virelle::testing
