// Feeds arbitrary bytes to the load command as the content of a saved game
// and checks that the game left behind is sound: the file is either refused
// with the game untouched, or loaded into a consistent game that saves back
// as a sound file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/board.h"
#include "engine/random.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/silent_view.h"
#include "game/state.h"

namespace {

using namespace virelle;

SilentView silentView;

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsRingCell(int i) { return i < 10 || i >= 90 || i % 10 == 0 || i % 10 == 9; }

void RequireConsistentGame() {
  int black = 0;
  int white = 0;
  for (int i = 0; i < BoardCells; ++i) {
    if (IsRingCell(i)) {
      Require(Board[i] == Border);
    } else {
      Require(Board[i] == Empty || Board[i] == Black || Board[i] == White);
    }
    black += Board[i] == Black;
    white += Board[i] == White;
  }
  Require(DiscCount[Black] == black && DiscCount[White] == white);
  Require(MoveCount >= 0 && MoveCount <= RecordsInSaveFile);
  Require(SideToMove == Black || SideToMove == White);
  Require(GameMode == AgainstComputer || GameMode == TwoPlayers);
  Require(Level >= 1 && Level <= 12);
  Require(!Busy);
}

struct Game {
  std::array<std::int32_t, BoardCells> board;
  std::array<std::int32_t, 3> discs;
  std::int32_t moveCount, side, human, mode, level;

  static Game Take() { return {Board, DiscCount, MoveCount, SideToMove, HumanColour, GameMode, Level}; }
  bool operator==(const Game&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetView(&silentView);
  InitGameState();
  SeedRandom(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  silentView.Clear();
  const Game before = Game::Take();

  const bool loaded = LoadGameBytes(data, size);

  RequireConsistentGame();
  if (!loaded) {
    Require(Game::Take() == before);
    Require(silentView.messageCount == 1);
    return 0;
  }
  Require(silentView.messageCount == 0);
  // What was loaded saves back as a sound file of the same game.
  GameFileRecord record;
  FillGameRecord(record);
  Require(record.MoveCount == MoveCount);
  Require(IsSoundGameRecord(record));
  RequireConsistentGame();
  return 0;
}
