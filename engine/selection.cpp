#include "engine/selection.h"

#include <mutex>

#include "engine/fast_evaluate.h"
#include "engine/fast_search.h"
#include "engine/parallel_search.h"
#include "engine/select.h"

namespace virelle {

namespace {

enum class PassKind { Preliminary, Final };

bool IsOnBoard(Square square) {
  const int row = square / 10, column = square % 10;
  return row >= 1 && row <= 8 && column >= 1 && column <= 8;
}

Bitboard DiscsOf(const std::array<std::int32_t, BoardCells>& board, std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit)
    if (board[SquareOfBit(bit)] == colour) discs |= Bitboard{1} << bit;
  return discs;
}

// The root lists of the context, as the literal form keeps MoveList,
// RootScore and RootReply: entry `from` to the front, the entries before it
// moving one place back.
void MoveRootEntryToFront(SelectionContext& c, std::int32_t from) {
  const Square move = c.moveList[from];
  const std::int32_t score = c.rootScore[from];
  const Square reply = c.rootReply[from];
  for (std::int32_t i = from; i > 1; --i) {
    c.moveList[i] = c.moveList[i - 1];
    c.rootScore[i] = c.rootScore[i - 1];
    c.rootReply[i] = c.rootReply[i - 1];
  }
  c.moveList[1] = move;
  c.rootScore[1] = score;
  c.rootReply[1] = reply;
}

std::int32_t FindRootMove(const SelectionContext& c, Square move) {
  for (std::int32_t i = 1; i <= c.moveCount; ++i)
    if (c.moveList[i] == move) return i;
  return 0;
}

// Insertion sort, highest preliminary score first; equal scores keep their order.
void SortRootMovesByScore(SelectionContext& c) {
  for (std::int32_t i = 2; i <= c.moveCount; ++i) {
    const Square move = c.moveList[i];
    const std::int32_t score = c.rootScore[i];
    const Square reply = c.rootReply[i];
    std::int32_t j = i;
    for (; j > 1 && c.rootScore[j - 1] < score; --j) {
      c.moveList[j] = c.moveList[j - 1];
      c.rootScore[j] = c.rootScore[j - 1];
      c.rootReply[j] = c.rootReply[j - 1];
    }
    c.moveList[j] = move;
    c.rootScore[j] = score;
    c.rootReply[j] = reply;
  }
}

// The order below root move i: the reply found best in the preliminary pass
// right after the corners, in the final pass of a two-pass search.
void SetRootMoveOrder(SelectionContext& c, std::int32_t i, bool promote) {
  c.order = StandardSquareOrder;
  if (!promote) return;
  const Square reply = c.rootReply[i];
  for (int k = 4; k < 64; ++k) {
    if (c.order[k] != reply) continue;
    for (int j = k; j > 4; --j) c.order[j] = c.order[j - 1];
    c.order[4] = reply;
    return;
  }
}

struct AfterRootMove {
  Bitboard human, computer;
};

AfterRootMove PlayRootMove(const SelectionContext& c, Square move) {
  const int bit = BitOfSquare(move);
  const Bitboard flips = Flips(bit, c.computer, c.human);
  return {c.human & ~flips, c.computer | flips | (Bitboard{1} << bit)};
}

void Refresh(SelectionContext& c) {
  const PanelFigures figures{c.depthLimit, c.plyScore[0], c.leafCount, c.rows[0]};
  SelectionResult& result = *c.result;
  if (result.refreshCount < RefreshCapacity) result.refreshes[result.refreshCount++] = figures;
  if (c.sink != nullptr) c.sink->Refresh(figures);
}

void StartPass(SelectionContext& c) {
  c.leafCount = 0;
  c.plyScore[-1] = Infinity;
  c.plyScore[0] = -Infinity;
  c.rows[0].fill(NoMove);
}

bool Stopped(const SelectionContext& c) { return c.shared.stop.load(std::memory_order_relaxed); }

void RunPassInOrder(SelectionContext& c, PassKind kind, bool twoPasses) {
  StartPass(c);
  const bool promote = kind == PassKind::Final && twoPasses;
  for (std::int32_t i = 1; i <= c.moveCount && !Stopped(c); ++i) {
    const Square move = c.moveList[i];
    if (kind == PassKind::Preliminary) c.plyScore[0] = -Infinity;  // each root move gets its exact score
    const AfterRootMove after = PlayRootMove(c, move);
    SetRootMoveOrder(c, i, promote);
    if (c.build.rootMove(c, after.human, after.computer)) {
      c.rows[0][0] = move;
      if (kind == PassKind::Final) Refresh(c);
    }
    if (kind == PassKind::Preliminary) {
      c.rootScore[i] = c.plyScore[1];
      c.rootReply[i] = c.rows[1][1];
    }
  }
  c.order = StandardSquareOrder;
}

// What the sequential pass does after each root move's search, with the
// results of a slot of the parallel one: the rows as the search left them,
// the scores, the leaves, the analysis panel's refresh, the preliminary
// scores.
class RootMerger final : public SlotMerger {
 public:
  RootMerger(SelectionContext& context, PassKind kind) : c_(context), kind_(kind) {}

  Verdict Merge(Slot& slot, int index) override {
    const Line row0 = c_.rows[0], row1 = c_.rows[1];
    auto resolve = [&](Square square, int column) {
      return square == FromRow0 ? row0[column] : square == FromRow1 ? row1[column] : square;
    };
    for (int column = 0; column < LineLength; ++column) {
      c_.rows[0][column] = resolve(slot.row0[column], column);
      c_.rows[1][column] = resolve(slot.row1[column], column);
    }
    if (slot.score1 != ScoreUnchanged) c_.plyScore[1] = slot.score1;
    c_.plyScore[0] = slot.score0;
    c_.leafCount += static_cast<std::int32_t>(slot.leaves);
    if (slot.improved) {
      c_.rows[0][0] = slot.square;
      if (kind_ == PassKind::Final) Refresh(c_);
    }
    if (kind_ == PassKind::Preliminary) {
      c_.rootScore[index + 1] = c_.plyScore[1];
      c_.rootReply[index + 1] = c_.rows[1][1];
    }
    return {false, c_.plyScore[0]};
  }

 private:
  SelectionContext& c_;
  PassKind kind_;
};

// The pass with every thread: each root move a slot, set up as the
// sequential pass would search it. In the preliminary pass every root move
// has a window of its own, so all start at once; in the final one the first
// goes alone.
void RunPassInParallel(SelectionContext& c, PassKind kind, bool twoPasses, int threads) {
  StartPass(c);
  SplitPoint& split = BeginParallelPass(c.shared, threads);
  const bool promote = kind == PassKind::Final && twoPasses;
  for (std::int32_t i = 1; i <= c.moveCount; ++i) {
    Slot& slot = split.entries[split.count++];
    slot.square = c.moveList[i];
    const AfterRootMove after = PlayRootMove(c, slot.square);
    slot.mover = after.human;
    slot.other = after.computer;
    slot.lastMoverMobility = c.computerMobility;
    SetRootMoveOrder(c, i, promote);
    slot.order = OrderOf(c.order);
    slot.state = SlotState::Pending;
  }
  c.order = StandardSquareOrder;
  split.search = c.build.rootSlot(c.depthLimit >= ExhaustiveDepth);
  split.pliesLeft = c.depthLimit;
  split.independent = kind == PassKind::Preliminary;
  split.bound = -Infinity;
  split.startScore = -Infinity;
  RootMerger merger(c, kind);
  RunSplitPoint(split, merger, split.independent);
  EndParallelPass();
}

void RunPass(SelectionContext& c, PassKind kind, bool twoPasses, int threads) {
  if (threads > 1) {
    RunPassInParallel(c, kind, twoPasses, threads);
  } else {
    RunPassInOrder(c, kind, twoPasses);
  }
  c.result->countedLeaves += c.leafCount;
}

void SearchBestMove(SelectionContext& c, const SelectionInput& input, int threads) {
  const std::int32_t discs = CountBits(c.computer | c.human);
  const SearchCoefficients& k = input.coefficients;
  c.shared.coefficients = {k.structure, k.mobility1, k.mobility2, k.frontier, DiscWeightFor(k.discs, discs)};
  c.depthLimit = HorizonFor(input.level, discs);
  const bool twoPasses = HasPreliminaryPass(c.depthLimit, discs);
  if (twoPasses) {
    const std::int32_t fullDepth = c.depthLimit;
    c.depthLimit = PreliminaryDepth(fullDepth);
    RunPass(c, PassKind::Preliminary, true, threads);
    c.depthLimit = fullDepth;
    SortRootMovesByScore(c);
    if (const std::int32_t at = c.expectedMove ? FindRootMove(c, c.expectedMove) : 0) MoveRootEntryToFront(c, at);
  }
  RunPass(c, PassKind::Final, twoPasses, threads);
}

// The thread works for this selection while it runs.
class SelectionScope {
 public:
  explicit SelectionScope(SelectionContext& context) : outer_(CurrentShared) {
    CurrentShared = &context.shared;
    context.shared.thrownAway.store(0);
  }
  ~SelectionScope() { CurrentShared = outer_; }
  SelectionScope(const SelectionScope&) = delete;
  SelectionScope& operator=(const SelectionScope&) = delete;

 private:
  SelectionShared* outer_;
};

}  // namespace

SelectionContext::SelectionContext() : build(BestFastSearchBuild()) {}

bool IsOpeningChoice(const SelectionInput& input) {
  if (input.moveCount != 0) return false;
  const Bitboard computer = DiscsOf(input.board, input.computerColour);
  const Bitboard human = DiscsOf(input.board, Opponent(input.computerColour));
  return CountBits(computer | human) == 4 && CountBits(LegalMoves(computer, human)) == 4;
}

SelectionResult SelectMove(const SelectionInput& input, SelectionContext& c) {
  InitEvaluationTables();
  SelectionResult result;
  result.figures = input.previous;
  c.result = &result;
  const SelectionScope scope(c);

  c.computer = DiscsOf(input.board, input.computerColour);
  c.human = DiscsOf(input.board, Opponent(input.computerColour));
  const Bitboard legal = LegalMoves(c.computer, c.human);
  c.computerMobility = CountBits(legal);
  c.order = StandardSquareOrder;
  c.moveCount = 0;
  for (Square s : StandardSquareOrder)
    if ((legal >> BitOfSquare(s)) & 1) c.moveList[++c.moveCount] = s;

  // The human answered as the last search predicted: its planned reply goes first.
  c.expectedMove = 0;
  const Line& line = input.previous.line;
  if (c.moveCount >= 2 && input.moveCount >= 3 && input.level >= 3 && line[0] > 0 &&
      input.lastRecord.square == line[1] && line[2] > 0 && line[2] < 99 && IsOnBoard(line[2]) &&
      ((legal >> BitOfSquare(line[2])) & 1)) {
    c.expectedMove = line[2];
    MoveRootEntryToFront(c, FindRootMove(c, c.expectedMove));
  }

  if (input.moveCount == 0 && CountBits(c.computer | c.human) == 4 && c.moveCount == 4) {
    result.square = c.moveList[1 + input.openingDraw];
  } else if (c.moveCount == 0) {
    result.square = Pass;
  } else if (c.moveCount == 1) {
    result.square = c.moveList[1];
  } else {
    // A build without the slot search runs on one thread.
    const int threads = c.build.rootSlot == nullptr ? 1 : c.threads > 0 ? c.threads : SearchThreads;
    std::unique_lock<std::mutex> pool;
    if (threads > 1) pool = ReservePool(threads);
    SearchBestMove(c, input, threads);
    result.searched = true;
    result.square = c.rows[0][0];
    result.figures = {c.depthLimit, c.plyScore[0], c.leafCount, c.rows[0]};
    result.thrownAwayLeaves = c.shared.thrownAway.load();
  }
  result.stopped = Stopped(c);
  c.result = nullptr;
  return result;
}

}  // namespace virelle
