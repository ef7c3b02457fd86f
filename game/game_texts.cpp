// Cutting a file of records into its games, without reading them: the end
// of a record is its closing ")", found outside the values "[...]".
#include "game/game_texts.h"

#include <algorithm>

#include "game/game_text.h"

namespace virelle {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int LineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Past GGS's game count, when a record follows it.
std::size_t PastCount(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == at) return at;
  while (end < text.size() && IsBlank(text[end])) ++end;
  return end < text.size() && text[end] == '(' ? end : at;
}

// The end of the record that opens at `at`, or the end of the text.
std::size_t RecordEnd(std::string_view text, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') {
      for (++i; i < text.size() && text[i] != ']'; ++i)
        if (text[i] == '\\') ++i;
      if (i >= text.size()) break;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
  }
  return text.size();
}

std::vector<GameTextEntry> Records(std::string_view text, std::size_t at) {
  std::vector<GameTextEntry> games;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    const std::size_t record = PastCount(text, at);
    std::size_t end;
    if (text[record] == '(') {
      end = RecordEnd(text, record);
    } else {  // not a record: to the end of its line
      end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
    }
    games.push_back({std::string(text.substr(at, end - at)), LineAt(text, at)});
    at = end;
  }
  return games;
}

std::vector<GameTextEntry> Lines(std::string_view text) {
  std::vector<GameTextEntry> lines;
  int number = 0;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string_view line = text.substr(at, end - at);
    const std::size_t first = line.find_first_not_of(" \t\r\f\v");
    if (first != std::string_view::npos && line[first] != '%') lines.push_back({std::string(line), number});
    at = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<GameTextEntry> GameTextsOf(std::string_view text) {
  std::size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  const std::size_t first = at;
  // Records may follow comment lines.
  for (;;) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != '%') break;
    at = std::min(text.find('\n', at), text.size());
  }
  if (at < text.size() && text[PastCount(text, at)] == '(') return Records(text, at);
  std::vector<GameTextEntry> lines = Lines(text.substr(first));
  if (lines.empty()) return {{std::string(text.substr(first)), 1}};
  if (lines.size() == 1) return lines;
  // A move list run over several lines is one game.
  std::string whole;
  for (const GameTextEntry& line : lines) whole += line.text + "\n";
  TextGame game;
  std::string error;
  if (ReadGameText(whole, game, error)) return {{whole, lines.front().line}};
  return lines;
}

}  // namespace virelle
