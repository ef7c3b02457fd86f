// Thinking on the player's time: while the person considers a move, the
// computer's choice is computed ahead for the positions after each of the
// person's legal moves, on threads of the lowest priority. Each ahead-search
// runs on the value seam with the very input the computer's turn would
// build, so a result is used only when the turn's input equals it: thinking
// ahead changes nothing but the wait. All but the worker threads' own loop
// runs on the window thread.
#pragma once

#include "engine/selection.h"

namespace virelle {

class GameView;

// The profile's Reflexion: thinking ahead on (the default) or off.
extern bool ThinkAheadEnabled;

// Makes the workers, their contexts and the table of ahead-searches, at
// start-up: nothing is allocated while playing.
void PrepareThinkingAhead();

// After a command: when a person is to move against the computer and
// nothing runs, the ahead-searches for the position as it stands are
// queued (kept as they are when the position is the same); otherwise all
// stop.
void UpdateThinkingAhead();

// A change of state: every ahead-search stops and every result is
// forgotten. Never waits.
void StopThinkingAhead();

// GivenUp: taken over (Running), then given up by the turn.
enum class AheadAnswer { None, Done, Running, GivenUp };

// The computer's turn: the ahead-search of `input` (equal inputs only).
// Done: `result` is its result. Running: the turn takes it over, at the
// normal priority; its refreshes from now on wake `waker`. Either way every
// other ahead-search stops; None: all stop.
AheadAnswer AdoptAheadSearch(const SelectionInput& input, GameView& waker, SelectionResult& result);

// The taken-over search: its refreshes in order, from the last one made
// before it was taken over; whether it has ended; its result (`stopped` when
// it was stopped meanwhile).
bool TakeAdoptedFigures(PanelFigures& figures);
bool AdoptedSearchEnded();
SelectionResult TakeAdoptedResult();

// A taken-over search that the system left at the idle priority is watched
// every StarvationWatchMilliseconds: starved when it had less than half a
// core meanwhile (other work wants every core), or when the system cannot
// tell. The turn then gives it up and searches as without thinking ahead.
// False for a search at the normal priority.
constexpr int StarvationWatchMilliseconds = 100;
bool AdoptedSearchStarved();
// Every ahead-search stops, the taken-over one too, as StopThinkingAhead.
void GiveUpAdoptedSearch();

// Whether an ahead-search waits or runs, a stopped one until it has ended
// (for the tests and the tool).
bool ThinkingAhead();
// Blocks until every ahead-search has ended (for the tests and the tool).
void AwaitThinkingAhead();
// What the last computer's turn found thought ahead for its input.
AheadAnswer LastAheadAnswer();
// Whether the last take-over got the normal priority back (the system may
// refuse it to an unprivileged process: the search then goes on as it was).
bool AdoptedAtNormalPriority();

// The build of the fast search that the ahead-searches run from the next
// one on; the tests hold an ahead-search with one of their own.
void SetThinkAheadBuild(const FastSearchBuild& build);

// For a view that goes away: it is never woken again.
void ForgetAheadWaker(const GameView& waker);

}  // namespace virelle
