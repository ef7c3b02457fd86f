#include "tools/nboard_search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <utility>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/evaluate.h"
#include "engine/position.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "tools/search_command.h"

namespace virelle::tool {

namespace {

std::string MoveText(Square move) { return move == Pass ? "PA" : SquareName(move).c_str(); }

std::int32_t DiscsOf(const Position& position) {
  std::int32_t discs = 0;
  for (std::int32_t cell : position.cells) discs += cell != Empty;
  return discs;
}

// The legal moves of the side to move in the order of the squares' preference.
std::vector<Square> MovesOf(const Position& position) {
  const Bitboard legal = ValueOf(position).Moves();
  std::vector<Square> moves;
  for (Square s : StandardSquareOrder)
    if ((legal >> BitOfSquare(s)) & 1) moves.push_back(s);
  return moves;
}

// The computer's choice for the side to move, as the game would make it at
// the start of a game from this position with the default coefficients.
SelectionInput InputOf(const Position& position, std::int32_t level, std::int32_t openingDraw) {
  SelectionInput input;
  input.board.fill(Border);
  for (int i = 0; i < 64; ++i) input.board[SquareOfBit(i)] = position.cells[i];
  input.computerColour = position.sideToMove;
  input.level = level;
  input.coefficients = {DefaultCoefficients[0], DefaultCoefficients[1], DefaultCoefficients[2],
                        DefaultCoefficients[3], DefaultCoefficients[4]};
  input.previous.line.fill(NoMove);
  input.openingDraw = openingDraw;
  return input;
}

// The figures of a choice.
NboardChoice ChoiceFigures(const SelectionResult& result) {
  NboardChoice choice;
  choice.move = result.square;
  choice.searched = result.searched;
  if (!choice.searched) {
    choice.line = MoveText(result.square);
    return choice;
  }
  choice.score = result.figures.score;
  choice.depth = result.figures.horizon;
  choice.exact = result.figures.horizon >= ExhaustiveDepth;
  choice.leaves = result.figures.leaves;
  const Line& line = result.figures.line;
  for (std::size_t k = 0; k < line.size() && line[k] != NoMove; ++k) choice.line += MoveText(line[k]);
  return choice;
}

// The value of the position for its side to move, as the game's selection
// finds it about depth plies deep. Where the selection chooses without a
// search (a pass, a lone move) the value is that of the position after it.
NboardChoice ValueOf(SelectionContext& context, const Position& position, std::int32_t depth) {
  const std::int32_t discs = DiscsOf(position);
  if (!HasMove(position) && !HasMove(PositionAfter(position, Pass))) {
    const PositionValue value = ValueOf(position);
    NboardChoice end;
    end.searched = end.exact = true;
    end.score = FinalScoreOfCounts(value.CountOf(value.side), value.CountOf(3 - value.side));
    return end;
  }
  const SelectionResult result =
      SelectMove(InputOf(position, LevelForDepth(std::max(depth, 1), discs), 0), context);
  NboardChoice choice = ChoiceFigures(result);
  if (choice.searched || result.stopped) return choice;
  const Square move = result.square;
  const NboardChoice next = ValueOf(context, PositionAfter(position, move), move == Pass ? depth : depth - 1);
  choice.searched = next.searched;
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
  if (horizon >= ExhaustiveDepth) horizon = 64 - discs;
  std::vector<Square> moves = MovesOf(position);
  if (moves.empty()) moves.push_back(Pass);

  std::vector<NboardChoice> scored;
  for (Square move : moves) {
    const NboardChoice next = ValueOf(context, PositionAfter(position, move), move == Pass ? horizon : horizon - 1);
    if (context.shared.stop.load()) break;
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
    if (distance < bestDistance) {
      best = level;
      bestDistance = distance;
    }
  }
  return best;
}

bool HasMove(const Position& position) { return !ValueOf(position).MustPass(); }

Position PositionAfter(const Position& position, Square move) {
  const PositionValue after = ValueOf(position).After(move);
  return {after.Cells(), after.side};
}

// The protocol's searches, one at a time, on a context of their own.
class NboardWork {
 public:
  using Request = NboardRequest;
  using Refresh = PanelFigures;  // none are made
  using Result = SelectionResult;  // only whether it was stopped
  static constexpr int RefreshCapacity = 1;

  SelectionResult Run(const NboardRequest& request, RefreshOut<NboardWork>&) {
    const auto start = std::chrono::steady_clock::now();
    SelectionResult outcome;
    if (request.hint) {
      std::vector<NboardChoice> scored = ScoreEveryMove(context_, request.position, request.level);
      outcome.stopped = context_.shared.stop.load();
      if (outcome.stopped) return outcome;
      for (NboardChoice& choice : scored) choice.seconds = SecondsSince(start);
      request.hintDone(scored);
      return outcome;
    }
    const SelectionResult result =
        SelectMove(InputOf(request.position, request.level, request.openingDraw), context_);
    // A stopped search leaves nothing meaningful behind.
    outcome.stopped = result.stopped;
    if (result.stopped) return outcome;
    NboardChoice choice = ChoiceFigures(result);
    choice.seconds = SecondsSince(start);
    request.choiceDone(choice);
    return outcome;
  }
  void Stop() { context_.Stop(); }
  void Rearm() { context_.shared.stop.store(false); }

 private:
  SelectionContext context_;
};

NboardSearch::NboardSearch()
    : runner_(std::make_unique<SearchRunner<NboardWork>>(SearchPriority::Normal, std::make_unique<NboardWork>())) {}

NboardSearch::~NboardSearch() { Stop(); }

void NboardSearch::StartChoice(const Position& position, std::int32_t level,
                               std::function<void(const NboardChoice&)> done) {
  NboardRequest request;
  request.position = position;
  request.level = level;
  // The opening move is drawn here, on the protocol's thread, as the game
  // draws it on its own.
  if (IsOpeningChoice(InputOf(position, level, 0))) request.openingDraw = RandomBelow(4);
  request.choiceDone = std::move(done);
  runner_->Start(request);
}

void NboardSearch::StartHint(const Position& position, std::int32_t level,
                             std::function<void(const std::vector<NboardChoice>&)> done) {
  NboardRequest request;
  request.hint = true;
  request.position = position;
  request.level = level;
  request.hintDone = std::move(done);
  runner_->Start(request);
}

void NboardSearch::Stop() {
  runner_->Stop();
  runner_->Await();
}

void NboardSearch::Wait() { runner_->Await(); }

}  // namespace virelle::tool
