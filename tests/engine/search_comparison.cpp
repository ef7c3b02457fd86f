#include "tests/engine/search_comparison.h"

#include <algorithm>
#include <sstream>

#include "engine/evaluate.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/sides.h"

namespace virelle::test {
namespace {

std::array<HookFigures, HookCapacity> HookLog;
int HookCalls = 0;

void RecordHook() {
  if (HookCalls < HookCapacity)
    HookLog[HookCalls] = {PlyScore[0], PlyScore[1], LeafCount, DepthLimit, PrincipalVariation[0],
                          PrincipalVariation[1]};
  ++HookCalls;
}

bool SameRecords(const std::array<MoveRecord, HistoryCapacity + 1>& a,
                 const std::array<MoveRecord, HistoryCapacity + 1>& b, std::int32_t count) {
  for (std::int32_t i = 1; i <= count; ++i) {
    if (a[i].square != b[i].square) return false;
    if (a[i].square != Pass && a[i].FlipCounts != b[i].FlipCounts) return false;
  }
  return true;
}

}  // namespace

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

EngineState EngineState::Save() {
  return {Board,        DiscCount, History,   MoveCount, SquareOrder, MoveList,   MoveListCount,
          PrincipalVariation, PlyScore, RootScore, RootReply, LeafCount, DepthLimit, DiscWeight};
}

void EngineState::Restore() const {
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

Outcome Choose(SearchProcedure search, int threads) {
  RootMoveSearch = search;
  NewBestMoveHook = RecordHook;
  const int outerThreads = SearchThreads;
  SearchThreads = threads;
  HookCalls = 0;
  Outcome outcome{};
  SeedRandom(1);  // the opening move is drawn
  outcome.move = SelectMove();
  SearchThreads = outerThreads;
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
  outcome.after = TakeSnapshot();
  outcome.records = History;
  return outcome;
}

void ExpectSameOutcome(const Outcome& reference, const Outcome& other, const EngineState& before,
                       const EngineSnapshot& position) {
  EXPECT_EQ(other.move, reference.move);
  EXPECT_EQ(other.searched, reference.searched);
  EXPECT_EQ(other.score, reference.score);
  EXPECT_EQ(other.depth, reference.depth);
  EXPECT_EQ(other.leaves, reference.leaves);
  EXPECT_EQ(other.discWeight, reference.discWeight);
  EXPECT_EQ(other.expected, reference.expected);
  EXPECT_EQ(other.rows[0], reference.rows[0]) << "row 0";
  EXPECT_EQ(other.rows[1], reference.rows[1]) << "row 1";
  EXPECT_EQ(other.listCount, reference.listCount);
  for (std::int32_t i = 1; i <= std::min(other.listCount, reference.listCount); ++i) {
    EXPECT_EQ(other.list[i], reference.list[i]) << "root entry " << i;
    EXPECT_EQ(other.rootScores[i], reference.rootScores[i]) << "root entry " << i;
    EXPECT_EQ(other.rootReplies[i], reference.rootReplies[i]) << "root entry " << i;
  }
  EXPECT_EQ(other.hookCalls, reference.hookCalls);
  for (int i = 0; i < std::min({other.hookCalls, reference.hookCalls, HookCapacity}); ++i)
    EXPECT_EQ(other.hooks[i], reference.hooks[i]) << "new best root move " << i;
  EXPECT_EQ(other.after, position) << "the position after the search";
  EXPECT_TRUE(SameRecords(other.records, before.history, MoveCount)) << "records 1..MoveCount";
}

const std::array<CoefficientSet, 4> CoefficientSets = {{
    {"default", {2, 5, 7, 4, 3}},
    {"zero", {0, 0, 0, 0, 0}},
    {"ninety-nine", {99, 99, 99, 99, 99}},
    {"mixed", {7, 0, 99, 13, 50}},
}};

void UseCoefficients(const CoefficientSet& set) {
  SetCoefficients(set.values[0], set.values[1], set.values[2], set.values[3], set.values[4]);
}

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
