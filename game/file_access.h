// How the game reads and writes its files (saved games, the profile): a name
// is followed to the file it leads to, special files are never opened in a way
// that can block, and a write keeps what the user has (links, permissions,
// owner) and never leaves a half-written file in place of a good one.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>

namespace virelle {

// The error given for a name that stands for a FIFO, a device or a socket
// where a regular file is needed.
constexpr int NotARegularFile = EOPNOTSUPP;

// Throws std::system_error for the system's error number.
[[noreturn]] void ThrowSystemError(int error);

enum class OpenOutcome { Opened, NotRegular, Failed };

// Opens a regular file for reading. A FIFO, device or socket is not opened
// (NotRegular); a directory fails with EISDIR; other failures give the
// system's error. fd is set when Opened, error when Failed.
OpenOutcome OpenRegularFile(const std::string& name, int& fd, int& error);

// Reads up to size bytes, until the end of the file; the count read, or -1
// with errno set.
ssize_t ReadUpTo(int fd, void* buffer, std::size_t size);

// The read that files go through: the system's, or a test's stand-in.
extern ssize_t (*ReadFromFile)(int fd, void* buffer, std::size_t size);

// The write and the sync of a file's content that StoreFile goes through:
// the system's, or a test's stand-ins (a write may write less than asked).
extern ssize_t (*WriteToFile)(int fd, const void* bytes, std::size_t length, off_t offset);
extern int (*SyncFile)(int fd);

// The name with every symbolic link at its end followed: the file it leads
// to, which need not exist. Throws std::system_error (ELOOP, ...).
std::string FinalTarget(const std::string& name);

// Makes the bytes the whole content of the file the name leads to:
// - a new file gets the usual permissions (0666 less the umask);
// - an existing regular file keeps its permissions and, where the system
//   allows, its owner; it is replaced by a complete new file, or written in
//   place when it has other hard links or its owner cannot be kept, once the
//   same bytes were written whole to a new file beside it;
// - a directory is refused with EISDIR, any other special file with
//   NotARegularFile, a file that may not be opened for writing as the system
//   refuses it (EACCES, ...).
// Throws std::system_error; on failure the file is as it was, and no new file
// is left beside it. The termination signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) wait on the calling thread from the moment a new file exists
// until the target is whole; any other thread must have them blocked. So
// does a WritesHeld on another thread.
void StoreFile(const std::string& name, const void* bytes, std::size_t length);

// While one lives, no file is being written by StoreFile: it waits for a
// write under way to end, and a write that starts meanwhile waits for it. A
// program that must end at once ends under one, between two writes.
class WritesHeld {
 public:
  WritesHeld();
  WritesHeld(const WritesHeld&) = delete;
  WritesHeld& operator=(const WritesHeld&) = delete;
  ~WritesHeld();
};

// When the last write of StoreFile ended (the clock's start when none did).
std::chrono::steady_clock::time_point LastWriteEnd();

}  // namespace virelle
