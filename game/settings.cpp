#include "game/settings.h"

#include <string>

#include "engine/sides.h"
#include "game/aids.h"
#include "game/profile.h"
#include "game/state.h"
#include "game/think_ahead.h"

namespace virelle {

bool TraceAtStart = false;

namespace {

constexpr const char* Section = "Virelle Windows";
bool settingsWritten = false;
// Reflexion as it stood in the profile: -1 when absent (thinking ahead on).
int reflexionRead = -1;

}  // namespace

void ReadSettings() {
  Level = GetProfileInt(Section, "Niveau", Level);
  if (Level < 1 || Level > 9) Level = 4;
  if (GetProfileInt(Section, "Trace", 0) == 1) TraceEnabled = true;
  TraceAtStart = TraceEnabled;
  reflexionRead = GetProfileInt(Section, "Reflexion", -1);
  ThinkAheadEnabled = reflexionRead != 0;
  settingsWritten = false;
  ReadAidSettings();
}

void WriteSettings() {
  // The main window may go away more than once on its way out (close box,
  // "&Quitter", the end of the program); the profile is written the first time.
  if (settingsWritten) return;
  settingsWritten = true;
  WriteProfileString(Section, "Niveau", std::to_string(Level));
  if (TraceEnabled != TraceAtStart) WriteProfileString(Section, "Trace", TraceEnabled ? "1" : "0");
  // No window sets it: it goes back as it was read, and stays absent when it was.
  if (reflexionRead != -1) WriteProfileString(Section, "Reflexion", reflexionRead == 0 ? "0" : "1");
  WriteAidSettings();
}

}  // namespace virelle
