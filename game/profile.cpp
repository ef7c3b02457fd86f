#include "game/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/file_access.h"

namespace virelle {

namespace {

constexpr const char* FileName = "virelle.ini";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A profile is a few lines; a file far larger is not one to rewrite.
constexpr off_t LargestProfile = 1 << 20;
// How long a run waits for another one writing the profile, in 10 ms steps.
constexpr int LockAttempts = 500;

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// One line of the file: a section heading, a key, or something else
// (blank lines, comments), which is kept as it is.
struct ProfileLine {
  enum Kind { Other, Heading, Entry } kind = Other;
  std::string_view name;   // the section or the key
  std::string_view value;  // of an entry
};

ProfileLine ParseLine(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.size() >= 2 && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close != std::string_view::npos) return {ProfileLine::Heading, Trim(text.substr(1, close - 1)), {}};
  }
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  return {ProfileLine::Entry, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::vector<std::string_view> SplitLines(std::string_view contents) {
  std::vector<std::string_view> lines;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    lines.push_back(contents.substr(0, end));
    if (end == std::string_view::npos) break;
    contents.remove_prefix(end + 1);
  }
  return lines;
}

// Where the first section of that name lies: its heading and the line after
// its last line (the next heading, or the end). heading == size() when absent.
struct SectionSpan {
  std::size_t heading;
  std::size_t end;
};

SectionSpan FindSection(const std::vector<std::string_view>& lines, std::string_view section) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const ProfileLine line = ParseLine(lines[i]);
    if (line.kind == ProfileLine::Heading && SameName(line.name, section)) break;
    ++i;
  }
  if (i == lines.size()) return {i, i};
  std::size_t end = i + 1;
  while (end < lines.size() && ParseLine(lines[end]).kind != ProfileLine::Heading) ++end;
  return {i, end};
}

// The line of the key within the section, or span.end when it has none.
std::size_t FindKey(const std::vector<std::string_view>& lines, SectionSpan span, std::string_view key) {
  for (std::size_t i = span.heading + 1; i < span.end; ++i) {
    const ProfileLine line = ParseLine(lines[i]);
    if (line.kind == ProfileLine::Entry && SameName(line.name, key)) return i;
  }
  return span.end;
}

// The text after a byte-order mark, which belongs to no line.
std::string_view WithoutMark(std::string_view contents) {
  if (contents.starts_with(ByteOrderMark)) contents.remove_prefix(ByteOrderMark.size());
  return contents;
}

// Whether the file ends its lines with CR LF (as its first line ends).
bool EndsLinesWithCr(std::string_view contents) {
  const std::size_t end = contents.find('\n');
  return end != std::string_view::npos && end > 0 && contents[end - 1] == '\r';
}

enum class ProfileState { Missing, Read, Unusable };

// The whole profile, or why it cannot be had. Anything short of a complete
// read of a regular file is Unusable: the settings are then their defaults,
// and the file is never rewritten from a part of it.
ProfileState ReadProfile(const std::string& path, std::string& contents) {
  int fd = -1;
  int error = 0;
  switch (OpenRegularFile(path, fd, error)) {
    case OpenOutcome::NotRegular:
      return ProfileState::Unusable;
    case OpenOutcome::Failed:
      return error == ENOENT ? ProfileState::Missing : ProfileState::Unusable;
    case OpenOutcome::Opened:
      break;
  }
  struct stat info {};
  bool whole = fstat(fd, &info) == 0 && info.st_size <= LargestProfile;
  if (whole) {
    // One byte more than its size: a file that is longer than it said is not
    // read whole either.
    contents.resize(static_cast<std::size_t>(info.st_size) + 1);
    const ssize_t n = ReadUpTo(fd, contents.data(), contents.size());
    whole = n == info.st_size;
    contents.resize(whole ? static_cast<std::size_t>(n) : 0);
  }
  close(fd);
  return whole ? ProfileState::Read : ProfileState::Unusable;
}

// An advisory lock on the lock file beside the profile, held while the
// profile is read, changed and written, so that two runs of the game writing
// at once never lose each other's keys. A lock file that cannot be opened
// (a folder the user may not write) is no reason to lose the settings: the
// profile is then used without it.
class ProfileLock {
 public:
  ProfileLock(const std::string& path, bool forWriting) {
    const std::string name = path + ".lock";
    fd_ = forWriting ? open(name.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)
                     : open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    const int kind = (forWriting ? LOCK_EX : LOCK_SH) | LOCK_NB;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
      if (flock(fd_, kind) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      const timespec step{0, 10'000'000};
      nanosleep(&step, nullptr);
    }
    timedOut_ = true;
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock() {
    if (fd_ >= 0) close(fd_);  // which releases the lock
  }

  // False when another run held it for too long.
  bool Acquired() const { return !timedOut_; }

 private:
  int fd_ = -1;
  bool timedOut_ = false;
};

}  // namespace

std::string ProfilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] != '\0') return std::string(config) + "/" + FileName;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : ".") + "/.config/" + FileName;
}

std::int32_t ProfileIntOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');  // wraps like the system's
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

bool FindProfileValue(std::string_view contents, std::string_view section, std::string_view key,
                      std::string& value) {
  const std::vector<std::string_view> lines = SplitLines(WithoutMark(contents));
  const SectionSpan span = FindSection(lines, section);
  if (span.heading == lines.size()) return false;
  const std::size_t at = FindKey(lines, span, key);
  if (at == span.end) return false;
  value = std::string(ParseLine(lines[at]).value);
  return true;
}

std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view text) {
  const std::string_view mark = contents.substr(0, contents.size() - WithoutMark(contents).size());
  contents.remove_prefix(mark.size());
  // Lines written here end as the file's own do; a CR kept in the line ends it
  // with CR LF.
  const std::string_view cr = EndsLinesWithCr(contents) ? "\r" : "";
  std::vector<std::string_view> lines = SplitLines(contents);
  std::string lastLine;
  if (!cr.empty() && !contents.empty() && contents.back() != '\n') {
    lastLine = std::string(lines.back()) + "\r";
    lines.back() = lastLine;
  }
  std::string entry(key);
  entry += '=';
  entry += text;
  entry += cr;
  std::string heading(1, '[');
  heading += section;
  heading += ']';
  heading += cr;
  const SectionSpan span = FindSection(lines, section);
  if (span.heading == lines.size()) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back(cr);
    lines.push_back(heading);
    lines.push_back(entry);
  } else {
    const std::size_t at = FindKey(lines, span, key);
    if (at != span.end) {
      lines[at] = entry;
    } else {
      // A new key goes after the section's last entry, before its blank lines.
      std::size_t after = span.end;
      while (after > span.heading + 1 && Trim(lines[after - 1]).empty()) --after;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), entry);
    }
  }
  std::string result(mark);
  for (std::string_view line : lines) {
    result += line;
    result += '\n';
  }
  return result;
}

bool GetProfileText(std::string_view section, std::string_view key, std::string& value) {
  const std::string path = ProfilePath();
  const ProfileLock lock(path, false);
  std::string contents;
  return ReadProfile(path, contents) == ProfileState::Read && FindProfileValue(contents, section, key, value);
}

std::int32_t GetProfileInt(std::string_view section, std::string_view key, std::int32_t fallback) {
  std::string value;
  if (!GetProfileText(section, key, value)) return fallback;
  return ProfileIntOf(value);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view text) {
  const std::string path = ProfilePath();
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  const ProfileLock lock(path, true);
  if (!lock.Acquired()) return false;
  std::string contents;
  if (ReadProfile(path, contents) == ProfileState::Unusable) return false;
  const std::string changed = WithProfileValue(contents, section, key, text);
  try {
    StoreFile(path, changed.data(), changed.size());
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace virelle
