// The aids at the board: the last move marked, the possible moves marked,
// the list of moves. Each is off until the person turns it on; they are kept
// in the profile in a section of their own, "Aides".
#pragma once

namespace virelle {

struct Aids {
  bool lastMove = false;       // "DernierCoup": a mark on the last move played
  bool possibleMoves = false;  // "CoupsPossibles": a mark on each square a person may play
  bool moveList = false;       // "ListeCoups": the list of moves is open
  bool operator==(const Aids&) const = default;
};

extern Aids ChosenAids;

// Called by ReadSettings and WriteSettings. A key is written only once its
// aid differs from what was read, so that a profile whose aids were never
// touched is written back as it was.
void ReadAidSettings();
void WriteAidSettings();

}  // namespace virelle
