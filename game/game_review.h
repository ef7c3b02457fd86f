// The review of a game: for every position, what the move played was worth
// beside the best one, from the mover's side, in discs.
//
// A position is appraised on its own, as a value: from ExactReviewEmpties
// empty squares on by the exact endgame solver, before that by the level-12
// choice, its score turned into discs, an estimate. The move played is worth
// what the position after it is worth to the other side. The
// appraisal of a position depends on nothing but the position and the rule,
// so a review keeps them by position and never searches one twice. The
// rows of the review are then put together from the appraisals of the
// game's positions: the window, the tool's `analyse` and the protocol's
// analysis read the same rows.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/endgame_solver.h"
#include "engine/position.h"
#include "engine/selection.h"
#include "game/game_text.h"

namespace virelle {

// From this many empty squares on, positions are solved exactly (the solver
// finishes them within seconds on two cores); before, the level-12 choice.
constexpr std::int32_t ExactReviewEmpties = 24;
constexpr std::int32_t ReviewLevel = 12;

// The search's score of the level-12 choice as whole discs for the side to
// move, with `discs` on the board (DiscsEstimate, rounded): an estimate.
std::int32_t EstimatedDiscs(std::int32_t score, std::int32_t discs);

// The final value of a finished game for the side to move, by the rule.
std::int32_t FinalValue(const PositionValue& position, ScoringRule rule);

struct PositionAppraisal {
  Square best = Pass;      // Pass when the side to move must pass or the game is over
  std::int32_t value = 0;  // the best move's, for the side to move, in discs, by the rule
  bool exact = false;      // from the solver (or the end of the game), not an estimate
  bool over = false;       // the game is over here
  bool stopped = false;    // stopped on the way: nothing else is meaningful
};

// How far an appraisal looks: exact from this many empty squares on, before
// that the choice of this level. The review's by default; the protocol's
// analysis asks for the depth its peer set.
struct AppraisalReach {
  std::int32_t exactEmpties = ExactReviewEmpties;
  std::int32_t level = ReviewLevel;
};

// Appraises positions for a review, one at a time, on the calling thread:
// one solver (its table made once) and one selection context. Stop may come
// from any thread; the appraisal then returns soon, `stopped`.
class PositionAppraiser {
 public:
  // `threads`: how many the solver and the selection run on (0: every one).
  explicit PositionAppraiser(int threads);
  PositionAppraiser(const PositionAppraiser&) = delete;
  PositionAppraiser& operator=(const PositionAppraiser&) = delete;

  PositionAppraisal Appraise(const PositionValue& position, ScoringRule rule, const AppraisalReach& reach = {});
  void Stop();
  // Before the next appraisal after a stop.
  void Rearm();

 private:
  PositionAppraisal Search(const PositionValue& position, ScoringRule rule, const AppraisalReach& reach, int depth);

  int threads_;
  EndgameSolver solver_;
  SelectionContext context_;
  // The solver's stop: swapped for a fresh one by Rearm, requested by Stop;
  // the lock covers only the swap and the request.
  std::mutex stopLock_;
  std::stop_source stop_;
};

// The game on the rules engine, from its start to the end of its line (the
// records that redo may replay included), read on the game flow's thread.
TextGame EngineGame();

// The positions of a game: its start, then the position after each record.
std::vector<PositionValue> GamePositions(const TextGame& game);

// One record of the game as reviewed: the move played, its value and the
// best move's, from the side of the one who played, in discs.
struct ReviewRow {
  std::int32_t ply = 0;  // the record's number, from 1
  std::int32_t side = Black;
  Square played = Pass;
  std::int32_t value = 0;
  Square best = Pass;
  std::int32_t bestValue = 0;
  std::int32_t loss = 0;  // bestValue - value, never below 0
  bool exact = false;
  bool known = false;  // its positions are appraised
};

// A mistake among the worst of one side.
struct ReviewMistake {
  std::int32_t ply = 0;
  std::int32_t side = Black;
  Square played = Pass;
  Square best = Pass;
  std::int32_t loss = 0;
  bool exact = false;
};

constexpr int WorstMistakes = 3;

struct GameReview {
  ScoringRule rule = ScoringRule::Game;
  std::vector<ReviewRow> rows;  // one per record
  // The value of each position (0: the start), from Black's side, once known.
  std::vector<std::optional<std::int32_t>> curve;
  std::vector<bool> curveExact;
  // The worst mistakes of each side (index 0 Black, 1 White), worst first,
  // only moves that lost something.
  std::array<std::vector<ReviewMistake>, 2> worst;
  int appraised = 0;  // positions appraised, of
  int positions = 0;
};

// Finds the appraisal of a position, null when it has none yet.
class AppraisalSource {
 public:
  virtual const PositionAppraisal* Find(const PositionValue& position) const = 0;

 protected:
  ~AppraisalSource() = default;
};

// The review of `game` from what `source` knows: the rows whose positions
// are appraised, the curve, the worst mistakes.
GameReview AssembleReview(const TextGame& game, ScoringRule rule, const AppraisalSource& source);

// The appraisals of a review kept by position, made once with room for
// `capacity`; when full, the oldest goes.
class AppraisalCache final : public AppraisalSource {
 public:
  explicit AppraisalCache(int capacity = 512);
  const PositionAppraisal* Find(const PositionValue& position) const override;
  void Keep(const PositionValue& position, const PositionAppraisal& appraisal);
  void Clear();
  int Size() const { return count_; }

 private:
  struct Entry {
    PositionValue position;
    PositionAppraisal appraisal;
  };
  std::vector<Entry> entries_;
  int next_ = 0, count_ = 0;
};

// The order in which a review appraises the positions not known yet: from
// the end of the game back, so that the exact part, which the solver's
// table helps from one position to the one before, comes first.
std::vector<PositionValue> PositionsToAppraise(const TextGame& game, const AppraisalSource& source);

// Appraises every position of `game` not in `cache` and keeps them there.
// False when stopped.
bool AppraiseGame(const TextGame& game, ScoringRule rule, PositionAppraiser& appraiser, AppraisalCache& cache);

// "Coup 34, les Blancs : G2 au lieu de B7, 8 pions perdus"; an estimate
// says "environ".
std::string MistakeText(const ReviewMistake& mistake);
// "Noirs", "Blancs".
std::string SideName(std::int32_t side);

}  // namespace virelle
