#include "game/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace virelle {

namespace {

constexpr const char* FileName = "virelle.ini";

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

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  contents = text.str();
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& contents) {
  std::error_code ignored;
  const std::filesystem::path target(path);
  std::filesystem::create_directories(target.parent_path(), ignored);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  fchmod(fd, 0644);
  bool ok = true;
  const char* at = contents.data();
  std::size_t left = contents.size();
  while (ok && left > 0) {
    const ssize_t n = write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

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
  const std::vector<std::string_view> lines = SplitLines(contents);
  const SectionSpan span = FindSection(lines, section);
  if (span.heading == lines.size()) return false;
  const std::size_t at = FindKey(lines, span, key);
  if (at == span.end) return false;
  value = std::string(ParseLine(lines[at]).value);
  return true;
}

std::string WithProfileValue(std::string_view contents, std::string_view section,
                             std::string_view key, std::string_view text) {
  std::vector<std::string_view> lines = SplitLines(contents);
  std::string entry(key);
  entry += '=';
  entry += text;
  std::string heading(1, '[');
  heading += section;
  heading += ']';
  const SectionSpan span = FindSection(lines, section);
  if (span.heading == lines.size()) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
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
  std::string result;
  for (std::string_view line : lines) {
    result += line;
    result += '\n';
  }
  return result;
}

std::int32_t GetProfileInt(std::string_view section, std::string_view key, std::int32_t fallback) {
  std::string contents;
  std::string value;
  if (!ReadWholeFile(ProfilePath(), contents)) return fallback;
  if (!FindProfileValue(contents, section, key, value)) return fallback;
  return ProfileIntOf(value);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view text) {
  const std::string path = ProfilePath();
  std::string contents;
  ReadWholeFile(path, contents);
  return WriteWholeFile(path, WithProfileValue(contents, section, key, text));
}

}  // namespace virelle
