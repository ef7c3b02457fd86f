// Feeds arbitrary text to the cutting of a file into its games, then reads
// each of its games as import would: every game a text of the file, lines in
// order, and each reading one that refuses on one line or reads a sound game,
// the program's game untouched either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "fuzz/fuzz_support.h"
#include "game/game_text.h"
#include "game/game_texts.h"

namespace {

using namespace virelle;

using fuzzing::Require;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fuzzing::EngineState before = fuzzing::EngineState::Take();
  const std::vector<GameTextEntry> games = GameTextsOf(text);
  Require(!games.empty());
  int line = 1;
  std::size_t total = 0;
  for (const GameTextEntry& entry : games) {
    Require(entry.line >= line);
    line = entry.line;
    total += entry.text.size();
    TextGame game;
    std::string error;
    if (ReadGameText(entry.text, game, error)) {
      Require(game.recordCount >= 0 && game.recordCount <= RecordsInSaveFile);
    } else {
      Require(!error.empty() && error.find('\n') == std::string::npos);
    }
  }
  Require(total <= size + games.size());  // the games are the file's, once each (a joined line gains its "\n")
  Require(fuzzing::EngineState::Take() == before);
  return 0;
}
