// Thinking on the player's time: while the person considers a move, the
// computer's choice is computed ahead for the positions after each of the
// person's legal moves, each on a runner of the lowest priority. Each
// ahead-search runs on the value seam with the very input the computer's
// turn would build, so a result is used only when the turn's input equals
// it: thinking ahead changes nothing but the wait. Everything here runs on
// the game flow's thread; the runners' own threads only search.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/selection.h"
#include "game/selection_runner.h"

namespace virelle {

// The profile's Reflexion: thinking ahead on (the default) or off.
extern bool ThinkAheadEnabled;

// Makes the table of ahead-searches and their runners, at start-up: nothing
// is allocated while playing.
void PrepareThinkingAhead();

// After a command: when a person is to move against the computer and
// nothing runs, the ahead-searches for the position as it stands are
// queued (kept as they are when the position is the same); otherwise all
// stop.
void UpdateThinkingAhead();

// A change of state: every ahead-search stops and every result is
// forgotten. Never waits. A search a turn took over is the turn's, and
// this never reaches it.
void StopThinkingAhead();

// Takes the results of the ahead-searches that have ended and hands the
// inputs still waiting to the runners that are free: at each wake of the
// searches (search_wake.h) while the person thinks.
void FollowThinkingAhead();

// GivenUp: taken over (Running), then given up by the turn.
enum class AheadAnswer { None, Done, Running, GivenUp };

// An ahead-search the turn took over: its runner is the turn's until the
// turn gives it back.
struct AdoptedSearch {
  SelectionRunner* runner = nullptr;
  bool normalPriority = false;  // the system gave it the normal priority back
  // When it was last watched, and the processor time it had then.
  std::chrono::steady_clock::time_point watchedSince{};
  std::int64_t watchedTime = 0;
};

// The computer's turn: the ahead-search of `input` (equal inputs only).
// Done: `result` is its result. Running: the turn takes it over, asking
// for the normal priority; its refreshes from the last one made on are the
// turn's to show. Either way every other ahead-search stops; None: all stop.
AheadAnswer AdoptAheadSearch(const SelectionInput& input, SelectionResult& result, AdoptedSearch& adopted);

// A taken-over search that the system left at the idle priority is watched
// every StarvationWatchMilliseconds: starved when it had less than half a
// core meanwhile (other work wants every core), or when the system cannot
// tell. The turn then gives it up and searches as without thinking ahead.
// False for a search at the normal priority.
constexpr int StarvationWatchMilliseconds = 100;
bool AdoptedSearchStarved(AdoptedSearch& adopted);
// The turn ends with the search it took over: the runner goes back to the
// ahead-searches (stopped first when `givenUp`, and the answer noted).
void GiveBackAdoptedSearch(AdoptedSearch& adopted, bool givenUp);

// Whether an ahead-search waits or runs, a stopped one until it has ended
// (for the tests and the tool).
bool ThinkingAhead();
// Blocks until every ahead-search has ended (for the tests and the tool).
void AwaitThinkingAhead();
// Follows the ahead-searches until `deadline` (the tool's person thinking).
void ThinkAheadUntil(std::chrono::steady_clock::time_point deadline);
// What the last computer's turn found thought ahead for its input.
AheadAnswer LastAheadAnswer();
// Whether the last take-over got the normal priority back (the system may
// refuse it to an unprivileged process: the search then goes on as it was).
bool AdoptedAtNormalPriority();

// The build of the fast search that the ahead-searches run from the next
// one on; the tests hold an ahead-search with one of their own.
void SetThinkAheadBuild(const FastSearchBuild& build);

}  // namespace virelle
