// WTHOR database files, the federation's archive of tournament games: a
// `.wtb` of games, and beside it a `.jou` of players' names and a `.trn` of
// tournaments' names. Every number is little-endian; nothing is read outside
// the bytes given, and a damaged or truncated file is refused with the offset
// at fault.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/game_text.h"

namespace virelle {

constexpr std::size_t WthorHeaderSize = 16;
constexpr std::size_t WthorGameSize = 68;
constexpr std::size_t WthorPlayerNameSize = 20;
constexpr std::size_t WthorTournamentNameSize = 26;

struct WthorHeader {
  int created[4] = {};           // century, year in the century, month, day
  std::uint32_t games = 0;       // N1: the games of a .wtb
  std::uint16_t names = 0;       // N2: the names of a .jou or a .trn
  std::uint16_t year = 0;        // of the games
  std::uint8_t boardSize = 0;    // 0 or 8: 8x8
  std::uint8_t gameType = 0;     // 0: games, 1: solitaires
  std::uint8_t depth = 0;        // of the theoretical scores
};

struct WthorGame {
  std::uint16_t tournament = 0, black = 0, white = 0;  // numbers into the .trn and the .jou, from 0
  std::uint8_t blackDiscs = 0;   // at the end, the empty squares to the winner
  std::uint8_t theoretical = 0;  // Black's discs with perfect play from the header's depth
  std::array<std::uint8_t, 60> moves{};  // 10 x row + column, from 1; 0 after the last
};

// The header and the games of a .wtb: false, with `error` naming the offset,
// when the bytes are not a database of 8x8 games of exactly that many games.
bool ReadWthorGames(std::span<const unsigned char> bytes, WthorHeader& header, std::vector<WthorGame>& games,
                    std::string& error);

// The names of a .jou (entrySize 20) or a .trn (26), ISO-8859-1 turned into
// UTF-8 and cut at their first zero byte; false with the offset at fault.
bool ReadWthorNames(std::span<const unsigned char> bytes, std::size_t entrySize, std::vector<std::string>& names,
                    std::string& error);

// The game replayed from the standard start, with the passes that the file
// leaves out; false with `error` naming the move at fault (`offset`: where
// the game lies in the file).
bool TextGameOfWthor(const WthorGame& game, std::size_t offset, TextGame& text, std::string& error);

// Where game `index` (from 0) lies in a .wtb.
constexpr std::size_t WthorGameOffset(std::size_t index) { return WthorHeaderSize + index * WthorGameSize; }

}  // namespace virelle
