// The position, the rules of play and the record of moves.
//
// Everything here is program-wide: one game at a time, owned by the window
// thread (the game flow) and by the literal form of the search, which the
// tests and the bench run on it. The computer's search in play runs on a copy
// (selection.h). The operations check none of their preconditions; the
// callers (game flow, literal search, the save file's replay) are
// responsible for them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/squares.h"
#include "engine/types.h"

namespace virelle {

constexpr int BoardCells = 100;
constexpr int RecordsInSaveFile = 100;
// Room above the 100 saved records for the deepest line a search plays
// (34 plies), so that a search near the end of a long record stays in bounds.
constexpr int HistoryCapacity = RecordsInSaveFile + 40;
constexpr int MoveListCapacity = 100;

// right, down-right, down, down-left, left, up-left, up, up-right.
// The order is part of the save file: flip counts are stored in it.
constexpr std::array<std::int32_t, 8> DirectionOffsets = {1, 11, 10, 9, -1, -11, -10, -9};

struct MoveRecord {
  std::int16_t square;                    // 0 for a pass
  std::array<std::int16_t, 8> FlipCounts;  // per entry of DirectionOffsets
  bool operator==(const MoveRecord&) const = default;
};
static_assert(sizeof(MoveRecord) == 18);

extern std::array<std::int32_t, BoardCells> Board;
extern std::array<std::int32_t, 3> DiscCount;  // indexed by colour; entry 0 unused
// Records 1..HistoryCapacity; entry 0 is never used (there is no record 0).
extern std::array<MoveRecord, HistoryCapacity + 1> History;
extern std::int32_t MoveCount;
extern std::array<Square, 64> SquareOrder;  // position k of the order is entry k - 1
extern std::array<Square, MoveListCapacity + 1> MoveList;  // entries 1..MoveListCount
extern std::int32_t MoveListCount;

// The fixed preference order of the squares: corners first, the squares
// diagonally next to the corners last.
extern const std::array<Square, 64> StandardSquareOrder;

void ResetBoard();
void InitTables();
bool IsLegalMove(Square square, std::int32_t colour);
void PlayMove(Square square, std::int32_t colour);
void RecordPass();
void TakeBackMove(std::int32_t colour);
void TakeBackRecord(std::int32_t colour);
std::int32_t CollectMoves();

inline bool IsBoardFull() { return DiscCount[Black] + DiscCount[White] == 64; }

}  // namespace virelle
