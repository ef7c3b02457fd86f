// Ending the game on a termination signal (SIGTERM, SIGINT, SIGHUP) as the
// close box ends it: the main window closes, so the settings are written once
// and nothing more is shown.
#pragma once

class QWidget;

namespace virelle {

// From now on those signals close the window, once the event loop runs. A
// second signal before the first was handled ends the program at once, as the
// signal would by default.
void CloseOnSignals(QWidget& window);

}  // namespace virelle
