// The review of a game run by a SearchRunner: the request is the positions
// still to appraise, in order, and the rule; each appraisal goes back as a
// refresh as soon as it is made, so that a review stopped half-way keeps
// what it found; the result says how far it came.
#pragma once

#include <array>
#include <memory>

#include "engine/board.h"
#include "game/game_review.h"
#include "game/search_runner.h"

namespace virelle {

constexpr int ReviewPositionsCapacity = RecordsInSaveFile + 1;

struct ReviewRequest {
  std::array<PositionValue, ReviewPositionsCapacity> positions{};
  int count = 0;
  ScoringRule rule = ScoringRule::Game;
  bool operator==(const ReviewRequest&) const = default;
};

struct ReviewRefresh {
  PositionValue position;
  PositionAppraisal appraisal;
};

struct ReviewResult {
  int appraised = 0;
  bool stopped = false;
};

class ReviewWork {
 public:
  using Request = ReviewRequest;
  using Refresh = ReviewRefresh;
  using Result = ReviewResult;
  static constexpr int RefreshCapacity = ReviewPositionsCapacity;

  // `threads`: how many the solver and the selection run on (0: every one).
  explicit ReviewWork(int threads) : appraiser_(threads) {}

  ReviewResult Run(const ReviewRequest& request, RefreshOut<ReviewWork>& out) {
    ReviewResult result;
    for (int i = 0; i < request.count; ++i) {
      const PositionAppraisal appraisal = appraiser_.Appraise(request.positions[i], request.rule);
      if (appraisal.stopped) {
        result.stopped = true;
        return result;
      }
      out(ReviewRefresh{request.positions[i], appraisal});
      ++result.appraised;
    }
    return result;
  }
  void Stop() { appraiser_.Stop(); }
  void Rearm() { appraiser_.Rearm(); }

 private:
  PositionAppraiser appraiser_;
};

using ReviewRunner = SearchRunner<ReviewWork>;

}  // namespace virelle
