// The exact choices of the computer player on fixed positions: move, score,
// horizon, leaves and line. A faster search must reproduce them exactly.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/board.h"
#include "engine/random.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"
#include "tests/engine/search_comparison.h"
#include "tools/position.h"
#include "tools/search_command.h"

namespace virelle {
namespace {

// The expected choice is one flat text, so a difference in any part of it, including leaf count
// and line, fails the case.
struct GoldenCase {
  const char* name;
  // Sixty-four squares row by row from A1, then a space and the side to move. In opening_level1
  // the X at offset 18 is C3 and the one at offset 27 is D4, which is why X may answer F6 by
  // turning E5.
  const char* position;
  std::int32_t level;
  tool::Coefficients coefficients;
  // The depth need not equal the level, nor the line's length the depth: late_level5_two_passes
  // has depth 6, and middle_level4 lists five moves at depth 4. A ** is a pass. In passes_level4,
  // O plays C1 and turns B1, X has no move, O plays F1 and turns G1, then both sides pass.
  const char* choice;  // as virelle-engine search prints it
};

// Changing the default coefficients changes the input of every case that names Defaults, so their
// recorded choices would have to be made anew.
constexpr tool::Coefficients Defaults = tool::DefaultCoefficients;

// Checked against an independent model of the rules, evaluation and search
// when they were recorded.
const GoldenCase GoldenCases[] = {
    {"opening_level1",
     "------------------X--------XXO-----OO------OX------------------- X", 1, Defaults,
     "move=F6 score=-12 depth=1 leaves=5 line=F6"},
    {"early_level2",
     "------------------X---O---XXXOO---OXO-O----XX------X------------ X", 2, Defaults,
     "move=H4 score=31 depth=2 leaves=14 line=H4 C7"},
    {"early_level3_zero",
     "-O--------OO-------OO-----XOO----XXXO----XOXO---OX-OOX------O--- X", 3, {{0, 0, 0, 0, 0}},
     "move=F8 score=6 depth=3 leaves=137 line=F8 A8 F3"},
    {"middle_level4",
     "-O-XO-----OO------OOO---O-OOO----OOXXX---XOXO---OXXOXX--OX--O--- X", 4, Defaults,
     "move=C1 score=-65 depth=4 leaves=295 line=C1 A6 A5 C8 A1"},
    {"late_level5_two_passes",
     "-OOO------OXO----OXOXOO-XXXOOXOXXXOOOOXXXOXOXOOXO-XXOOO---XO-O-- O", 5, Defaults,
     "move=A3 score=-154 depth=6 leaves=2566 line=A3 H8 E1 F1 G1 E8"},
    {"middle_level6_two_passes",
     "----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O-- X", 6, Defaults,
     "move=C6 score=57 depth=6 leaves=18386 line=C6 F3 B3 B6 C8 B4"},
    {"middle_level7",
     "----------O-X----OOOOOO-XXXXOOOXXXXOOOOOXX-OXXO---OOOO-----O-O-- X", 7, Defaults,
     "move=C1 score=98 depth=7 leaves=34693 line=C1 H3 A3 D1 C6 B1 D2"},
    {"early_level8",
     "------------------X---O---XXXOO-OXOOOOO-X--OX-----OO-------O---- X", 8, Defaults,
     "move=A4 score=92 depth=8 leaves=36557 line=A4 F6 C6 B6 E7 D3 E8 C8"},
    {"middle_level4_mixed",
     "-------X------X-OXXXXX--OOXXXXX-OOOXXX---OXOXX---XXXX---X--XXO-- X", 4, {{99, 0, 99, 0, 99}},
     "move=G8 score=6033 depth=4 leaves=592 line=G8 H4 H3 B8"},
    {"exact_level7",
     "-OOO-----OOXO--XOOOOXOXXOOXOOXXXOXOOOXXXOOXOXOOXO-XXXXOX--XO-O-O O", 7, Defaults,
     "move=G8 score=1026 depth=30000 leaves=24418 line=G8 E8 B7 F1 G2 F2 B8 A8 H1 A2 A1 ** G1 ** E1"},
    {"exact_level2",
     "-OOO-XOO-OOOXOOOOOOXOXOOOOXOOXOOOXOOOXOOOOXOXOOOO-XXXXOO--XXXO-O O", 2, Defaults,
     "move=B8 score=1040 depth=30000 leaves=57 line=B8 A2 A1 B7 A8 ** E1 ** G8"},
    {"clamped_level1",
     "-OXXXXXX-OXXXXXX-XOOXXXXXXOOOXXXX-XOOXOOXOOXOXO-X-OXXOO--OOOOXO- O", 1, {{99, 99, 99, 99, 99}},
     "move=A3 score=-29999 depth=5 leaves=101 line=A3 A8 B5 A1 ** B7 A2 H8"},
    {"corner_threat_level1",
     "---------X--------O--------OX------XO--------------------------- O", 1, Defaults,
     "move=A1 score=73 depth=1 leaves=5 line=A1"},
    {"passes_level4",
     "OX----XO-------------------------------------------------------- O", 4, Defaults,
     "move=C1 score=1006 depth=4 leaves=2 line=C1 ** F1 ** **"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages, where
// it would otherwise dump the struct's bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Both forms, through the one result: the fast one first, which leaves the
// program-wide state as the game flow does once it applies the result.
TEST_P(GoldenTest, TheChoiceIsExactlyTheRecordedOne) {
  const GoldenCase& c = GetParam();
  const auto position = tool::ParsePosition(c.position);
  // The opening move is drawn at random, so a fixed seed is needed for the choice to be
  // repeatable.
  SeedRandom(1);
  const SelectionResult fast = tool::ChooseMove(position, c.level, c.coefficients);
  EXPECT_EQ(tool::DescribeChoice(fast), c.choice);
  // Has to come before the literal choice, so that the line checked is the one the fast choice
  // left.
  EXPECT_TRUE(test::LineIsPlayable());
  // Seeded again because both forms must start from the same random state; otherwise a drawn
  // opening move could differ between them.
  SeedRandom(1);
  const SelectionResult literal = tool::ChooseMove(position, c.level, c.coefficients, tool::SearchForm::Literal);
  test::ExpectSameResult(literal, fast);
}

// GoogleTest needs unique test names made of letters, digits and underscores, so the name of a new
// case must keep to these.
INSTANTIATE_TEST_SUITE_P(Positions, GoldenTest, ::testing::ValuesIn(GoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace virelle
