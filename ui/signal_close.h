// Ending the game on a termination signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT)
// as the close box ends it: the main window closes, so the settings are
// written once and nothing more is shown.
//
// No handler ever runs: the signals are blocked in every thread of the
// process and read as data on the window thread's event loop. Whatever that
// thread is doing when they come (a save above all) goes on to its end,
// however many come; the window closes once the thread is back in an event
// loop. SIGQUIT closes the game too: a user's Ctrl+\ asks for no core dump.
#pragma once

class QWidget;

namespace virelle {

// Blocks the termination signals in the calling thread. Called first in
// main, before the windowing library or anything else starts a thread, it
// blocks them in the whole process: a thread is born with the mask of the
// thread that starts it.
void HoldTerminationSignals();

// From now on the termination signals close the window, read on its
// thread's event loop. Should no descriptor be left to read them through,
// that thread takes them again with their default action.
void CloseOnSignals(QWidget& window);

}  // namespace virelle
