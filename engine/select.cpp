/*
 * Picks the computer's move on the program-wide board by searching each root move and keeping the
 * best. SelectMoveOnBoard lists the legal moves, returns at once for an opening, a pass or a lone
 * move, and otherwise calls SearchBestMove. Deeper searches there take two passes: a shallow one
 * scores and sorts the root lists, then the full one searches them in that order. Row 0 of
 * PrincipalVariation has to survive between turns, because the expected move is read from it.
 */
#include "engine/select.h"

#include "engine/evaluate.h"
#include "engine/search.h"
#include "engine/sides.h"

namespace virelle {

std::array<std::int32_t, MoveListCapacity + 1> RootScore{};
std::array<Square, MoveListCapacity + 1> RootReply{};
Square ExpectedMove = 0;
bool SelectionSearched = false;
std::int64_t CountedLeaves = 0;
void (*NewBestMoveHook)() = nullptr;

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

// Returns 0 for a missing move, as entries start at 1. That 0 must not reach MoveRootEntryToFront,
// which would copy entry 0 over the first move.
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
  // Starting at 4 leaves the order unchanged when the reply is a corner.
  for (int k = 4; k < 64; ++k) {
    if (SquareOrder[k] != reply) continue;
    for (int i = k; i > 4; --i) SquareOrder[i] = SquareOrder[i - 1];
    SquareOrder[4] = reply;
    return;
  }
}

void RunPassInOrder(PassKind kind, bool twoPasses) {
  SearchContext context;
  LeafCount = 0;
  // SearchNode at ply 1 takes PlyScore[-1] as its starting score, which the human's better replies
  // then lower.
  PlyScore[-1] = Infinity;
  PlyScore[0] = -Infinity;
  PrincipalVariation[0].fill(NoMove);
  const bool reorder = kind == PassKind::Final && twoPasses;

  for (std::int32_t i = 1; i <= MoveListCount; ++i) {
    const Square move = MoveList[i];
    context.PassRun = 0;
    if (kind == PassKind::Preliminary) PlyScore[0] = -Infinity;  // each root move gets its exact score
    PlayMove(move, ComputerColour);

    std::array<Square, 64> savedOrder;
    if (reorder) {
      savedOrder = SquareOrder;
      PromoteReply(RootReply[i]);
    }
    // True means the move beat PlyScore[0]. SearchNode has then stored the new score and copied
    // its line to row 0, where column 0 still needs the root move.
    if (SearchNode(context, HumanColour)) {
      PrincipalVariation[0][0] = move;
      if (kind == PassKind::Final && NewBestMoveHook) NewBestMoveHook();
    }
    // Without this, promotions would pile up from one root move to the next.
    if (reorder) SquareOrder = savedOrder;
    if (kind == PassKind::Preliminary) {
      RootScore[i] = PlyScore[1];
      RootReply[i] = PrincipalVariation[1][1];
    }
    TakeBackMove(ComputerColour);
  }
}

void RunPass(PassKind kind, bool twoPasses) {
  RunPassInOrder(kind, twoPasses);
  // Each pass resets LeafCount, so the sum over both passes is kept here.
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
    // At level 4, 50 discs give 4 + 1 + 24 / 11 = 7. This branch needs 44 <= discs < 59 - level,
    // so level is below 15 and the divisor stays positive.
    depth = level + 1 + (4 * (discs - 44)) / (15 - level);
  }
  // Overrides the depth chosen above: level 6 with 51 discs would otherwise get 7 + 28 / 9 = 10.
  if ((level >= 7 && discs >= 49) || (level == 6 && discs >= 51)) depth = ExhaustiveDepth;
  return depth;
}

bool HasPreliminaryPass(std::int32_t depthLimit, std::int32_t discs) { return depthLimit >= 6 && discs <= 53; }

std::int32_t PreliminaryDepth(std::int32_t depthLimit) { return depthLimit == 6 ? 3 : 4; }

void SearchBestMove(Square expectedMove) {
  CountedLeaves = 0;
  const std::int32_t discs = DiscCount[Black] + DiscCount[White];
  DepthLimit = HorizonFor(Level, discs);
  DiscWeight = DiscWeightFor(discs);

  const bool twoPasses = HasPreliminaryPass(DepthLimit, discs);
  if (twoPasses) {
    const std::int32_t fullDepth = DepthLimit;
    DepthLimit = PreliminaryDepth(fullDepth);
    RunPass(PassKind::Preliminary, true);
    DepthLimit = fullDepth;
    SortRootMovesByScore();
    // Follows the sort, which could otherwise put higher-scored moves ahead of the expected one.
    if (const std::int32_t at = expectedMove ? FindInMoveList(expectedMove) : 0) MoveRootEntryToFront(at);
  }
  RunPass(PassKind::Final, twoPasses);
}

Square SelectMoveOnBoard(std::int32_t openingDraw) {
  SelectionSearched = false;
  MoveListCount = 0;
  for (Square s : SquareOrder)
    if (IsLegalMove(s, SideToMove)) MoveList[++MoveListCount] = s;

  // The human answered as the last search predicted: its planned reply goes first.
  ExpectedMove = 0;
  // Read before SearchBestMove, whose passes clear this row. Columns 0 to 2 hold the computer's
  // move, the predicted answer and the planned reply.
  const Line& line = PrincipalVariation[0];
  if (MoveListCount >= 2 && MoveCount >= 3 && Level >= 3 && line[0] > 0 &&
      History[MoveCount].square == line[1] && line[2] > 0 && line[2] < 99 &&
      IsLegalMove(line[2], SideToMove)) {
    ExpectedMove = line[2];
    MoveRootEntryToFront(FindInMoveList(ExpectedMove));
  }

  if (MoveCount == 0 && DiscCount[Black] + DiscCount[White] == 4 && MoveListCount == 4)
    return MoveList[1 + openingDraw];
  if (MoveListCount == 0) return Pass;
  if (MoveListCount == 1) return MoveList[1];

  SearchBestMove(ExpectedMove);
  SelectionSearched = true;
  return PrincipalVariation[0][0];
}

}  // namespace virelle
