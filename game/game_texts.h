// Files of several games, as other programs keep them: records one after
// another (GGF or SGF, each perhaps after GGS's game count), or one game a
// line (move lists, position lines, OBF problems; "%" begins a comment).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace virelle {

struct GameTextEntry {
  std::string text;  // one game, for ReadGameText
  int line = 1;      // the line of the file where it begins
};

// The games of a file, in order; always at least one. A text of several
// lines that reads as one game (a move list run over lines) is one game;
// otherwise each line is one. Not a record is a game of its own, which its
// reading refuses.
std::vector<GameTextEntry> GameTextsOf(std::string_view text);

}  // namespace virelle
