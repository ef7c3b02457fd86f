// The one way a search tells its waiter that something came: a new best
// move, or its end. It is made once and never goes away, so a search that
// ends late never touches a window that is gone, and giving the signal takes
// no lock, so a search at the idle priority holds nothing a waiter needs.
#pragma once

namespace virelle {

// From any thread: whoever waits for a search wakes up.
void WakeSearchWaiter();

// Whether a wake came since the last one taken; takes it.
bool TakeSearchWake();

// Blocks until a wake came (taking it), or `milliseconds` have passed
// (negative: no bound). For a waiter without an event loop of its own.
void AwaitSearchWake(int milliseconds);

// A descriptor that becomes readable at each wake, for an event loop to
// watch; reading it (ReadSearchWakeDescriptor) lets it rest again.
int SearchWakeDescriptor();
void ReadSearchWakeDescriptor();

}  // namespace virelle
