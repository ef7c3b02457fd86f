#include "engine/select.h"

#include "engine/evaluate.h"
#include "engine/fast_evaluate.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {

std::array<std::int32_t, MoveListCapacity + 1> RootScore{};
std::array<Square, MoveListCapacity + 1> RootReply{};
Square ExpectedMove = 0;
bool SelectionSearched = false;
void (*NewBestMoveHook)() = nullptr;
bool (*RootMoveSearch)(SearchContext& context, std::int32_t colour) = FastSearchNode;

namespace {

enum class PassKind { Preliminary, Final };

// Moves entry `from` of the root lists to the front, the entries before it
// moving one place back.
void MoveRootEntryToFront(std::int32_t from) {
  const Square move = MoveList[from];
  const std::int32_t score = RootScore[from];
  const Square reply = RootReply[from];
  for (std::int32_t i = from; i > 1; --i) {
    MoveList[i] = MoveList[i - 1];
    RootScore[i] = RootScore[i - 1];
    RootReply[i] = RootReply[i - 1];
  }
  MoveList[1] = move;
  RootScore[1] = score;
  RootReply[1] = reply;
}

std::int32_t FindInMoveList(Square move) {
  for (std::int32_t i = 1; i <= MoveListCount; ++i)
    if (MoveList[i] == move) return i;
  return 0;
}

// Insertion sort, highest preliminary score first; equal scores keep their order.
void SortRootMovesByScore() {
  for (std::int32_t i = 2; i <= MoveListCount; ++i) {
    const Square move = MoveList[i];
    const std::int32_t score = RootScore[i];
    const Square reply = RootReply[i];
    std::int32_t j = i;
    for (; j > 1 && RootScore[j - 1] < score; --j) {
      MoveList[j] = MoveList[j - 1];
      RootScore[j] = RootScore[j - 1];
      RootReply[j] = RootReply[j - 1];
    }
    MoveList[j] = move;
    RootScore[j] = score;
    RootReply[j] = reply;
  }
}

// The reply found best in the preliminary pass is tried right after the
// corners, at every node below this root move.
void PromoteReply(Square reply) {
  for (int k = 4; k < 64; ++k) {
    if (SquareOrder[k] != reply) continue;
    for (int i = k; i > 4; --i) SquareOrder[i] = SquareOrder[i - 1];
    SquareOrder[4] = reply;
    return;
  }
}

// What the sequential pass does after each root move's search, with the
// results of a slot of the parallel one: the rows as the search left them,
// the scores, the leaves, the analysis panel's refresh, the preliminary
// scores.
class RootMerger final : public SlotMerger {
 public:
  explicit RootMerger(PassKind kind) : kind_(kind) {}

  Verdict Merge(Slot& slot, int index) override {
    const Line row0 = PrincipalVariation[0], row1 = PrincipalVariation[1];
    auto resolve = [&](Square square, int column) {
      return square == FromRow0 ? row0[column] : square == FromRow1 ? row1[column] : square;
    };
    for (int column = 0; column < LineLength; ++column) {
      PrincipalVariation[0][column] = resolve(slot.row0[column], column);
      PrincipalVariation[1][column] = resolve(slot.row1[column], column);
    }
    if (slot.score1 != ScoreUnchanged) PlyScore[1] = slot.score1;
    PlyScore[0] = slot.score0;
    LeafCount += static_cast<std::int32_t>(slot.leaves);
    if (slot.improved) {
      PrincipalVariation[0][0] = slot.square;
      if (kind_ == PassKind::Final && NewBestMoveHook) NewBestMoveHook();
    }
    if (kind_ == PassKind::Preliminary) {
      RootScore[index + 1] = PlyScore[1];
      RootReply[index + 1] = PrincipalVariation[1][1];
    }
    return {false, PlyScore[0]};
  }

 private:
  PassKind kind_;
};

// The pass with every thread: each root move a slot, set up from the board
// and the order as the sequential pass would search it. In the preliminary
// pass every root move has a window of its own, so all start at once; in
// the final one the first goes alone.
void RunPassInParallel(PassKind kind, bool twoPasses) {
  LeafCount = 0;
  PlyScore[-1] = Infinity;
  PlyScore[0] = -Infinity;
  PrincipalVariation[0].fill(NoMove);
  PrepareFastEvaluation();
  SplitPoint& split = BeginParallelPass();
  const bool reorder = kind == PassKind::Final && twoPasses;
  for (std::int32_t i = 1; i <= MoveListCount; ++i) {
    Slot& slot = split.entries[split.count++];
    slot.square = MoveList[i];
    PlayMove(slot.square, ComputerColour);
    slot.mover = BoardDiscs(HumanColour);
    slot.other = BoardDiscs(ComputerColour);
    slot.lastMoverMobility = LastMoverMobilityOfBoard();
    TakeBackMove(ComputerColour);
    const std::array<Square, 64> savedOrder = SquareOrder;
    if (reorder) PromoteReply(RootReply[i]);
    slot.order = OrderOf(SquareOrder);
    SquareOrder = savedOrder;
    slot.state = SlotState::Pending;
  }
  split.search = FastRootSlotSearch(DepthLimit >= ExhaustiveDepth);
  split.independent = kind == PassKind::Preliminary;
  split.bound = -Infinity;
  split.startScore = -Infinity;
  RootMerger merger(kind);
  RunSplitPoint(split, merger, split.independent);
  EndParallelPass();
}

// Whether the pass runs with every thread: the fast search, more than one thread.
bool InParallel() { return SearchThreads > 1 && RootMoveSearch == FastSearchNode; }

void RunPassInOrder(PassKind kind, bool twoPasses) {
  SearchContext context;
  LeafCount = 0;
  PlyScore[-1] = Infinity;
  PlyScore[0] = -Infinity;
  PrincipalVariation[0].fill(NoMove);
  const bool reorder = kind == PassKind::Final && twoPasses;

  for (std::int32_t i = 1; i <= MoveListCount && !AbandonSearch.load(std::memory_order_relaxed); ++i) {
    const Square move = MoveList[i];
    context.PassRun = 0;
    if (kind == PassKind::Preliminary) PlyScore[0] = -Infinity;  // each root move gets its exact score
    PlayMove(move, ComputerColour);

    std::array<Square, 64> savedOrder;
    if (reorder) {
      savedOrder = SquareOrder;
      PromoteReply(RootReply[i]);
    }
    if (RootMoveSearch(context, HumanColour)) {
      PrincipalVariation[0][0] = move;
      if (kind == PassKind::Final && NewBestMoveHook) NewBestMoveHook();
    }
    if (reorder) SquareOrder = savedOrder;
    if (kind == PassKind::Preliminary) {
      RootScore[i] = PlyScore[1];
      RootReply[i] = PrincipalVariation[1][1];
    }
    TakeBackMove(ComputerColour);
  }
}

void RunPass(PassKind kind, bool twoPasses) {
  if (InParallel()) {
    RunPassInParallel(kind, twoPasses);
  } else {
    RunPassInOrder(kind, twoPasses);
  }
  CountedLeaves += LeafCount;
}

}  // namespace

std::int32_t HorizonFor(std::int32_t level, std::int32_t discs) {
  std::int32_t depth;
  if (discs >= 59 - level) {
    depth = ExhaustiveDepth;
  } else if (discs < 44) {
    depth = level;
  } else {
    depth = level + 1 + (4 * (discs - 44)) / (15 - level);
  }
  if ((level >= 7 && discs >= 49) || (level == 6 && discs >= 51)) depth = ExhaustiveDepth;
  return depth;
}

void SearchBestMove(Square expectedMove) {
  CountedLeaves = 0;
  ThrownAwayLeaves.store(0);
  const std::int32_t discs = DiscCount[Black] + DiscCount[White];
  DepthLimit = HorizonFor(Level, discs);
  DiscWeight = DiscWeightFor(discs);

  const bool twoPasses = DepthLimit >= 6 && discs <= 53;
  if (twoPasses) {
    const std::int32_t fullDepth = DepthLimit;
    DepthLimit = fullDepth == 6 ? 3 : 4;
    RunPass(PassKind::Preliminary, true);
    DepthLimit = fullDepth;
    SortRootMovesByScore();
    if (const std::int32_t at = expectedMove ? FindInMoveList(expectedMove) : 0) MoveRootEntryToFront(at);
  }
  RunPass(PassKind::Final, twoPasses);
}

Square SelectMove() {
  StartSearchThreads();
  SelectionSearched = false;
  MoveListCount = 0;
  for (Square s : SquareOrder)
    if (IsLegalMove(s, SideToMove)) MoveList[++MoveListCount] = s;

  // The human answered as the last search predicted: its planned reply goes first.
  ExpectedMove = 0;
  const Line& line = PrincipalVariation[0];
  if (MoveListCount >= 2 && MoveCount >= 3 && Level >= 3 && line[0] > 0 &&
      History[MoveCount].square == line[1] && line[2] > 0 && line[2] < 99 &&
      IsLegalMove(line[2], SideToMove)) {
    ExpectedMove = line[2];
    MoveRootEntryToFront(FindInMoveList(ExpectedMove));
  }

  if (MoveCount == 0 && DiscCount[Black] + DiscCount[White] == 4 && MoveListCount == 4)
    return MoveList[1 + RandomBelow(4)];
  if (MoveListCount == 0) return Pass;
  if (MoveListCount == 1) return MoveList[1];

  SearchBestMove(ExpectedMove);
  SelectionSearched = true;
  return PrincipalVariation[0][0];
}

}  // namespace virelle
