// WTHOR files written byte by byte, as the federation's description lays
// them out: a 16-byte header, then 68-byte games (a .wtb) or fixed-size
// names (a .jou of 20 bytes a name, a .trn of 26).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/squares.h"

namespace virelle::testing {

struct WthorTestGame {
  std::uint16_t tournament, black, white;
  std::uint8_t blackDiscs, theoretical;
  std::string moves;  // "F5D6C3", passes left out as the file leaves them
};

inline void PutWord(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// The header: created 2027-01-02, then N1, N2, the year, 8x8, games, depth 20.
inline std::string WthorHeaderBytes(std::uint32_t games, std::uint16_t names, std::uint16_t year) {
  std::string bytes = {20, 27, 1, 2};
  PutWord(bytes, games, 4);
  PutWord(bytes, names, 2);
  PutWord(bytes, year, 2);
  bytes += {8, 0, 20, 0};
  return bytes;
}

inline std::string WthorDatabaseBytes(const std::vector<WthorTestGame>& games, std::uint16_t year) {
  std::string bytes = WthorHeaderBytes(static_cast<std::uint32_t>(games.size()), 0, year);
  for (const WthorTestGame& game : games) {
    PutWord(bytes, game.tournament, 2);
    PutWord(bytes, game.black, 2);
    PutWord(bytes, game.white, 2);
    bytes += static_cast<char>(game.blackDiscs);
    bytes += static_cast<char>(game.theoretical);
    std::size_t moves = 0;
    for (std::size_t at = 0; at + 1 < game.moves.size(); at += 2, ++moves) {
      bytes += static_cast<char>(SquareOfName(game.moves[at], game.moves[at + 1]));
    }
    bytes.append(60 - moves, '\0');
  }
  return bytes;
}

// Names in ISO-8859-1 ("M\xfcller"), each zero-padded to entrySize bytes.
inline std::string WthorNamesBytes(const std::vector<std::string>& names, std::size_t entrySize) {
  std::string bytes = WthorHeaderBytes(0, static_cast<std::uint16_t>(names.size()), 0);
  for (const std::string& name : names) bytes += name + std::string(entrySize - name.size(), '\0');
  return bytes;
}

}  // namespace virelle::testing
