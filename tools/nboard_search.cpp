#include "tools/nboard_search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stop_token>
#include <utility>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/discs_estimate.h"
#include "engine/endgame_solver.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/selection.h"
#include "engine/world_score.h"
#include "game/game_review.h"
#include "tools/search_command.h"

namespace virelle::tool {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string MoveText(Square move) { return move == Pass ? "PA" : SquareName(move).c_str(); }

std::int32_t DiscsOf(const PositionValue& position) { return 64 - position.Empties(); }

// The legal moves of the side to move in the order of the squares' preference.
std::vector<Square> MovesOf(const PositionValue& position) {
  const Bitboard legal = position.Moves();
  std::vector<Square> moves;
  for (Square s : StandardSquareOrder)
    if ((legal >> BitOfSquare(s)) & 1) moves.push_back(s);
  return moves;
}

// The computer's choice for the side to move, as the game would make it at
// the start of a game from this position with the default coefficients.
SelectionInput InputOf(const PositionValue& position, std::int32_t level, std::int32_t openingDraw) {
  SelectionInput input;
  input.board.fill(Border);
  const std::array<std::int32_t, 64> cells = position.Cells();
  for (int i = 0; i < 64; ++i) input.board[SquareOfBit(i)] = cells[i];
  input.computerColour = position.side;
  input.level = level;
  input.coefficients = {DefaultCoefficients[0], DefaultCoefficients[1], DefaultCoefficients[2],
                        DefaultCoefficients[3], DefaultCoefficients[4]};
  input.previous.line.fill(NoMove);
  input.openingDraw = openingDraw;
  return input;
}

std::string LineText(const Line& line) {
  std::string text;
  for (std::size_t k = 0; k < line.size() && line[k] != NoMove; ++k) text += MoveText(line[k]);
  return text;
}

std::string LineText(const SolveResult& result) {
  std::string text;
  for (std::size_t k = 0; k < result.line.size() && result.line[k] != NoMove; ++k) text += MoveText(result.line[k]);
  return text;
}

// The final value of a finished game for its side to move, by the world's rule.
double FinalValue(const PositionValue& position) {
  const std::int32_t black = position.CountOf(Black);
  const std::int32_t white = position.CountOf(White);
  const std::int32_t score = WorldRuleScore(black, white);
  return position.side == Black ? score : -score;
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

// The protocol's searches, one at a time, on a selection context and a
// solver of their own.
class NboardWork {
 public:
  using Request = NboardRequest;
  using Refresh = NboardAnalysisLine;
  using Result = NboardAnswer;
  // One line per position: the start and each record.
  static constexpr int RefreshCapacity = RecordsInSaveFile + 1;

  NboardAnswer Run(const NboardRequest& request, RefreshOut<NboardWork>& out) {
    start_ = SteadyClock::now();
    nodes_ = 0;
    NboardAnswer answer;
    switch (request.job) {
      case NboardJob::Choice:
        answer = Choose(request);
        break;
      case NboardJob::Hint:
        answer.values = ScoreEveryMove(request.position, request.level);
        break;
      case NboardJob::Analysis:
        Analyse(request, out);
        break;
    }
    answer.stopped = answer.stopped || Stopped();
    answer.nodes = nodes_;
    answer.seconds = SecondsSince(start_);
    return answer;
  }

  void Stop() {
    stopped_.store(true);
    context_.Stop();
    appraiser_.Stop();
    std::lock_guard lock(stopLock_);
    stop_.request_stop();
  }

  void Hurry() {
    hurried_.store(true);
    context_.Stop();
    std::lock_guard lock(stopLock_);
    stop_.request_stop();
  }

  void Rearm() {
    appraiser_.Rearm();
    stopped_.store(false);
    hurried_.store(false);
    context_.shared.stop.store(false);
    std::lock_guard lock(stopLock_);
    stop_ = std::stop_source();
  }

 private:
  static double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
  }

  bool Stopped() const { return stopped_.load(); }

  std::stop_token StopToken() {
    std::lock_guard lock(stopLock_);
    return stop_.get_token();
  }

  // The best move and its line by the solver, or only whether the side to
  // move wins.
  SolveResult Solve(const PositionValue& position, SolveMode mode, bool everyMove) {
    SolveRequest request;
    request.position = position;
    request.rule = ScoringRule::World;
    request.mode = mode;
    request.everyMove = everyMove;
    request.threads = SearchThreads;
    const SolveResult result = solver_.Solve(request, StopToken());
    nodes_ += result.nodes;
    return result;
  }

  SelectionResult Select(const PositionValue& position, std::int32_t level, std::int32_t openingDraw) {
    const SelectionResult result = SelectMove(InputOf(position, level, openingDraw), context_);
    nodes_ += result.figures.leaves;
    return result;
  }

  // The value of the position for its side to move as the level's search
  // finds it about depth plies deep, or the solver up to `exactEmpties`.
  // Where the selection chooses without a search (a pass, a lone move) the
  // value is that of the position after it.
  NboardValue ValueOf(const PositionValue& position, std::int32_t depth, std::int32_t exactEmpties) {
    NboardValue value;
    if (position.IsOver()) {
      value.kind = NboardValueKind::Exact;
      value.discs = FinalValue(position);
      return value;
    }
    if (position.Empties() <= exactEmpties) {
      const SolveResult solved = Solve(position, SolveMode::Exact, false);
      if (!solved.stopped) {
        value.move = solved.move;
        value.kind = NboardValueKind::Exact;
        value.discs = solved.score;
        value.line = LineText(solved);
        return value;
      }
      if (Stopped()) return value;
    }
    if (position.MustPass()) {
      NboardValue next = ValueOf(position.After(Pass), depth, exactEmpties);
      next.discs = -next.discs;
      next.line = "PA" + next.line;
      next.move = Pass;
      return next;
    }
    const std::int32_t discs = DiscsOf(position);
    const SelectionResult result = Select(position, LevelForDepth(std::max(depth, 1), discs), 0);
    if (result.stopped) return value;
    value.move = result.square;
    if (result.searched) {
      value.discs = std::round(DiscsEstimate(result.figures.score, discs));
      value.depth = result.figures.horizon >= ExhaustiveDepth ? position.Empties() : result.figures.horizon;
      value.line = LineText(result.figures.line);
      return value;
    }
    const Square move = result.square;
    NboardValue next = ValueOf(position.After(move), depth - 1, exactEmpties);
    next.discs = -next.discs;
    next.line = MoveText(move) + next.line;
    next.move = move;
    return next;
  }

  // `go`: the level's own choice; the solver's where the level would
  // search to the end, told by the world's rule.
  NboardAnswer Choose(const NboardRequest& request) {
    NboardAnswer answer;
    const PositionValue& position = request.position;
    const std::int32_t discs = DiscsOf(position);
    bool hurriedOut = false;
    if (HorizonFor(request.level, discs) >= ExhaustiveDepth) {
      const SolveResult solved = Solve(position, SolveMode::Exact, false);
      hurriedOut = solved.stopped && hurried_.load() && !Stopped();
      if (!hurriedOut) {
        NboardValue value;
        value.move = solved.move;
        value.kind = NboardValueKind::Exact;
        value.discs = solved.score;
        value.line = LineText(solved);
        answer.values.push_back(value);
        answer.level = request.level;
        answer.stopped = solved.stopped;
        return answer;
      }
    }
    SelectionResult chosen;
    if (hurriedOut) {
      // The clock ran out before the solver ended: the first level answers.
      context_.shared.stop.store(false);
      chosen = Select(position, 1, request.openingDraw);
      answer.level = 1;
    } else if (request.budget <= 0) {
      chosen = Select(position, request.level, request.openingDraw);
      answer.level = request.level;
    } else {
      chosen = DeepestInTime(request, answer.level);
    }
    if (chosen.stopped) {
      answer.stopped = true;
      return answer;
    }
    NboardValue value;
    value.move = chosen.square;
    value.valued = chosen.searched;
    if (chosen.searched) {
      value.discs = std::round(DiscsEstimate(chosen.figures.score, discs));
      value.depth = chosen.figures.horizon;
      value.line = LineText(chosen.figures.line);
    }
    const PositionValue after = position.After(chosen.square);
    // A lone move is played without a search: without a clock, its value is
    // that of the position after it, about as deep as the level looks.
    if (!chosen.searched && request.budget <= 0 && CountBits(position.Moves()) == 1 &&
        after.Empties() > NboardExactEmpties && !after.IsOver()) {
      std::int32_t horizon = HorizonFor(request.level, discs);
      if (horizon >= ExhaustiveDepth) horizon = position.Empties();
      const NboardValue next = ValueOf(after, std::max(horizon - 1, 1), NboardExactEmpties);
      if (Stopped()) return answer;
      value.valued = true;
      value.discs = -next.discs;
      value.kind = next.kind;
      value.depth = horizon;
      value.line = MoveText(chosen.square) + next.line;
    }
    // Near the end (or at it) the value of the move chosen is told exactly,
    // that of a lone move too.
    const bool time = request.budget <= 0 || request.budget >= 1;
    if ((after.IsOver() || after.Empties() <= NboardExactEmpties) && time) {
      const NboardValue exact = ValueOf(after, 1, NboardExactEmpties);
      if (Stopped()) return answer;
      if (exact.kind == NboardValueKind::Exact) {
        value.kind = NboardValueKind::Exact;
        value.discs = -exact.discs;
        value.valued = true;
      }
    }
    answer.values.push_back(value);
    return answer;
  }

  // Under a clock: the levels from 1 up, each while the next one is
  // expected to end within the budget (from how much longer the last one
  // took than the one before), the deepest that ended winning; a hurry
  // ends the running level and keeps the one before.
  SelectionResult DeepestInTime(const NboardRequest& request, std::int32_t& level) {
    SelectionResult best;
    best.stopped = true;
    double previous = 0;
    for (std::int32_t at = 1; at <= request.level; ++at) {
      const SteadyClock::time_point start = SteadyClock::now();
      const SelectionResult result = Select(request.position, at, request.openingDraw);
      if (result.stopped) {
        // A hurry before the first level ended: the first level still answers.
        if (level == 0 && hurried_.load() && !Stopped()) {
          context_.shared.stop.store(false);
          best = Select(request.position, 1, request.openingDraw);
          level = best.stopped ? 0 : 1;
        }
        break;
      }
      best = result;
      level = at;
      if (!result.searched) break;  // the opening move, a lone move: nothing to deepen
      const double took = SecondsSince(start);
      const double growth = previous > 0.001 ? std::clamp(took / previous, 2.0, 10.0) : 4.0;
      previous = took;
      if (SecondsSince(start_) + took * growth > request.budget) break;
    }
    return best;
  }

  // `hint`: every move with its value, best first.
  std::vector<NboardValue> ScoreEveryMove(const PositionValue& position, std::int32_t level) {
    std::vector<NboardValue> scored;
    if (position.IsOver()) {
      NboardValue end;
      end.kind = NboardValueKind::Exact;
      end.discs = FinalValue(position);
      end.line = "PA";
      scored.push_back(end);
      return scored;
    }
    const std::int32_t empties = position.Empties();
    if (empties <= NboardWinLossEmpties && !position.MustPass()) {
      const bool exact = empties <= NboardExactEmpties;
      const SolveResult solved = Solve(position, exact ? SolveMode::Exact : SolveMode::WinDrawLoss, true);
      if (solved.stopped) return scored;
      for (int i = 0; i < solved.moveCount; ++i) {
        NboardValue value;
        value.move = solved.moves[i].square;
        value.kind = exact ? NboardValueKind::Exact : NboardValueKind::WinDrawLoss;
        value.discs = solved.moves[i].score;
        value.line = value.move == solved.move ? LineText(solved) : MoveText(value.move);
        scored.push_back(value);
      }
      // Of equal values, the solver's own best first: it comes with its line.
      std::stable_partition(scored.begin(), scored.end(), [&](const NboardValue& value) {
        return value.move == solved.move && value.discs == solved.moves[0].score;
      });
      return scored;
    }
    const std::int32_t discs = DiscsOf(position);
    std::int32_t horizon = HorizonFor(level, discs);
    if (horizon >= ExhaustiveDepth) horizon = empties;
    std::vector<Square> moves = MovesOf(position);
    if (moves.empty()) moves.push_back(Pass);
    for (Square move : moves) {
      const NboardValue next =
          ValueOf(position.After(move), move == Pass ? horizon : horizon - 1, NboardExactEmpties);
      if (Stopped()) return {};
      NboardValue value = next;
      value.move = move;
      value.discs = -next.discs;
      value.depth = horizon;
      value.line = MoveText(move) + next.line;
      scored.push_back(value);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const NboardValue& a, const NboardValue& b) { return a.discs > b.discs; });
    return scored;
  }

  // `analyze`: each position's value, as the review of a game finds it
  // (the same appraisal) at the depth asked, from the end of the game back
  // to its start, so that the exact ones come first.
  void Analyse(const NboardRequest& request, RefreshOut<NboardWork>& out) {
    for (int index = static_cast<int>(request.positions.size()) - 1; index >= 0; --index) {
      const PositionValue& position = request.positions[static_cast<std::size_t>(index)];
      AppraisalReach reach;
      reach.exactEmpties = NboardAnalysisEmpties;
      reach.level = LevelForDepth(request.depth, DiscsOf(position));
      const PositionAppraisal appraisal = appraiser_.Appraise(position, ScoringRule::World, reach);
      if (Stopped() || appraisal.stopped) return;
      out(NboardAnalysisLine{index, static_cast<double>(appraisal.value)});
    }
  }

  SelectionContext context_;
  EndgameSolver solver_;
  PositionAppraiser appraiser_{SearchThreads};
  SteadyClock::time_point start_;
  std::int64_t nodes_ = 0;
  std::atomic<bool> stopped_ = false;
  std::atomic<bool> hurried_ = false;
  // The solver's stop: swapped for a fresh one by Rearm, requested by Stop;
  // the lock covers only the swap, the request and the taking of a token.
  std::mutex stopLock_;
  std::stop_source stop_;
};

NboardSearch::NboardSearch() {
  auto work = std::make_unique<NboardWork>();
  work_ = work.get();
  runner_ = std::make_unique<SearchRunner<NboardWork>>(SearchPriority::Normal, std::move(work));
}

// Destroying a joinable std::thread ends the program, and the thread still uses context_ through
// this.
NboardSearch::~NboardSearch() { Stop(); }

void NboardSearch::Start(NboardRequest request) {
  if (request.job == NboardJob::Choice && IsOpeningChoice(InputOf(request.position, request.level, 0)))
    request.openingDraw = RandomBelow(4);
  runner_->Start(request);
}

void NboardSearch::Stop() {
  runner_->Stop();
  runner_->Await();
}

void NboardSearch::Wait() { runner_->Await(); }

void NboardSearch::Hurry() { work_->Hurry(); }

bool NboardSearch::Ended() const { return runner_->Ended(); }

bool NboardSearch::TakeAnalysisLine(NboardAnalysisLine& line) { return runner_->TakeRefresh(line); }

NboardAnswer NboardSearch::TakeAnswer() const { return runner_->TakeResult(); }

}  // namespace virelle::tool
