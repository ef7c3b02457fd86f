#include "game/hint.h"

#include <memory>
#include <mutex>
#include <stop_token>

#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "game/commands.h"
#include "game/search_runner.h"
#include "game/state.h"

namespace virelle {

namespace {

// The hint's search on the runner's thread: the solver, or the selection of
// level 12 on a context of its own, on every search thread. It may hold the
// parallel search's pool; every command that could start the computer's
// turn stops it first, so the turn waits for it a few milliseconds at most.
class HintWork {
 public:
  using Request = HintRequest;
  using Refresh = HintProgress;
  using Result = HintResult;
  static constexpr int RefreshCapacity = 64;

  HintWork() { context_.threads = 0; }

  HintResult Run(const HintRequest& request, RefreshOut<HintWork>& out) {
    HintResult result;
    result.side = request.position.side;
    result.exact = request.exact;
    if (request.exact) {
      SolveRequest solve;
      solve.position = request.position;
      solve.rule = ScoringRule::Game;
      const SolveResult solved = solver_.Solve(solve, StopToken(), [&out](const SolveProgress& progress) {
        out(HintProgress{progress.nodes, progress.best});
      });
      result.move = solved.move;
      result.score = solved.score;
      result.stopped = solved.stopped;
      for (int i = 0; i + 1 < LineLength && solved.line[i] != NoMove; ++i) {
        result.line[i] = solved.line[i];
        result.line[i + 1] = NoMove;
      }
      return result;
    }
    const SelectionResult chosen = SelectMove(request.input, context_);
    result.move = chosen.square;
    result.score = chosen.figures.score;
    result.line = chosen.figures.line;
    // A lone move or the opening is chosen without a search: its line is the move.
    if (!chosen.searched) result.line = {chosen.square, NoMove};
    result.stopped = chosen.stopped;
    return result;
  }

  // From the owner, while Run may run: both searches stop within milliseconds.
  void Stop() {
    const std::lock_guard<std::mutex> lock(stopLock_);
    stop_.request_stop();
    context_.Stop();
  }
  // On the runner's thread, before each Run.
  void Rearm() {
    const std::lock_guard<std::mutex> lock(stopLock_);
    stop_ = std::stop_source();
    context_.shared.stop.store(false);
  }

 private:
  std::stop_token StopToken() {
    const std::lock_guard<std::mutex> lock(stopLock_);
    return stop_.get_token();
  }

  // The stop source is replaced for each search, so its stop and its
  // replacement take the lock; neither waits for a search.
  std::mutex stopLock_;
  std::stop_source stop_;
  EndgameSolver solver_{16};
  SelectionContext context_;
};

using HintRunner = SearchRunner<HintWork>;

// Made with the first hint and kept for the program's life, as the
// ahead-searches' runners are: the end of the program never waits for it.
HintRunner* runner = nullptr;
bool hintAsked = false;  // a hint was started and not cancelled since

HintRunner& Runner() {
  if (runner == nullptr) {
    runner = new HintRunner(SearchPriority::Normal, std::make_unique<HintWork>());
    // Only its end wakes the window, not each refresh.
    runner->SetRefreshWakes(false);
  }
  return *runner;
}

}  // namespace

HintRequest CurrentHintRequest() {
  HintRequest request;
  request.position = PositionValue::OfBoard(Board, SideToMove);
  request.exact = request.position.Empties() <= ExactHintEmpties;
  request.input = CurrentPositionInput();
  // The person's side as level 12 would play it, without the line the
  // computer's last search left.
  request.input.level = 12;
  request.input.previous = {};
  return request;
}

bool MayHint() {
  return !Busy && !EditMode && !IsGameOver() && IsHumansTurn() && CollectMoves() > 0;
}

void StartHint() {
  Runner().Start(CurrentHintRequest());
  hintAsked = true;
}

void CancelHint() {
  if (!hintAsked) return;
  hintAsked = false;
  Runner().Stop();
}

bool CancelsHint(Command command) {
  switch (command) {
    case Command::BoardPointer:
    case Command::IndicatorPointer:
    case Command::MoveCursor:
    case Command::BoardPress:  // a move goes on to HumanMove, which stops it
    case Command::ChooseAid:
    case Command::ShowMoveList:
    case Command::ShowReview:
    case Command::Help:
    case Command::About:
    case Command::SaveGame:
      return false;
    default:
      return true;
  }
}

HintState CurrentHint(HintResult& result) {
  if (!hintAsked) return HintState::None;
  if (!Runner().Ended()) return HintState::Thinking;
  result = Runner().TakeResult();
  return result.stopped ? HintState::None : HintState::Ready;
}

HintResult AwaitHint() {
  if (runner == nullptr) return HintResult{.stopped = true};
  runner->Await();
  return runner->TakeResult();
}

}  // namespace virelle
