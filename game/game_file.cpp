// The layouts of the saved game file, and what makes a record a game.
#include <cstring>

#include "engine/board.h"
#include "engine/position.h"
#include "engine/sides.h"
#include "game/save_file.h"
#include "game/state.h"

namespace virelle {

namespace {

// Three 16-bit fields fill bytes 0 to 5. The records follow, 18 bytes each (a square and eight
// flip counts), so bytes 6 to 1805 have room for 100 of them before the start side.
constexpr std::size_t MovesOffset = 6;
constexpr std::size_t StartSideOffset = 1806;
constexpr std::size_t StartBoardOffset = 1808;

std::int16_t ReadInt16(const unsigned char* at) {
  // Put together low byte first, whatever the host's byte order: bytes FE FF give 65534, which
  // becomes -2.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8)));
}

void WriteInt16(unsigned char* at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<unsigned char>(bits & 0xFF);
  at[1] = static_cast<unsigned char>(bits >> 8);
}

// Cells run ten to a row, row i / 10 and column i % 10; the ring is the outermost rows and
// columns.
bool IsRingCell(int i) { return i < 10 || i >= 90 || i % 10 == 0 || i % 10 == 9; }

void StandardStartBoard(std::array<std::int8_t, BoardCells>& cells) {
  for (int i = 0; i < BoardCells; ++i) cells[i] = IsRingCell(i) ? -1 : 0;
  cells[44] = White;
  cells[55] = White;
  cells[45] = Black;
  cells[54] = Black;
}

bool IsPlayableSquare(Square square) {
  // The range alone is not enough: 19 and 20 lie within it but are ring cells.
  return square >= 11 && square <= 88 && !IsRingCell(square);
}

bool IsSoundHeader(const GameFileRecord& record) {
  // The level is stored times 256 with the mode added: level 4 and mode m give 1024 + m, and the
  // remainder gives m back.
  const std::int32_t mode = record.LevelAndMode % 256;
  if (mode != AgainstComputer && mode != TwoPlayers) return false;
  const std::int32_t human = record.HumanColour;
  if (human != Black && human != White && human != 3) return false;
  // The other side is 3 minus a colour, so 3 leaves the computer no colour and fits only a game
  // between two players.
  if (human == 3 && mode == AgainstComputer) return false;
  if (record.MoveCount < 0 || record.MoveCount > RecordsInSaveFile) return false;
  return record.StartSide == Black || record.StartSide == White;
}

bool IsSoundStartBoard(const GameFileRecord& record) {
  for (int i = 0; i < BoardCells; ++i) {
    const std::int32_t cell = record.StartBoard[i];
    if (IsRingCell(i) ? cell != Border : (cell < Empty || cell > White)) return false;
  }
  return true;
}

// Replays the records on a position value from the record's start.
bool IsReplayable(const GameFileRecord& record) {
  std::array<std::int32_t, BoardCells> start{};
  for (int i = 0; i < BoardCells; ++i) start[i] = record.StartBoard[i];
  PositionValue at = PositionValue::OfBoard(start, record.StartSide);
  for (int k = 0; k < record.MoveCount; ++k) {
    const Square square = record.Moves[k].square;
    // The square comes straight from the record and may be any 16-bit number, so it is checked as
    // a playable cell before IsLegal sees it.
    if (square != Pass && !(IsPlayableSquare(square) && at.IsLegal(square))) return false;
    at.Play(square);
  }
  return true;
}

// The game's start: the board taken back record by record from the flip
// counts of History, as TakeBackRecord would, on a copy. Returns the side to
// move at the start.
std::int32_t TakeBackToStart(std::array<std::int32_t, BoardCells>& board) {
  std::int32_t side = SideToMove;
  for (std::int32_t k = MoveCount; k > 0; --k) {
    // SideToMove is the side after the last record, so switching first makes `side` the one that
    // made record k. A pass switches it too.
    side = 3 - side;
    const MoveRecord& record = History[k];
    if (record.square == Pass) continue;
    board[record.square] = Empty;
    // The flipped discs were the opponent's, so they go back to 3 - side. A count of 2 restores
    // the cells one and two steps from the square.
    for (int d = 0; d < 8; ++d)
      for (int n = 1; n <= record.FlipCounts[d]; ++n) board[record.square + n * DirectionOffsets[d]] = 3 - side;
  }
  return side;
}

}  // namespace

std::int32_t GameFileFormatOfLength(std::size_t length) {
  // The quotient is 1 from the layout's size up to just under twice it, so extra bytes at the end
  // are accepted.
  if (length / GameFileSize == 1) return 2;
  if (length / OldGameFileSize == 1) return 1;
  return 0;
}

// Only unpacks the bytes: whether the values make a game is for IsSoundGameRecord to say. A length
// that fits no layout leaves the record untouched.
bool DecodeGameFile(const unsigned char* bytes, std::size_t length, GameFileRecord& record) {
  const std::int32_t format = GameFileFormatOfLength(length);
  if (format == 0) return false;
  record.HumanColour = ReadInt16(bytes);
  record.LevelAndMode = ReadInt16(bytes + 2);
  record.MoveCount = ReadInt16(bytes + 4);
  for (int k = 0; k < RecordsInSaveFile; ++k) {
    const unsigned char* at = bytes + MovesOffset + 18 * k;
    record.Moves[k].square = ReadInt16(at);
    for (int d = 0; d < 8; ++d) record.Moves[k].FlipCounts[d] = ReadInt16(at + 2 + 2 * d);
  }
  if (format == 1) {
    // The older layout holds no start position, so the game is taken to begin from the standard
    // board with Black to move.
    record.StartSide = Black;
    StandardStartBoard(record.StartBoard);
  } else {
    record.StartSide = ReadInt16(bytes + StartSideOffset);
    std::memcpy(record.StartBoard.data(), bytes + StartBoardOffset, BoardCells);
  }
  return true;
}

void EncodeGameFile(const GameFileRecord& record, std::array<unsigned char, GameFileSize>& bytes) {
  WriteInt16(bytes.data(), record.HumanColour);
  WriteInt16(bytes.data() + 2, record.LevelAndMode);
  WriteInt16(bytes.data() + 4, record.MoveCount);
  for (int k = 0; k < RecordsInSaveFile; ++k) {
    unsigned char* at = bytes.data() + MovesOffset + 18 * k;
    WriteInt16(at, record.Moves[k].square);
    for (int d = 0; d < 8; ++d) WriteInt16(at + 2 + 2 * d, record.Moves[k].FlipCounts[d]);
  }
  WriteInt16(bytes.data() + StartSideOffset, record.StartSide);
  std::memcpy(bytes.data() + StartBoardOffset, record.StartBoard.data(), BoardCells);
}

bool IsSoundGameRecord(const GameFileRecord& record) {
  // The order matters: the replay relies on a move count, start side and board already found
  // valid.
  return IsSoundHeader(record) && IsSoundStartBoard(record) && IsReplayable(record);
}

void FillGameRecord(GameFileRecord& record) {
  record.HumanColour = static_cast<std::int16_t>(HumanColour);
  record.LevelAndMode = static_cast<std::int16_t>(Level * 256 + GameMode);
  record.MoveCount = static_cast<std::int16_t>(MoveCount);
  // History counts its records from 1, Moves from 0. Every slot is copied, those past MoveCount
  // included.
  for (int k = 0; k < RecordsInSaveFile; ++k) record.Moves[k] = History[k + 1];
  // Taking the records back rewrites the cells, so it works on a copy and the game in play keeps
  // its Board.
  std::array<std::int32_t, BoardCells> start = Board;
  record.StartSide = static_cast<std::int16_t>(TakeBackToStart(start));
  for (int i = 0; i < BoardCells; ++i) record.StartBoard[i] = static_cast<std::int8_t>(start[i]);
}

}  // namespace virelle
