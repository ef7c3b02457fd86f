// The game's record as the person at the board reads it: the moves and
// passes numbered, the line that can still be replayed after a take-back,
// the result, and the way back or forward to any of its records.
#pragma once

#include <cstdint>
#include <string>

#include "engine/types.h"

namespace virelle {

// The square of the last move played up to where the game stands (a pass
// leaves the move before it the last one); 0 when there is none.
Square LastPlayedSquare();

// The last record of the line: where the game stands, or the end of the
// line taken back that redo may replay.
std::int32_t RecordLineEnd();

// The colour that played record `record` of the line: the sides alternate
// record by record, passes included.
std::int32_t RecordColour(std::int32_t record);

// "12. Blancs : C4", "13. Noirs : passe"; a record taken back (above
// MoveCount) ends with " (annulé)".
std::string RecordLine(std::int32_t record);

// "les Noirs gagnent, 40 à 24", "égalité, 32 partout": the discs as the
// counters show them, the empty squares counting for nobody.
std::string ResultText(std::int32_t blackDiscs, std::int32_t whiteDiscs);
// The same after "Partie terminée : ".
std::string ResultLine(std::int32_t blackDiscs, std::int32_t whiteDiscs);

// Takes the game back or forward towards record `record` (0: the start)
// by whole undos and redos, which come to rest only where a person is to
// move: back to the first rest at or before it, forward to the first rest
// at or after it. Nothing happens while a long operation runs.
void GoToRecord(std::int32_t record);

}  // namespace virelle
