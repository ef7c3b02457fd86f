// The two settings kept in the user's profile: the level and the analysis panel.
#pragma once

namespace virelle {

// TraceEnabled as it stood once the profile was read: "Trace" is written at
// the end only when it changed.
extern bool TraceAtStart;

void ReadSettings();
// Writes the settings once per run; later calls do nothing.
void WriteSettings();

}  // namespace virelle
