// The computer's search runs on a thread of its own, started once, so that
// the window thread keeps handling its messages while the computer thinks.
// The game flow hands it the turn, then waits through the view; while the
// search runs, nothing but the search thread touches the engine's state, and
// what the analysis panel needs comes back as copies.
#pragma once

#include "engine/types.h"
#include "game/analysis.h"

namespace virelle {

class GameView;

// Starts SelectMove on the search thread. `waker` is woken (from the search
// thread) each time new figures or the result are ready.
void StartSearch(GameView& waker);

// Takes the oldest figures handed back and not yet taken; false when none.
bool TakeSearchFigures(AnalysisFigures& figures);

// Whether the search has ended; once it has, its result and the engine's
// state are the caller's again.
bool SearchEnded();
Square SearchResult();

// The search's NewBestMoveHook: a copy of the figures goes back to the
// window thread.
void HandBackNewBestMove();

// Blocks until the search has ended; with AbandonSearch set, milliseconds.
void AwaitSearchEnd();

}  // namespace virelle
