// Choosing a move with two forms or set-ups of the search from the same
// state and comparing everything they leave: the fast search against the
// straightforward one, the parallel search against the sequential one.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/search.h"
#include "engine/select.h"
#include "tests/engine/engine_test_support.h"

namespace virelle::test {

using SearchProcedure = bool (*)(SearchContext&, std::int32_t);

void CountDiscs();
std::string BoardText();

// Random boards, not reached by play: each square empty or of either colour,
// with the density drawn per board; some boards stack the edges and the
// squares next to them, where the edge rules look, mostly with one colour.
class RandomBoards {
 public:
  explicit RandomBoards(std::uint64_t seed) : random_(seed) {}

  void Next() {
    ResetBoard();
    MoveCount = 0;
    const int density = Below(101);
    const int edgeStyle = Below(4);
    const std::int32_t major = 1 + Below(2);
    for (int bit = 0; bit < 64; ++bit) {
      const Square square = SquareOfBit(bit);
      const int row = square / 10, column = square % 10;
      const bool nearEdge = row <= 2 || row >= 7 || column <= 2 || column >= 7;
      std::int32_t cell = Below(100) < density ? 1 + Below(2) : Empty;
      if (nearEdge && edgeStyle == 1) cell = Below(100) < 90 ? 1 + Below(2) : Empty;
      if (nearEdge && edgeStyle == 2) {
        const int draw = Below(100);
        cell = draw < 70 ? major : draw < 85 ? Opponent(major) : Empty;
      }
      Board[square] = cell;
    }
    CountDiscs();
  }

  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

 private:
  std::mt19937_64 random_;
};

// Everything the driver and a search leave behind that someone reads: the
// result, the statistics, the root lists, and the figures that the analysis
// panel reads at each new best root move.
struct HookFigures {
  std::int32_t rootScore;
  std::int32_t replyScore;
  std::int32_t leaves;
  std::int32_t depth;
  Line row0;
  Line row1;
  bool operator==(const HookFigures&) const = default;
};

constexpr int HookCapacity = 64;

struct Outcome {
  Square move;
  bool searched;
  std::int32_t score;
  std::int32_t depth;
  std::int32_t leaves;
  std::int32_t discWeight;
  Square expected;
  std::array<Line, 2> rows;
  std::int32_t listCount;
  std::array<Square, MoveListCapacity + 1> list;
  std::array<std::int32_t, MoveListCapacity + 1> rootScores;
  std::array<Square, MoveListCapacity + 1> rootReplies;
  int hookCalls;
  std::array<HookFigures, HookCapacity> hooks;
  EngineSnapshot after;
  std::array<MoveRecord, HistoryCapacity + 1> records;
};

// All program-wide state that a move choice reads or writes.
struct EngineState {
  std::array<std::int32_t, BoardCells> board;
  std::array<std::int32_t, 3> discCount;
  std::array<MoveRecord, HistoryCapacity + 1> history;
  std::int32_t moveCount;
  std::array<Square, 64> squareOrder;
  std::array<Square, MoveListCapacity + 1> moveList;
  std::int32_t moveListCount;
  std::array<Line, LineLength> variation;
  PlyScoreTable plyScore;
  std::array<std::int32_t, MoveListCapacity + 1> rootScore;
  std::array<Square, MoveListCapacity + 1> rootReply;
  std::int32_t leafCount, depthLimit, discWeight;

  static EngineState Save();
  void Restore() const;
};

// SelectMove with `search` below the root moves and `threads` threads,
// the analysis panel's figures recorded at each new best root move.
Outcome Choose(SearchProcedure search, int threads = 1);

// Compares an outcome with the reference one, chosen from `before`, field
// by field; `position` is the position that both must leave behind.
void ExpectSameOutcome(const Outcome& reference, const Outcome& other, const EngineState& before,
                       const EngineSnapshot& position);

struct CoefficientSet {
  const char* name;
  std::array<std::int32_t, 5> values;
};
extern const std::array<CoefficientSet, 4> CoefficientSets;
void UseCoefficients(const CoefficientSet& set);

// Plays seeded random moves from the start position until `discs` discs are
// on the board or the game is over; passes are recorded. Returns whether the
// side to move has a move.
bool PlayRandomGame(std::mt19937_64& random, int discs);

std::string Describe(int game, int discs, std::int32_t level, const CoefficientSet& set);

}  // namespace virelle::test
