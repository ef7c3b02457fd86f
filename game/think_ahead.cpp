#include "game/think_ahead.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/engine_position.h"
#include "engine/position.h"
#include "engine/parallel_search.h"
#include "engine/search.h"
#include "game/search_wake.h"
#include "game/state.h"

namespace virelle {

bool ThinkAheadEnabled = true;

namespace {

// More than any position's legal moves.
constexpr int AheadCapacity = 40;
// One runner a search thread, each search on one thread: every core works
// for the person's time. More runners than this would rarely find a reply
// left to search.
constexpr int AheadRunnerCapacity = 16;

using WatchClock = std::chrono::steady_clock;
// How long a taken-over search left at the idle priority may have waited for
// a core over a watch period before it is given up.
constexpr auto WatchPeriod = std::chrono::milliseconds(StarvationWatchMilliseconds);
constexpr double StarvedShare = 0.5;

enum class AheadState : std::uint8_t { Empty, Waiting, Running, Done };

struct AheadJob {
  AheadState state = AheadState::Empty;
  SelectionInput input{};
  SelectionResult result{};
};

// A runner of the ahead-searches: the job it runs, when that began and the
// processor time its thread had then; lent while a turn has it.
struct AheadRunner {
  SelectionRunner* runner = nullptr;
  int job = -1;
  bool lent = false;
  WatchClock::time_point since{};
  std::int64_t time = 0;
};

// The table of ahead-searches, one per reply, and the runners that search
// them, all on the game flow's thread. The runners are made once and never
// destroyed: at the idle priority a stopped one may wait long for a core on
// a busy machine, and the program's end must not wait for it.
class AheadSearches {
 public:
  // The inputs in the order to search them; unchanged when they are the
  // ones queued already.
  void Install(const std::array<SelectionInput, AheadCapacity>& inputs, int count) {
    bool same = count == count_;
    for (int i = 0; i < count && same; ++i) same = jobs_[i].input == inputs[i];
    if (!same) {
      ForgetAll();
      for (int i = 0; i < count; ++i) {
        jobs_[i].state = AheadState::Waiting;
        jobs_[i].input = inputs[i];
      }
      count_ = count;
    }
    Follow();
  }

  void Stop() { ForgetAll(); }

  // The results of the runners that have ended; the waiting inputs to the
  // runners that are free, in order.
  void Follow() {
    MakeRunners();
    for (AheadRunner& r : runners_) {
      if (r.lent || r.job < 0 || !r.runner->Ended()) continue;
      AheadJob& job = jobs_[r.job];
      job.result = r.runner->TakeResult();
      job.state = job.result.stopped ? AheadState::Empty : AheadState::Done;
      r.job = -1;
    }
    int next = 0;
    for (AheadRunner& r : runners_) {
      if (r.lent || r.job >= 0) continue;
      while (next < count_ && jobs_[next].state != AheadState::Waiting) ++next;
      if (next == count_) break;
      r.runner->SetPriority(SearchPriority::Idle);
      r.runner->Start({jobs_[next].input, build_});
      r.job = next;
      r.since = WatchClock::now();
      r.time = r.runner->ProcessorTime();
      jobs_[next].state = AheadState::Running;
    }
  }

  AheadAnswer Adopt(const SelectionInput& input, SelectionResult& result, AdoptedSearch& adopted) {
    Follow();
    int found = -1;
    for (int i = 0; i < count_ && found < 0; ++i) {
      const AheadState state = jobs_[i].state;
      if ((state == AheadState::Running || state == AheadState::Done) && jobs_[i].input == input) found = i;
    }
    const AheadAnswer answer = found < 0                                 ? AheadAnswer::None
                               : jobs_[found].state == AheadState::Done ? AheadAnswer::Done
                                                                         : AheadAnswer::Running;
    lastAnswer_ = answer;
    if (answer == AheadAnswer::Done) result = jobs_[found].result;
    if (answer == AheadAnswer::Running) {
      // The runner becomes the turn's: nothing here stops it any more. Its
      // refreshes so far stand for the turn from the last one on.
      AheadRunner& r = RunnerOf(found);
      r.lent = true;
      r.job = -1;
      adopted.runner = r.runner;
      r.runner->SetRefreshWakes(true);
      adopted.normalPriority = r.runner->SetPriority(SearchPriority::Normal);
      normalPriority_ = adopted.normalPriority;
      // Watched from its start: a search that had no core while the
      // person thought is given up at once.
      adopted.watchedSince = r.since;
      adopted.watchedTime = r.time;
      r.runner->SkipRefreshesTo(std::max(r.runner->Refreshes() - 1, 0));
    }
    ForgetAll();
    return answer;
  }

  void GiveBack(AdoptedSearch& adopted, bool givenUp) {
    if (adopted.runner == nullptr) return;
    if (givenUp) {
      adopted.runner->Stop();
      lastAnswer_ = AheadAnswer::GivenUp;
    }
    for (AheadRunner& r : runners_) {
      if (r.runner != adopted.runner) continue;
      r.lent = false;
      r.runner->SetPriority(SearchPriority::Idle);
      r.runner->SetRefreshWakes(false);
    }
    adopted.runner = nullptr;
  }

  bool Pending() {
    Follow();
    for (int i = 0; i < count_; ++i)
      if (jobs_[i].state == AheadState::Waiting || jobs_[i].state == AheadState::Running) return true;
    for (const AheadRunner& r : runners_)
      if (!r.lent && !r.runner->Ended()) return true;
    return false;
  }

  void SetBuild(const FastSearchBuild& build) { build_ = build; }
  AheadAnswer LastAnswer() const { return lastAnswer_.load(); }
  bool NormalPriority() const { return normalPriority_.load(); }

  void MakeRunners() {
    if (!runners_.empty()) return;
    const int count = std::clamp(SearchThreads, 1, AheadRunnerCapacity);
    // Their refreshes are shown only once a turn takes one over.
    for (int i = 0; i < count; ++i) {
      runners_.push_back({MakeSelectionRunner(SearchPriority::Idle, 1).release()});
      runners_.back().runner->SetRefreshWakes(false);
    }
  }

 private:
  AheadRunner& RunnerOf(int job) {
    for (AheadRunner& r : runners_)
      if (!r.lent && r.job == job) return r;
    return runners_.front();  // never: a running job has its runner
  }

  // Every job forgotten, the running searches stopped; the lent runner is
  // the turn's and is left alone.
  void ForgetAll() {
    for (AheadJob& job : jobs_) job.state = AheadState::Empty;
    count_ = 0;
    for (AheadRunner& r : runners_) {
      if (r.lent || r.job < 0) continue;
      r.runner->Stop();
      r.job = -1;
    }
  }

  std::array<AheadJob, AheadCapacity> jobs_{};
  int count_ = 0;
  std::vector<AheadRunner> runners_;  // made once, at start-up
  // Atomic: a test's own thread may watch them.
  std::atomic<AheadAnswer> lastAnswer_ = AheadAnswer::None;
  std::atomic<bool> normalPriority_ = false;
  FastSearchBuild build_ = BestFastSearchBuild();
};

AheadSearches& TheAheadSearches() {
  static AheadSearches* const searches = new AheadSearches;
  return *searches;
}

// Whether the person is to move against the computer with nothing running.
bool PersonToMove() {
  return ThinkAheadEnabled && GameMode == AgainstComputer && !EditMode && !Busy && !Closing && !IsGameOver() &&
         SideToMove == HumanColour;
}

// The record of a move on `square` that turns over `flips`: how many discs
// along each direction, as PlayMove writes it.
MoveRecord RecordOf(Square square, Bitboard flips) {
  const auto IsOnBoard = [](Square s) { return s / 10 >= 1 && s / 10 <= 8 && s % 10 >= 1 && s % 10 <= 8; };
  MoveRecord record{};
  record.square = static_cast<std::int16_t>(square);
  for (std::size_t k = 0; k < DirectionOffsets.size(); ++k) {
    std::int16_t n = 0;
    for (Square s = square + DirectionOffsets[k]; IsOnBoard(s) && (flips & BitOf(s)) != 0; s += DirectionOffsets[k]) ++n;
    record.FlipCounts[k] = n;
  }
  return record;
}

// The computer's turn after the person plays `square`: its input as the
// turn would build it, when the turn would search (two moves or more, the
// game not over). Computed on the position as a value: the game's own
// position is only read.
bool InputAfter(const PositionValue& position, Square square, SelectionInput& input) {
  const PositionValue after = position.After(square);
  const bool recordFull = MoveCount + 1 >= RecordsInSaveFile;
  const int computerMoves = after.Empties() == 0 || recordFull ? 0 : CountBits(after.Moves());
  if (computerMoves < 2) return false;
  // After a move the record is never empty: the opening move is never the
  // choice, so building the input draws nothing from the random generator.
  input = CurrentPositionInput();
  input.board.fill(Border);
  const std::array<std::int32_t, 64> cells = after.Cells();
  for (int bit = 0; bit < 64; ++bit) input.board[SquareOfBit(bit)] = cells[bit];
  input.moveCount = MoveCount + 1;
  input.lastRecord = RecordOf(square, position.FlipsOf(square));
  input.computerColour = after.side;
  return true;
}

// The reply that the computer's last line expected first, then the others
// in the fixed order of the squares.
int AheadInputs(std::array<SelectionInput, AheadCapacity>& inputs) {
  const PositionValue position = PositionOnEngine();
  int count = 0;
  const Line& line = PrincipalVariation[0];
  const Square expected = line[0] > 0 && line[1] > 0 && line[1] < 99 ? line[1] : NoMove;
  if (expected != NoMove && position.IsLegal(expected) && InputAfter(position, expected, inputs[count]))
    ++count;
  for (Square s : StandardSquareOrder) {
    if (count == AheadCapacity) break;
    if (s != expected && position.IsLegal(s) && InputAfter(position, s, inputs[count])) ++count;
  }
  return count;
}

}  // namespace

void PrepareThinkingAhead() {
  TheAheadSearches().MakeRunners();
}

void UpdateThinkingAhead() {
  static std::array<SelectionInput, AheadCapacity> inputs;
  if (!PersonToMove()) {
    StopThinkingAhead();
    return;
  }
  const int count = AheadInputs(inputs);
  TheAheadSearches().Install(inputs, count);
}

void StopThinkingAhead() { TheAheadSearches().Stop(); }
void FollowThinkingAhead() { TheAheadSearches().Follow(); }

AheadAnswer AdoptAheadSearch(const SelectionInput& input, SelectionResult& result, AdoptedSearch& adopted) {
  return TheAheadSearches().Adopt(input, result, adopted);
}

// A taken-over search at the idle priority gets a core only when no other
// work wants one; it never waits for anything else. It is starved when,
// over the last watch period, it had less than half a core, or when the
// system cannot tell.
bool AdoptedSearchStarved(AdoptedSearch& adopted) {
  if (adopted.runner == nullptr || adopted.normalPriority || adopted.runner->Ended()) return false;
  const std::int64_t time = adopted.runner->ProcessorTime();
  if (time < 0 || adopted.watchedTime < 0) return true;
  const WatchClock::time_point now = WatchClock::now();
  if (now - adopted.watchedSince < WatchPeriod) return false;
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - adopted.watchedSince).count();
  const bool starved = static_cast<double>(time - adopted.watchedTime) < StarvedShare * static_cast<double>(elapsed);
  adopted.watchedSince = now;
  adopted.watchedTime = time;
  return starved;
}

void GiveBackAdoptedSearch(AdoptedSearch& adopted, bool givenUp) { TheAheadSearches().GiveBack(adopted, givenUp); }

bool ThinkingAhead() { return TheAheadSearches().Pending(); }

void AwaitThinkingAhead() {
  while (TheAheadSearches().Pending()) AwaitSearchWake(-1);
}

void ThinkAheadUntil(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    FollowThinkingAhead();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WatchClock::now()).count();
    if (left <= 0) return;
    AwaitSearchWake(static_cast<int>(std::min<std::int64_t>(left, 1000)));
  }
}

void SetThinkAheadBuild(const FastSearchBuild& build) { TheAheadSearches().SetBuild(build); }
AheadAnswer LastAheadAnswer() { return TheAheadSearches().LastAnswer(); }
bool AdoptedAtNormalPriority() { return TheAheadSearches().NormalPriority(); }

}  // namespace virelle
