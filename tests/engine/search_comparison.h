// Choosing a move with two forms or set-ups of the search from the same
// input and comparing their results: the fast search against the literal
// one, the parallel search against the sequential one.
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
#include "engine/selection.h"
#include "tests/engine/engine_test_support.h"

namespace virelle::test {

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

// One form of the choice: the literal one (no build), or the fast one with
// a build and a number of threads.
struct FormSetUp {
  const char* name;
  FastSearchBuild build;
  int threads;
};
inline constexpr FormSetUp LiteralForm{"literal", {}, 1};

// The input of the choice in the program-wide position, the computer to
// move, the random generator seeded with 1 for the opening move.
SelectionInput InputHere();

// The choice of `input` in the form asked. The fast form leaves the
// program-wide state untouched; the literal one leaves it as its search
// does (the root lists, the rows, the statistics).
SelectionResult Choose(const SelectionInput& input, const FormSetUp& form);

// The result of one form against the reference's: every field, the leaves
// thrown away by a parallel search excepted.
void ExpectSameResult(const SelectionResult& reference, const SelectionResult& other);

// The literal form's root lists against the fast form's context after a
// choice of the same input.
void ExpectSameRootLists(const SelectionContext& fast);

// The choice in the program-wide position (the computer to move), the
// opening move drawn from the generator as it stands, in the fast form and
// the literal one, whose results must be equal. The program-wide state is
// then as the literal form leaves it (root lists, rows, statistics,
// SelectionSearched); returns the move.
Square ChooseInBothForms();

// The context the fast form runs on in the tests.
SelectionContext& TestContext();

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
