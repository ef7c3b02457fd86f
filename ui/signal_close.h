// Ending the game on a termination signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT)
// as the close box ends it: the main window closes, so the settings are
// written once and nothing more is shown.
//
// No handler ever runs: the signals are blocked in every thread of the
// process and read by a thread of their own. The first asks the window
// thread to close, which it does once back in an event loop; whatever it is
// doing meanwhile (a save above all) goes on to its end. A second one ends
// the program even when that thread never comes back (stuck in a system
// call): if the window has not closed a second later (ten, once it has begun
// to close), the program ends at once, between two writes of a file, never
// in one, with the status 128 plus the signal's number. SIGQUIT is one of
// them too: a user's Ctrl+\ asks for no core dump.
#pragma once

class QWidget;

namespace virelle {

// Blocks the termination signals in the calling thread. Called first in
// main, before the windowing library or anything else starts a thread, it
// blocks them in the whole process: a thread is born with the mask of the
// thread that starts it.
void HoldTerminationSignals();

// From now on the termination signals close the window, read on a thread of
// their own that this starts. Should no descriptor or thread be had for
// them, the calling thread takes them again with their default action.
void CloseOnSignals(QWidget& window);

}  // namespace virelle
