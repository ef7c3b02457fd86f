// A WTHOR database as the tool reads it: the .wtb, and the names of players
// and tournaments from the .jou and .trn beside it when they are there.
#pragma once

#include <string>
#include <vector>

#include "game/game_text.h"
#include "game/wthor.h"

namespace virelle::tool {

struct WthorDatabase {
  WthorHeader header;
  std::vector<WthorGame> games;
  std::vector<std::string> players, tournaments;  // empty without their files
};

// Whether the file's name ends in ".wtb", in any case.
bool IsWthorName(const std::string& file);

// Throws std::runtime_error "<command>: <file>: why" for a file that cannot be
// read or is damaged (with the offset at fault), the names' files included.
WthorDatabase LoadWthorDatabase(const std::string& file, const std::string& command);

// "game 1: Black name - White name, Tournament 1998, 36-28".
std::string WthorListLine(const WthorDatabase& database, std::size_t index);

// Game `number` (from 1) replayed, with its players' names.
TextGame WthorTextGame(const WthorDatabase& database, int number, const std::string& file, const std::string& command);

}  // namespace virelle::tool
