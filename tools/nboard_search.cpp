/*
 * Runs the searches of an NBoard session on one background thread and turns their results into
 * NboardChoice records. StartChoice asks the game's selection for one move; StartHint values the
 * position after each legal move and sorts the results. Both stop the earlier search first,
 * because all searches share context_ and the helpers here overwrite the engine's board. A
 * callback runs on the search's thread, and only if the search was not stopped.
 */
#include "tools/nboard_search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/quiet_thread.h"
#include "engine/search.h"
#include "engine/select.h"
#include "tools/search_command.h"

namespace virelle::tool {

namespace {

bool Stopped(const SelectionContext& context) { return context.shared.stop.load(); }

std::string MoveText(Square move) { return move == Pass ? "PA" : SquareName(move).c_str(); }

std::int32_t DiscsOf(const Position& position) {
  std::int32_t discs = 0;
  for (std::int32_t cell : position.cells) discs += cell != Empty;
  return discs;
}

// Leaves position on the engine's board, as PositionAfter leaves its result, so callers set up
// their own position again before reading the board.
bool HasMove(const Position& position) {
  SetUpPosition(position);
  for (Square s : StandardSquareOrder)
    if (IsLegalMove(s, position.sideToMove)) return true;
  return false;
}

Position PositionAfter(const Position& position, Square move) {
  SetUpPosition(position);
  if (move != Pass) PlayMove(move, position.sideToMove);
  Position after;
  // The engine's board has ten squares to a row, with the playing area at 11..88: cell 0 is read
  // from 11, cell 10 from 23 and cell 63 from 88.
  for (int i = 0; i < 64; ++i) after.cells[i] = Board[(i / 8 + 1) * 10 + i % 8 + 1];
  // The sides are 1 and 2, so subtracting from 3 swaps them.
  after.sideToMove = 3 - position.sideToMove;
  return after;
}

// The figures of a choice.
NboardChoice ChoiceFigures(const SelectionResult& result) {
  NboardChoice choice;
  choice.move = result.square;
  choice.searched = result.searched;
  // Without a search there are no figures: score, depth and leaves keep their zeros, and ValueOf
  // fills them in from the next position.
  if (!choice.searched) {
    choice.line = MoveText(result.square);
    return choice;
  }
  choice.score = result.figures.score;
  choice.depth = result.figures.horizon;
  choice.exact = result.figures.horizon >= ExhaustiveDepth;
  choice.leaves = result.figures.leaves;
  const Line& line = result.figures.line;
  // The line ends at its first NoMove, or at the array's end when it is full.
  for (std::size_t k = 0; k < line.size() && line[k] != NoMove; ++k) choice.line += MoveText(line[k]);
  return choice;
}

// The value of the position for its side to move, as the game's selection
// finds it about depth plies deep. Where the selection chooses without a
// search (a pass, a lone move) the value is that of the position after it.
NboardChoice ValueOf(SelectionContext& context, const Position& position, std::int32_t depth) {
  const std::int32_t discs = DiscsOf(position);
  // The game is over only when neither side can move; a side that merely has to pass goes on to
  // the selection below.
  if (!HasMove(position) && !HasMove(PositionAfter(position, Pass))) {
    SetUpPosition(position);
    NboardChoice end;
    end.searched = end.exact = true;
    end.score = FinalScoreOfCounts(DiscCount[position.sideToMove], DiscCount[3 - position.sideToMove]);
    return end;
  }
  // depth can reach 0, for instance when ScoreEveryMove works at horizon 1, so at least 1 is asked
  // for.
  const SelectionResult result =
      ChooseMoveOn(context, position, LevelForDepth(std::max(depth, 1), discs), DefaultCoefficients);
  NboardChoice choice = ChoiceFigures(result);
  if (choice.searched || result.stopped) return choice;
  const Square move = result.square;
  // A lone move uses up one ply, so depth 5 goes on as 4; a pass fills no square and keeps the
  // depth. The recursion ends because moves fill the board and two passes in a row are caught
  // above as a finished game.
  const NboardChoice next = ValueOf(context, PositionAfter(position, move), move == Pass ? depth : depth - 1);
  choice.searched = next.searched;
  // The next value is from the opponent's side: +3 there is -3 here.
  choice.score = -next.score;
  choice.depth = next.depth;
  choice.exact = next.exact;
  choice.leaves = next.leaves;
  choice.line = MoveText(move) + next.line;
  return choice;
}

std::vector<NboardChoice> ScoreEveryMove(SelectionContext& context, const Position& position, std::int32_t level) {
  const std::int32_t discs = DiscsOf(position);
  std::int32_t horizon = HorizonFor(level, discs);
  // With 54 discs a search to the end counts as 10 plies, and each move's position is then valued
  // at 9.
  if (horizon >= ExhaustiveDepth) horizon = 64 - discs;
  std::vector<Square> moves;
  // The moves are gathered before any is valued, since ValueOf overwrites the board that
  // IsLegalMove reads.
  SetUpPosition(position);
  for (Square s : StandardSquareOrder)
    if (IsLegalMove(s, position.sideToMove)) moves.push_back(s);
  // A finished game also gets this pass, scored with its final result.
  if (moves.empty()) moves.push_back(Pass);

  std::vector<NboardChoice> scored;
  for (Square move : moves) {
    const NboardChoice next = ValueOf(context, PositionAfter(position, move), move == Pass ? horizon : horizon - 1);
    // The value just returned may come from an interrupted search, so it is dropped; StartHint
    // then discards the rest of the list.
    if (Stopped(context)) break;
    NboardChoice choice = next;
    choice.move = move;
    choice.score = -next.score;
    choice.depth = horizon;
    choice.line = MoveText(move) + next.line;
    scored.push_back(choice);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const NboardChoice& a, const NboardChoice& b) { return a.score > b.score; });
  return scored;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::int32_t LevelForDepth(std::int32_t depth, std::int32_t discs) {
  std::int32_t best = 1;
  std::int32_t bestDistance = INT32_MAX;
  for (std::int32_t level = 1; level <= 12; ++level) {
    std::int32_t horizon = HorizonFor(level, discs);
    if (horizon >= ExhaustiveDepth) horizon = 64 - discs;
    const std::int32_t distance = std::abs(horizon - depth);
    // With horizons 4 and 6 and depth 5 both distances are 1, and the strict comparison keeps the
    // level met first.
    if (distance < bestDistance) {
      best = level;
      bestDistance = distance;
    }
  }
  return best;
}

// Destroying a joinable std::thread ends the program, and the thread still uses context_ through
// this.
NboardSearch::~NboardSearch() { Stop(); }

void NboardSearch::StartChoice(const Position& position, std::int32_t level,
                               std::function<void(const NboardChoice&)> done) {
  // Needed even if the earlier search has finished: its thread stays joinable until joined, and
  // assigning over a joinable thread ends the program.
  Stop();
  thread_ = StartQuietThread([this, position, level, done = std::move(done)] {
    const auto start = std::chrono::steady_clock::now();
    const SelectionResult result = ChooseMoveOn(*context_, position, level, DefaultCoefficients);
    // A stopped search leaves nothing meaningful behind.
    if (result.stopped) return;
    NboardChoice choice = ChoiceFigures(result);
    choice.seconds = SecondsSince(start);
    // done must not call Stop or Wait, as the thread would then join itself.
    done(choice);
  });
}

void NboardSearch::StartHint(const Position& position, std::int32_t level,
                             std::function<void(const std::vector<NboardChoice>&)> done) {
  Stop();
  thread_ = StartQuietThread([this, position, level, done = std::move(done)] {
    const auto start = std::chrono::steady_clock::now();
    std::vector<NboardChoice> scored = ScoreEveryMove(*context_, position, level);
    if (Stopped(*context_)) return;
    // Every entry gets the time of the whole hint, not of its own move.
    for (NboardChoice& choice : scored) choice.seconds = SecondsSince(start);
    done(scored);
  });
}

void NboardSearch::Stop() {
  if (!thread_.joinable()) return;
  context_->Stop();
  // Clearing the flag before the join could let the running search miss it.
  thread_.join();
  // Told before the next search's thread starts, so no stop can be lost.
  context_->shared.stop.store(false);
}

void NboardSearch::Wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace virelle::tool
