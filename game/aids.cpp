/*
 * Keeps the chosen aids in step with the profile, one table of keys and member pointers serving
 * both the read and the write.
 */
#include "game/aids.h"

#include "game/profile.h"

namespace virelle {

Aids ChosenAids;

namespace {

constexpr const char* Section = "Aides";

struct AidKey {
  const char* key;
  bool Aids::*aid;
};

constexpr AidKey AidKeys[] = {
    {"DernierCoup", &Aids::lastMove},
    {"CoupsPossibles", &Aids::possibleMoves},
    {"ListeCoups", &Aids::moveList},
};

Aids aidsRead;

}  // namespace

void ReadAidSettings() {
  for (const AidKey& entry : AidKeys) ChosenAids.*entry.aid = GetProfileInt(Section, entry.key, 0) == 1;
  aidsRead = ChosenAids;
}

void WriteAidSettings() {
  for (const AidKey& entry : AidKeys) {
    const bool on = ChosenAids.*entry.aid;
    if (on != aidsRead.*entry.aid) WriteProfileString(Section, entry.key, on ? "1" : "0");
  }
  // The new baseline: a second write with nothing changed since finds no difference and writes no
  // key.
  aidsRead = ChosenAids;
}

}  // namespace virelle
