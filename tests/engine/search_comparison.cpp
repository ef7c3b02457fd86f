/*
 * Runs one selection input through the fast and the literal search and reports where their results
 * differ, with helpers that prepare positions and describe them. Fast choices go through a single
 * shared context, which keeps its root lists after the choice, while the literal search leaves its
 * lists in the program-wide state. Comparing root lists therefore needs both searches to have run
 * last on the same input.
 */
#include "tests/engine/search_comparison.h"

#include <algorithm>
#include <sstream>

#include "engine/evaluate.h"
#include "engine/fast_search.h"
#include "engine/random.h"
#include "engine/sides.h"

namespace virelle::test {
// Recounts from zero, visiting the 64 playing squares only, for boards whose squares were set
// without playing moves.
void CountDiscs() {
  DiscCount = {0, 0, 0};
  for (int bit = 0; bit < 64; ++bit) {
    const std::int32_t cell = Board[SquareOfBit(bit)];
    if (cell != Empty) DiscCount[cell] += 1;
  }
}

std::string BoardText() {
  std::string text;
  for (int row = 1; row <= 8; ++row) {
    // Squares are numbered row times ten plus column, so row 3, column 4 is 34. The cell value
    // picks the character and must be 0, 1 or 2.
    for (int column = 1; column <= 8; ++column) text += ".XO"[Board[row * 10 + column]];
    text += '/';
  }
  return text;
}

SelectionContext& TestContext() {
  static SelectionContext context;
  return context;
}

SelectionInput InputHere() {
  SeedRandom(1);  // the opening move is drawn
  return CurrentSelectionInput();
}

SelectionResult Choose(const SelectionInput& input, const FormSetUp& form) {
  // An empty build means the literal search. A caller must skip builds the processor cannot run,
  // or it would compare the literal search with itself.
  if (form.build.rootMove == nullptr) return SelectMoveLiterally(input);
  SelectionContext& context = TestContext();
  context.build = form.build;
  context.threads = form.threads;
  SelectionResult result = SelectMove(input, context);
  // The context outlives this call, so build and threads are put back for the next user.
  context.build = BestFastSearchBuild();
  context.threads = 0;
  return result;
}

// Unlike InputHere this does not seed, so the caller's random state counts.
Square ChooseInBothForms() {
  const SelectionInput input = CurrentSelectionInput();
  const SelectionResult fast = Choose(input, {"fast", BestFastSearchBuild(), 1});
  const SelectionResult literal = Choose(input, LiteralForm);
  ExpectSameResult(literal, fast);
  ExpectSameRootLists(TestContext());
  return literal.square;
}

void ExpectSameResult(const SelectionResult& reference, const SelectionResult& other) {
  SelectionResult comparable = other;
  // Leaves thrown away may differ between forms, so this figure is made equal before comparing.
  comparable.thrownAwayLeaves = reference.thrownAwayLeaves;
  if (comparable == reference) return;
  // Field by field, for the message.
  EXPECT_EQ(other.square, reference.square);
  EXPECT_EQ(other.searched, reference.searched);
  EXPECT_EQ(other.stopped, reference.stopped);
  EXPECT_EQ(other.figures.score, reference.figures.score);
  EXPECT_EQ(other.figures.horizon, reference.figures.horizon);
  EXPECT_EQ(other.figures.leaves, reference.figures.leaves);
  EXPECT_EQ(other.figures.line, reference.figures.line) << "row 0";
  EXPECT_EQ(other.refreshCount, reference.refreshCount);
  // With 3 refreshes against 5, only the first 3 are compared; the differing count has already
  // been reported.
  for (int i = 0; i < std::min(other.refreshCount, reference.refreshCount); ++i)
    EXPECT_EQ(other.refreshes[i], reference.refreshes[i]) << "refresh " << i;
  EXPECT_EQ(other.countedLeaves, reference.countedLeaves);
  // Fails even when the differing field is not among those listed above.
  ADD_FAILURE() << "the results differ";
}

void ExpectSameRootLists(const SelectionContext& fast) {
  EXPECT_EQ(fast.moveCount, MoveListCount);
  EXPECT_EQ(fast.expectedMove, ExpectedMove);
  // The preliminary scores and replies, where a preliminary pass ran.
  const bool preliminary = SelectionSearched && HasPreliminaryPass(DepthLimit, DiscCount[Black] + DiscCount[White]);
  for (std::int32_t i = 1; i <= std::min(fast.moveCount, MoveListCount); ++i) {
    EXPECT_EQ(fast.moveList[i], MoveList[i]) << "root entry " << i;
    // Without a preliminary pass, only the order of the root moves is compared.
    if (!preliminary) continue;
    EXPECT_EQ(fast.rootScore[i], RootScore[i]) << "root entry " << i;
    EXPECT_EQ(fast.rootReply[i], RootReply[i]) << "root entry " << i;
  }
}

// Tests pick sets by index, so reordering them changes what those tests cover.
const std::array<CoefficientSet, 4> CoefficientSets = {{
    {"default", {2, 5, 7, 4, 3}},
    {"zero", {0, 0, 0, 0, 0}},
    {"ninety-nine", {99, 99, 99, 99, 99}},
    {"mixed", {7, 0, 99, 13, 50}},
}};

void UseCoefficients(const CoefficientSet& set) {
  SetCoefficients(set.values[0], set.values[1], set.values[2], set.values[3], set.values[4]);
}

// Each move adds one disc, so the game stops exactly at the number aimed at. False means two
// passes in a row ended it earlier, and callers then skip the position.
bool PlayRandomGame(std::mt19937_64& random, int discs) {
  ResetEngine();
  int passes = 0;
  while (DiscCount[Black] + DiscCount[White] < discs && passes < 2) {
    const std::int32_t count = CollectMoves();
    if (count == 0) {
      RecordPass();
      ++passes;
    } else {
      PlayMove(MoveList[1 + static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(count))],
               SideToMove);
      passes = 0;
    }
    SideToMove = Opponent(SideToMove);
  }
  return passes < 2;
}

std::string Describe(int game, int discs, std::int32_t level, const CoefficientSet& set) {
  std::ostringstream text;
  text << "game " << game << ", " << DiscCount[Black] + DiscCount[White] << " discs (aimed at " << discs
       << "), level " << level << ", coefficients " << set.name << ", " << BoardText();
  return text.str();
}

}  // namespace virelle::test
