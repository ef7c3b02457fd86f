// The saved game file: the current 1908-byte layout and the older 1806-byte
// layout, which is read only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/board.h"

namespace virelle {

constexpr std::size_t GameFileSize = 1908;     // the current layout
constexpr std::size_t OldGameFileSize = 1806;  // no start position: the standard one, Black to move

// One saved game, decoded. The older layout is decoded with the standard
// start position and Black to move.
struct GameFileRecord {
  std::int16_t HumanColour = 0;
  std::int16_t LevelAndMode = 0;  // Level * 256 + GameMode
  std::int16_t MoveCount = 0;
  std::array<MoveRecord, RecordsInSaveFile> Moves{};  // records 1..100
  std::int16_t StartSide = 0;
  std::array<std::int8_t, BoardCells> StartBoard{};
};

// The save dialog's file name: proposed by the next save, set by a load.
extern std::string SaveFileName;

// "&Sauver la partie..." and "&Charger une partie...": dialog, then the file.
void SaveGame();
void LoadGame();

// Loads the named file as the load command does once the file is chosen:
// checks the whole file first, then replays it. False when nothing was
// loaded (the user was told why and the game is unchanged).
bool LoadGameFile(const std::string& name);
// The same from the bytes of a file already read.
bool LoadGameBytes(const unsigned char* bytes, std::size_t length);

// Writes the current game in the current layout into the file that the name
// leads to, once the new content is complete (see StoreFile). Throws
// std::system_error when a file operation fails or the name stands for no
// regular file; the game in memory is unchanged either way.
void WriteGameFile(const std::string& name);
// 2 for the current layout, 1 for the older one, 0 when the file is not a
// game file (by length only; a FIFO, device or socket is never opened and
// counts as empty). Throws std::system_error when it cannot be read.
std::int32_t GameFileFormat(const std::string& name);
// Reads and decodes a file of either layout without touching the game.
// False when it is not a game file by its length; throws std::system_error
// when it cannot be read.
bool ReadGameFile(const std::string& name, GameFileRecord& record);

// The layout of a file of that many bytes (2, 1 or 0).
std::int32_t GameFileFormatOfLength(std::size_t length);
bool DecodeGameFile(const unsigned char* bytes, std::size_t length, GameFileRecord& record);
void EncodeGameFile(const GameFileRecord& record, std::array<unsigned char, GameFileSize>& bytes);
// Whether the record describes a game that can be replayed: fields in range,
// a sound start position and every recorded square a pass or a legal move.
bool IsSoundGameRecord(const GameFileRecord& record);
// The record of the current game as a save writes it.
void FillGameRecord(GameFileRecord& record);

}  // namespace virelle
