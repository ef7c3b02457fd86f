// Feeds arbitrary text to the readers of games as text: the one that import
// uses (move lists, GGF records, position lines) or, built with GGF_ONLY, the
// one behind the NBoard protocol's "set game". A refusal must come with one
// line and leave everything as it was; a game read must be a sound game that
// writes back, in both forms, as the same game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "fuzz/fuzz_support.h"
#include "game/game_text.h"

namespace {

using namespace virelle;

using fuzzing::Require;

bool SameGame(const TextGame& a, const TextGame& b) {
  if (a.cells != b.cells || a.startSide != b.startSide || a.recordCount != b.recordCount) return false;
  for (int k = 0; k < a.recordCount; ++k)
    if (a.records[k] != b.records[k]) return false;
  return true;
}

bool Read(std::string_view text, TextGame& game, std::string& error) {
#ifdef GGF_ONLY
  return ReadGgfGame(text, game, error);
#else
  return ReadGameText(text, game, error);
#endif
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fuzzing::EngineState before = fuzzing::EngineState::Take();
  TextGame game = StandardTextGame();
  const TextGame untouched = game;
  std::string error;
  const bool read = Read(text, game, error);
  Require(fuzzing::EngineState::Take() == before);
  if (!read) {
    Require(!error.empty() && error.find('\n') == std::string::npos);
    Require(SameGame(game, untouched));
    return 0;
  }
  Require(game.recordCount >= 0 && game.recordCount <= RecordsInSaveFile);
  Require(game.startSide == Black || game.startSide == White);
  TextGame again;
  Require(ReadGgfGame(GgfText(game, "a", "b"), again, error));
  Require(SameGame(again, game));
  Require(ReadGameText(MoveListText(game), again, error));
  Require(again.cells == game.cells && again.startSide == game.startSide);
  Require(fuzzing::EngineState::Take() == before);
  return 0;
}
