/*
 * Keeps one game in program-wide arrays: the board, the disc counts and a numbered record of
 * moves. PlayMove turns discs over and stores in the record how many fell along each direction;
 * TakeBackMove needs only those numbers to restore the position, so moves must be undone in
 * reverse order. CollectMoves tests the squares in SquareOrder, which InitTables fills.
 */
#include "engine/board.h"

#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {

std::array<std::int32_t, BoardCells> Board{};
std::array<std::int32_t, 3> DiscCount{};
std::array<MoveRecord, HistoryCapacity + 1> History{};
std::int32_t MoveCount = 0;
std::array<Square, 64> SquareOrder{};
std::array<Square, MoveListCapacity + 1> MoveList{};
std::int32_t MoveListCount = 0;

const std::array<Square, 64> StandardSquareOrder = {
    11, 18, 81, 88, 13, 16, 31, 38, 61, 68, 83, 86, 14, 15, 41, 48,
    51, 58, 84, 85, 33, 36, 63, 66, 34, 65, 43, 46, 53, 56, 64, 35,
    44, 45, 54, 55, 23, 24, 25, 26, 32, 37, 42, 47, 52, 57, 62, 67,
    73, 74, 75, 76, 12, 17, 21, 28, 71, 78, 82, 87, 22, 27, 72, 77};

// The border cells match neither colour, so a walk along a direction stops at the rim without a
// range check.
void ResetBoard() {
  Board.fill(Empty);
  for (int i = 0; i < 10; ++i) {
    Board[i] = Border;
    Board[90 + i] = Border;
    Board[10 * i] = Border;
    Board[10 * i + 9] = Border;
  }
  Board[44] = White;
  Board[55] = White;
  Board[45] = Black;
  Board[54] = Black;
  DiscCount[Black] = 2;
  DiscCount[White] = 2;
}

void InitTables() {
  SquareOrder = StandardSquareOrder;
  InitEvaluationTables();
  PrincipalVariation[0][0] = NoMove;
}

// From the starting position Black may play 34: offset 10 meets White on 44, then Black on 54.
bool IsLegalMove(Square square, std::int32_t colour) {
  if (Board[square] != Empty) return false;
  const std::int32_t opp = 3 - colour;
  for (std::int32_t d : DirectionOffsets) {
    Square s = square + d;
    if (Board[s] != opp) continue;
    do s += d; while (Board[s] == opp);
    if (Board[s] == colour) return true;
  }
  return false;
}

void PlayMove(Square square, std::int32_t colour) {
  const std::int32_t opp = 3 - colour;
  MoveCount += 1;
  DiscCount[colour] += 1;
  Board[square] = colour;
  MoveRecord& record = History[MoveCount];
  record.square = static_cast<std::int16_t>(square);
  std::int32_t total = 0;
  for (int k = 0; k < 8; ++k) {
    const std::int32_t d = DirectionOffsets[k];
    std::int32_t n = 0;
    Square s = square + d;
    if (Board[s] == opp) {
      do s += d; while (Board[s] == opp);
      if (Board[s] == colour) {
        // Walks back from the closing disc, so only a run known to be closed is turned over.
        for (s -= d; s != square; s -= d) {
          Board[s] = colour;
          ++n;
        }
      }
    }
    record.FlipCounts[k] = static_cast<std::int16_t>(n);
    total += n;
  }
  DiscCount[colour] += total;
  DiscCount[opp] -= total;
}

void RecordPass() {
  MoveCount += 1;
  // The flip counts of this entry keep their old values, so TakeBackRecord must look for Pass
  // before it undoes a move.
  History[MoveCount].square = Pass;
}

// The turned discs are the first n squares in each direction. The colour must be that of the side
// that made the last recorded move.
void TakeBackMove(std::int32_t colour) {
  const std::int32_t opp = 3 - colour;
  const MoveRecord& record = History[MoveCount];
  const Square square = record.square;
  Board[square] = Empty;
  DiscCount[colour] -= 1;
  std::int32_t total = 0;
  for (int k = 0; k < 8; ++k) {
    const std::int32_t n = record.FlipCounts[k];
    total += n;
    for (std::int32_t i = 1; i <= n; ++i) Board[square + i * DirectionOffsets[k]] = opp;
  }
  DiscCount[colour] -= total;
  DiscCount[opp] += total;
  MoveCount -= 1;
}

void TakeBackRecord(std::int32_t colour) {
  if (MoveCount <= 0) return;
  if (History[MoveCount].square == Pass) {
    MoveCount -= 1;
  } else {
    TakeBackMove(colour);
  }
}

std::int32_t CollectMoves() {
  MoveListCount = 0;
  for (Square s : SquareOrder) {
    // Incremented before use, so entry 0 stays unused.
    if (IsLegalMove(s, SideToMove)) MoveList[++MoveListCount] = s;
  }
  return MoveListCount;
}

SquareText SquareName(Square square) {
  if (square / 10 == 0) return {{'*', '*', '\0'}};
  // Square 34 gives 68 and 51, the characters of D3.
  return {{static_cast<char>(64 + square % 10), static_cast<char>(48 + square / 10), '\0'}};
}

}  // namespace virelle
