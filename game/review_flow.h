// The review of the game in the window: off until the person opens it; then
// it follows the game. Its appraisals run on a runner of their own in the
// background, kept by position, so the game goes on meanwhile: a command
// that may start the computer's turn or changes the position stops it
// first (through the one gate), and once the command is over the review goes
// on with the positions it does not know yet. Everything here runs on the
// game flow's thread.
#pragma once

#include "game/game_review.h"

namespace virelle {

// Opens the review: from now on it follows the game.
void OpenReview();
// Closes it: the running appraisal stops; what was found is kept.
void CloseReview();
bool ReviewOpen();

// The cancel button: the running appraisal stops and nothing more is
// searched until ResumeReview (or the review is opened again).
void CancelReview();
void ResumeReview();
bool ReviewCancelled();

// From the gate: before a command that may run the computer's turn or
// changes the position, the running appraisal stops (what it found stays).
void StopReview();
// From the gate, once the outermost command is over: the review goes on
// with the positions of the game as it now stands that it does not know.
void UpdateReview();
// At each wake of the searches: the appraisals made since are kept. True
// when something new came or the review ended, for the window to show it.
bool FollowReview();

// Whether an appraisal runs.
bool ReviewRunning();
// The review of the game as it stands, from what is known so far.
GameReview CurrentReview();

// How many threads the review's searches run on from the next runner made
// (0: every one), for the tests.
void SetReviewThreads(int threads);
// How many appraisals the review has made since the program started.
int ReviewAppraisalsTaken();

}  // namespace virelle
