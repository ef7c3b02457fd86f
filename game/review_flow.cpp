#include "game/review_flow.h"

#include <memory>

#include "game/hint.h"
#include "game/review_runner.h"
#include "game/state.h"

namespace virelle {

namespace {

struct WindowReview {
  std::unique_ptr<ReviewRunner> runner;  // made when the review is first opened
  AppraisalCache cache;
  ScoringRule rule = ScoringRule::Game;  // as the window's counters count the end
  ReviewRequest running{};  // the last request started
  int done = 0;             // its appraisals taken
  bool stopped = false;     // it was stopped
  bool open = false;
  bool cancelled = false;
  int threads = 0;
  int taken = 0;  // appraisals taken from the runner since the start
  bool wasRunning = false;  // at the last follow
};

WindowReview& TheReview() {
  static WindowReview review;
  return review;
}

bool TakeAppraisals(WindowReview& review) {
  if (!review.runner) return false;
  bool taken = false;
  ReviewRefresh refresh;
  while (review.runner->TakeRefresh(refresh)) {
    review.cache.Keep(refresh.position, refresh.appraisal);
    ++review.done;
    ++review.taken;
    taken = true;
  }
  return taken;
}

}  // namespace

void OpenReview() {
  WindowReview& review = TheReview();
  review.open = true;
  review.cancelled = false;
  UpdateReview();
}

void CloseReview() {
  StopReview();
  TheReview().open = false;
}

bool ReviewOpen() { return TheReview().open; }

void CancelReview() {
  StopReview();
  TheReview().cancelled = true;
}

void ResumeReview() {
  TheReview().cancelled = false;
  UpdateReview();
}

bool ReviewCancelled() { return TheReview().cancelled; }

void StopReview() {
  WindowReview& review = TheReview();
  if (!review.runner) return;
  review.runner->Stop();
  review.stopped = true;
}

namespace {

// Whether the running request appraises `request`'s positions next, in the
// same order: then it goes on.
bool GoesOnWith(const WindowReview& review, const ReviewRequest& request) {
  if (review.stopped || review.runner->Ended() || request.rule != review.running.rule) return false;
  if (review.running.count - review.done != request.count) return false;
  for (int i = 0; i < request.count; ++i)
    if (!(review.running.positions[static_cast<std::size_t>(review.done + i)] ==
          request.positions[static_cast<std::size_t>(i)]))
      return false;
  return true;
}

}  // namespace

void UpdateReview() {
  WindowReview& review = TheReview();
  if (!review.open || review.cancelled || Busy || Closing) return;
  // A hint asked for has the cores first; its end wakes the review again.
  HintResult hint;
  if (CurrentHint(hint) == HintState::Thinking) return;
  TakeAppraisals(review);
  const std::vector<PositionValue> wanted = PositionsToAppraise(EngineGame(), review.cache);
  ReviewRequest request;
  request.rule = review.rule;
  for (const PositionValue& position : wanted) {
    if (request.count == ReviewPositionsCapacity) break;
    request.positions[static_cast<std::size_t>(request.count++)] = position;
  }
  if (request.count == 0) return;
  if (!review.runner) review.runner = std::make_unique<ReviewRunner>(SearchPriority::Normal,
                                                                     std::make_unique<ReviewWork>(review.threads));
  if (GoesOnWith(review, request)) return;
  review.running = request;
  review.done = 0;
  review.stopped = false;
  review.runner->Start(request);
}

bool FollowReview() {
  WindowReview& review = TheReview();
  const bool taken = TakeAppraisals(review);
  // Held back while a hint thought: it goes on once the hint is there.
  if (!ReviewRunning()) UpdateReview();
  const bool running = ReviewRunning();
  const bool changed = taken || running != review.wasRunning;
  review.wasRunning = running;
  return changed;
}

bool ReviewRunning() {
  const WindowReview& review = TheReview();
  return review.runner && !review.runner->Ended();
}

GameReview CurrentReview() {
  WindowReview& review = TheReview();
  TakeAppraisals(review);
  return AssembleReview(EngineGame(), review.rule, review.cache);
}

void SetReviewThreads(int threads) { TheReview().threads = threads; }

int ReviewAppraisalsTaken() { return TheReview().taken; }

}  // namespace virelle
