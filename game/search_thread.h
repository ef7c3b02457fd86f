// The computer's searches run on a thread of their own, started once, so that
// the window thread keeps handling its messages while the computer thinks.
// The game flow hands over a search as a value (a SelectionInput): the
// search thread runs it on its own context, one after another in the order
// queued, and hands back values: a copy of the analysis panel's figures at
// each new best root move, and the result. Nothing of the program-wide state
// is touched by the search thread.
#pragma once

#include <cstdint>

#include "engine/selection.h"
#include "game/analysis.h"

namespace virelle {

class GameView;

// A queued search; 0 is none.
using SearchTicket = std::uint64_t;
constexpr SearchTicket NoSearch = 0;
// How many searches may wait or run at once, their results not yet taken.
constexpr int SearchQueueCapacity = 8;

// Queues a search of `input`, whose panel counts its time from `searchStart`
// (clock days). `waker` is woken (from the search thread) each time figures
// or the result are ready. NoSearch when the queue is full: the search is
// refused, and nothing of it will run.
SearchTicket QueueSearch(const SelectionInput& input, double searchStart, GameView& waker);

// The analysis panel's figures of a refresh, its time counted from
// `searchStart` (clock days) to now.
AnalysisFigures FiguresOf(const PanelFigures& panel, double searchStart);

// Takes the oldest figures of a search not yet taken; false when none.
bool TakeSearchFigures(SearchTicket ticket, AnalysisFigures& figures);

// Whether the search has ended (or was never queued, or is forgotten).
bool SearchEnded(SearchTicket ticket);

// The result of an ended search, which is then forgotten: its place in the
// queue is free again. A search stopped, refused or forgotten says `stopped`.
SelectionResult TakeSearchResult(SearchTicket ticket);

// Stops a search: one still waiting never runs, the running one stops
// within milliseconds. Neither waits.
void StopSearch(SearchTicket ticket);
void StopAllSearches();

// Whether a search waits or runs.
bool SearchesPending();

// Blocks until the search has ended; after a stop, milliseconds.
void AwaitSearch(SearchTicket ticket);

// For a view that goes away: its searches stop, the running one is awaited,
// and all are forgotten, so that the search thread never wakes it again.
void StopAndForgetSearches(const GameView& waker);

// Makes the search thread's queue and context, at start-up: nothing is
// allocated while playing.
void PrepareSearchThread();

// The build of the fast search that the search thread runs from the next
// search on; the tests hold the search with one of their own.
void SetSearchThreadBuild(const FastSearchBuild& build);

}  // namespace virelle
