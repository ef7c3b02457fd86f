// The games that import and export read from a file of records: one game or
// several, as text (move lists, position lines, OBF problems, GGF and SGF
// records) or as a WTHOR database.
#pragma once

#include <cstddef>
#include <string>

#include "game/game_text.h"

namespace virelle::tool {

// The bytes of a file, or of standard input for "-", at most `limit` of them.
// Throws std::runtime_error "<command>: <file>: why".
std::string ReadSourceBytes(const std::string& source, const std::string& command, std::size_t limit);

// Game `number` of the file (from 1; 0 when the file must hold one game).
// Throws std::runtime_error "<command>: <file>: why" when the file cannot be
// read, holds no such game, or the game is refused.
TextGame ReadSourceGame(const std::string& source, int number, const std::string& command);

// Prints one line a game of the file: its number, the players when the file
// names them, the moves, and the result by the world's rule or "not over";
// a game that cannot be read says why. A WTHOR database (a name ending in
// .wtb) is listed as the wthor command lists it.
void ListSourceGames(const std::string& source, const std::string& command);

}  // namespace virelle::tool
