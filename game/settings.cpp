#include "game/settings.h"

#include <optional>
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
// Reflexion as it stood in the profile, whatever it says; none when absent.
// Only "0" turns thinking ahead off.
std::optional<std::string> reflexionRead;

}  // namespace

void ReadSettings() {
  Level = GetProfileInt(Section, "Niveau", Level);
  if (Level < 1 || Level > 9) Level = 4;
  if (GetProfileInt(Section, "Trace", 0) == 1) TraceEnabled = true;
  TraceAtStart = TraceEnabled;
  std::string reflexion;
  reflexionRead.reset();
  if (GetProfileText(Section, "Reflexion", reflexion)) reflexionRead = reflexion;
  ThinkAheadEnabled = reflexionRead != "0";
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
  if (reflexionRead) WriteProfileString(Section, "Reflexion", *reflexionRead);
  WriteAidSettings();
}

}  // namespace virelle
