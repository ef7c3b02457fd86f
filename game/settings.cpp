#include "game/settings.h"

#include <string>

#include "engine/sides.h"
#include "game/profile.h"
#include "game/state.h"

namespace virelle {

bool TraceAtStart = false;

namespace {

constexpr const char* Section = "Virelle Windows";
bool settingsWritten = false;

}  // namespace

void ReadSettings() {
  Level = GetProfileInt(Section, "Niveau", Level);
  if (Level < 1 || Level > 9) Level = 4;
  if (GetProfileInt(Section, "Trace", 0) == 1) TraceEnabled = true;
  TraceAtStart = TraceEnabled;
  settingsWritten = false;
}

void WriteSettings() {
  // The main window may go away more than once on its way out (close box,
  // "&Quitter", the end of the program); the profile is written the first time.
  if (settingsWritten) return;
  settingsWritten = true;
  WriteProfileString(Section, "Niveau", std::to_string(Level));
  if (TraceEnabled != TraceAtStart) WriteProfileString(Section, "Trace", TraceEnabled ? "1" : "0");
}

}  // namespace virelle
