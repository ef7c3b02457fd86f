// The fast search against the straightforward one: the same moves, scores,
// lines, leaf counts and driver state, position by position, on positions of
// seeded random games and on whole games. Also the pieces it is built from
// (moves, flips, evaluation) against the board rules on random boards.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/fast_evaluate.h"
#include "engine/fast_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/sides.h"
#include "tests/engine/engine_test_support.h"

namespace virelle {
namespace {

using SearchProcedure = bool (*)(SearchContext&, std::int32_t);

Bitboard DiscsOf(std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (Board[SquareOfBit(bit)] == colour) discs |= Bitboard{1} << bit;
  return discs;
}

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
    for (int column = 1; column <= 8; ++column) text += ".XO"[Board[row * 10 + column]];
    text += '/';
  }
  return text;
}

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

TEST(FastMovesTest, MovesAndFlipsAreThoseOfTheBoardRules) {
  RandomBoards boards(11);
  for (int n = 0; n < 3000; ++n) {
    boards.Next();
    for (std::int32_t colour : {Black, White}) {
      const Bitboard player = DiscsOf(colour), opponent = DiscsOf(Opponent(colour));
      const Bitboard moves = LegalMoves(player, opponent);
      bool corner = false;
      for (int bit = 0; bit < 64; ++bit) {
        const Square square = SquareOfBit(bit);
        const bool legal = IsLegalMove(square, colour);
        ASSERT_EQ(((moves >> bit) & 1) != 0, legal) << BoardText() << " " << SquareName(square).c_str();
        corner = corner || (legal && (CornerBits >> bit) & 1);
        if (!legal) continue;
        PlayMove(square, colour);
        const Bitboard turned = DiscsOf(colour) & ~player & ~(Bitboard{1} << bit);
        TakeBackMove(colour);
        ASSERT_EQ(Flips(bit, player, opponent), turned) << BoardText() << " " << SquareName(square).c_str();
      }
      ASSERT_EQ(HasCornerMove(player, opponent), corner) << BoardText();
    }
  }
}

// With one empty square the flips are counted from the mover's discs alone,
// line by line: every empty square of every board in turn, for both sides,
// with the other squares drawn at random and as all of one colour.
TEST(FastMovesTest, TheLastSquareCountsTheFlipsOfTheBoardRules) {
  std::mt19937_64 random(13);
  for (int n = 0; n < 400; ++n) {
    const int style = n % 4;  // random, all black, all white, one colour with a few of the other
    Bitboard black = 0;
    for (int bit = 0; bit < 64; ++bit) {
      const bool isBlack = style == 0 ? random() % 2 == 0 : style == 1 ? true : style == 2 ? false : random() % 8 == 0;
      if (isBlack) black |= Bitboard{1} << bit;
    }
    for (int empty = 0; empty < 64; ++empty) {
      const Bitboard placed = Bitboard{1} << empty;
      const Bitboard blackDiscs = black & ~placed, whiteDiscs = ~black & ~placed;
      ASSERT_EQ(LastSquareFlipCount(empty, blackDiscs), CountBits(Flips(empty, blackDiscs, whiteDiscs)))
          << "board " << n << " square " << empty;
      ASSERT_EQ(LastSquareFlipCount(empty, whiteDiscs), CountBits(Flips(empty, whiteDiscs, blackDiscs)))
          << "board " << n << " square " << empty;
    }
  }
}

TEST(FastEvaluateTest, ScoresEveryRandomBoardAsEvaluate) {
  test::ResetEngine();
  PrepareFastEvaluation();
  RandomBoards boards(12);
  int scored = 0;
  for (int n = 0; scored < 20000; ++n) {
    boards.Next();
    // Evaluate takes the last move back: make one for a side that has one.
    const std::int32_t lastMover = 1 + boards.Below(2);
    SideToMove = lastMover;
    const std::int32_t mobility = CollectMoves();
    if (mobility == 0) continue;
    PlayMove(MoveList[1 + boards.Below(mobility)], lastMover);
    ComputerColour = 1 + boards.Below(2);
    HumanColour = Opponent(ComputerColour);
    switch (boards.Below(4)) {
      case 0: test::SetCoefficients(0, 0, 0, 0, 0); break;
      case 1: test::SetCoefficients(99, 99, 99, 99, 99); break;
      case 2:
        test::SetCoefficients(boards.Below(100), boards.Below(100), boards.Below(100), boards.Below(100),
                              boards.Below(100));
        break;
      default: SetDefaultCoefficients();
    }
    DiscWeight = DiscWeightFor(DiscCount[Black] + DiscCount[White]);
    DepthLimit = 5;
    const std::int32_t leafSide = Opponent(lastMover);
    const std::int32_t expected = Evaluate(leafSide);
    ASSERT_EQ(FastEvaluate(DiscsOf(ComputerColour), DiscsOf(HumanColour), leafSide, mobility), expected)
        << BoardText() << " leaf side " << leafSide << " computer " << ComputerColour;
    ++scored;
  }
}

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
std::array<HookFigures, HookCapacity> HookLog;
int HookCalls = 0;

void RecordHook() {
  if (HookCalls < HookCapacity)
    HookLog[HookCalls] = {PlyScore[0], PlyScore[1], LeafCount, DepthLimit, PrincipalVariation[0],
                          PrincipalVariation[1]};
  ++HookCalls;
}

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
  test::EngineSnapshot after;
  std::array<MoveRecord, HistoryCapacity + 1> records;
};

bool SameRecords(const std::array<MoveRecord, HistoryCapacity + 1>& a,
                 const std::array<MoveRecord, HistoryCapacity + 1>& b, std::int32_t count) {
  for (std::int32_t i = 1; i <= count; ++i) {
    if (a[i].square != b[i].square) return false;
    if (a[i].square != Pass && a[i].FlipCounts != b[i].FlipCounts) return false;
  }
  return true;
}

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

  static EngineState Save() {
    return {Board,        DiscCount, History,   MoveCount, SquareOrder, MoveList,   MoveListCount,
            PrincipalVariation, PlyScore, RootScore, RootReply, LeafCount, DepthLimit, DiscWeight};
  }
  void Restore() const {
    Board = board;
    DiscCount = discCount;
    History = history;
    MoveCount = moveCount;
    SquareOrder = squareOrder;
    MoveList = moveList;
    MoveListCount = moveListCount;
    PrincipalVariation = variation;
    PlyScore = plyScore;
    RootScore = rootScore;
    RootReply = rootReply;
    LeafCount = leafCount;
    DepthLimit = depthLimit;
    DiscWeight = discWeight;
  }
};

Outcome Choose(SearchProcedure search) {
  RootMoveSearch = search;
  NewBestMoveHook = RecordHook;
  HookCalls = 0;
  Outcome outcome{};
  SeedRandom(1);  // the opening move is drawn
  outcome.move = SelectMove();
  RootMoveSearch = FastSearchNode;
  NewBestMoveHook = nullptr;
  outcome.searched = SelectionSearched;
  outcome.score = PlyScore[0];
  outcome.depth = DepthLimit;
  outcome.leaves = LeafCount;
  outcome.discWeight = DiscWeight;
  outcome.expected = ExpectedMove;
  outcome.rows = {PrincipalVariation[0], PrincipalVariation[1]};
  outcome.listCount = MoveListCount;
  outcome.list = MoveList;
  outcome.rootScores = RootScore;
  outcome.rootReplies = RootReply;
  outcome.hookCalls = HookCalls;
  outcome.hooks = HookLog;
  outcome.after = test::TakeSnapshot();
  outcome.records = History;
  return outcome;
}

// The fast searches that this processor can run.
struct FastBuild {
  const char* name;
  SearchProcedure search;
};
std::array<FastBuild, 3> FastBuilds() {
  return {{{"baseline", FastSearchNodeBaseline},
           {"avx2", ProcessorHasAvx2() ? FastSearchNodeAvx2 : nullptr},
           {"avx512", ProcessorHasAvx512() ? FastSearchNodeAvx512 : nullptr}}};
}

// Chooses the move in the current position with the straightforward search
// and with each fast build, from the same state, and compares what they
// leave. The state is left as after the straightforward choice, whose move
// is returned.
Square ExpectSameChoice(const std::string& where) {
  SCOPED_TRACE(where);
  const EngineState before = EngineState::Save();
  const test::EngineSnapshot position = test::TakeSnapshot();
  const Outcome reference = Choose(SearchNode);
  const EngineState afterReference = EngineState::Save();
  EXPECT_EQ(reference.after, position);
  EXPECT_TRUE(SameRecords(reference.records, before.history, MoveCount));
  for (const FastBuild& build : FastBuilds()) {
    if (build.search == nullptr) continue;
    SCOPED_TRACE(build.name);
    before.Restore();
    const Outcome fast = Choose(build.search);
    EXPECT_EQ(fast.move, reference.move);
    EXPECT_EQ(fast.searched, reference.searched);
    EXPECT_EQ(fast.score, reference.score);
    EXPECT_EQ(fast.depth, reference.depth);
    EXPECT_EQ(fast.leaves, reference.leaves);
    EXPECT_EQ(fast.discWeight, reference.discWeight);
    EXPECT_EQ(fast.expected, reference.expected);
    EXPECT_EQ(fast.rows[0], reference.rows[0]) << "row 0";
    EXPECT_EQ(fast.rows[1], reference.rows[1]) << "row 1";
    EXPECT_EQ(fast.listCount, reference.listCount);
    for (std::int32_t i = 1; i <= std::min(fast.listCount, reference.listCount); ++i) {
      EXPECT_EQ(fast.list[i], reference.list[i]) << "root entry " << i;
      EXPECT_EQ(fast.rootScores[i], reference.rootScores[i]) << "root entry " << i;
      EXPECT_EQ(fast.rootReplies[i], reference.rootReplies[i]) << "root entry " << i;
    }
    EXPECT_EQ(fast.hookCalls, reference.hookCalls);
    for (int i = 0; i < std::min({fast.hookCalls, reference.hookCalls, HookCapacity}); ++i)
      EXPECT_EQ(fast.hooks[i], reference.hooks[i]) << "new best root move " << i;
    EXPECT_EQ(fast.after, position) << "the position after the fast search";
    EXPECT_TRUE(SameRecords(fast.records, before.history, MoveCount)) << "records 1..MoveCount";
  }
  afterReference.Restore();
  return reference.move;
}

struct CoefficientSet {
  const char* name;
  std::array<std::int32_t, 5> values;
};
constexpr std::array<CoefficientSet, 4> CoefficientSets = {{
    {"default", {2, 5, 7, 4, 3}},
    {"zero", {0, 0, 0, 0, 0}},
    {"ninety-nine", {99, 99, 99, 99, 99}},
    {"mixed", {7, 0, 99, 13, 50}},
}};

void UseCoefficients(const CoefficientSet& set) {
  test::SetCoefficients(set.values[0], set.values[1], set.values[2], set.values[3], set.values[4]);
}

// Plays seeded random moves from the start position until `discs` discs are
// on the board or the game is over; passes are recorded. Returns whether the
// side to move has a move.
bool PlayRandomGame(std::mt19937_64& random, int discs) {
  test::ResetEngine();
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

TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchOnPositionsOfRandomGames) {
  std::mt19937_64 random(2024);
  for (int game = 0; game < 1500; ++game) {
    // Levels 1 to 4 over all disc counts; now and then a deeper one, from
    // where it still ends quickly.
    int discs = 5 + static_cast<int>(random() % 60);
    std::int32_t level = 1 + static_cast<std::int32_t>(random() % 4);
    if (game % 10 == 5) level = 5;
    if (game % 30 == 0) {
      level = 6 + static_cast<std::int32_t>(random() % 3);
      discs = level == 6 ? 12 + static_cast<int>(random() % 28) : 52 + static_cast<int>(random() % 10);
    }
    if (!PlayRandomGame(random, discs)) continue;
    ComputerColour = SideToMove;
    HumanColour = Opponent(SideToMove);
    Level = level;
    const CoefficientSet& set = CoefficientSets[game % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(game, discs, level, set));
    if (HasFailure()) return;
  }
}

TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchInExactEndgames) {
  std::mt19937_64 random(77);
  for (int game = 0; game < 60; ++game) {
    // From 6 to 13 empty squares: exact with one pass, or after a preliminary pass.
    const int discs = 51 + static_cast<int>(random() % 8);
    if (!PlayRandomGame(random, discs)) continue;
    ComputerColour = SideToMove;
    HumanColour = Opponent(SideToMove);
    Level = discs >= 54 ? 1 + static_cast<std::int32_t>(random() % 12) : 7 + static_cast<std::int32_t>(random() % 6);
    const CoefficientSet& set = CoefficientSets[game % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(game, discs, Level, set));
    if (HasFailure()) return;
  }
}

// Boards as edit mode makes them: loose discs, blocked regions, games that
// end by two passes with empty squares left.
TEST(FastSearchTest, ChoosesAsTheStraightforwardSearchOnEditedBoards) {
  RandomBoards boards(31);
  for (int n = 0; n < 700; ++n) {
    test::ResetEngine();
    boards.Next();
    SideToMove = 1 + boards.Below(2);
    ComputerColour = SideToMove;
    HumanColour = Opponent(SideToMove);
    Level = 1 + boards.Below(5);
    const CoefficientSet& set = CoefficientSets[n % CoefficientSets.size()];
    UseCoefficients(set);
    ExpectSameChoice(Describe(n, 0, Level, set));
    if (HasFailure()) return;
  }
}

// Whole games, the computer playing both sides: each choice from the same
// state, then the game goes on with the move chosen; the expected move of
// the next choice comes from the line of this one.
TEST(FastSearchTest, PlaysWholeGamesAsTheStraightforwardSearch) {
  for (const std::int32_t level : {3, 4, 5}) {
    for (const CoefficientSet& set : {CoefficientSets[0], CoefficientSets[3]}) {
      test::ResetEngine();
      UseCoefficients(set);
      Level = level;
      PrincipalVariation[0][0] = NoMove;
      int passes = 0;
      while (passes < 2 && !IsBoardFull()) {
        ComputerColour = SideToMove;
        HumanColour = Opponent(SideToMove);
        const Square move =
            ExpectSameChoice(Describe(0, 0, level, set) + " move " + std::to_string(MoveCount + 1));
        if (HasFailure()) return;
        if (move == Pass) {
          RecordPass();
          ++passes;
        } else {
          PlayMove(move, SideToMove);
          passes = 0;
        }
        SideToMove = Opponent(SideToMove);
      }
    }
  }
}

}  // namespace
}  // namespace virelle
