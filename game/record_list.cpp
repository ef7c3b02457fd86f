#include "game/record_list.h"

#include <algorithm>

#include "engine/board.h"
#include "game/commands.h"
#include "game/state.h"
#include "game/undo.h"

namespace virelle {

Square LastPlayedSquare() {
  for (std::int32_t record = MoveCount; record >= 1; --record)
    if (History[record].square != Pass) return History[record].square;
  return 0;
}

std::int32_t RecordLineEnd() { return std::max(MoveCount, RedoLimit); }

std::int32_t RecordColour(std::int32_t record) {
  // Record MoveCount was played by the side that is no longer to move.
  const bool sameAsLast = (MoveCount - record) % 2 == 0;
  return sameAsLast ? Opponent(SideToMove) : SideToMove;
}

std::string RecordLine(std::int32_t record) {
  std::string line = std::to_string(record) + ". ";
  line += RecordColour(record) == Black ? "Noirs : " : "Blancs : ";
  const Square square = History[record].square;
  line += square == Pass ? std::string("passe") : std::string(SquareName(square).c_str());
  if (record > MoveCount) line += " (annulé)";
  return line;
}

std::string ResultText(std::int32_t blackDiscs, std::int32_t whiteDiscs) {
  if (blackDiscs == whiteDiscs) return "égalité, " + std::to_string(blackDiscs) + " partout";
  const bool blackWins = blackDiscs > whiteDiscs;
  const std::string winner = std::to_string(std::max(blackDiscs, whiteDiscs));
  const std::string loser = std::to_string(std::min(blackDiscs, whiteDiscs));
  return std::string(blackWins ? "les Noirs gagnent, " : "les Blancs gagnent, ") + winner + " à " + loser;
}

std::string ResultLine(std::int32_t blackDiscs, std::int32_t whiteDiscs) {
  return "Partie terminée : " + ResultText(blackDiscs, whiteDiscs);
}

void GoToRecord(std::int32_t record) {
  RunCommand(Command::GoToRecord, [record] {
    // Each step must move the game: a refused or empty undo or redo ends
    // the walk. A walk back that rests before the record stays there.
    if (MoveCount > record) {
      while (MoveCount > record) {
        const std::int32_t before = MoveCount;
        Undo();
        if (MoveCount == before) return;
      }
      return;
    }
    while (MoveCount < record && RedoLimit > MoveCount) {
      const std::int32_t before = MoveCount;
      Redo();
      if (MoveCount == before) return;
    }
  });
}

}  // namespace virelle
