// Feeds arbitrary bytes to the readers of WTHOR databases (the games of a
// .wtb, then the names of a .jou and a .trn): a refusal names an offset
// within the file, a database read holds exactly the games its length
// allows, and each game replays into a sound game or is refused on one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/wthor.h"

namespace {

using namespace virelle;

using fuzzing::Require;

void RequireOffsetWithin(const std::string& error, std::size_t size) {
  Require(error.rfind("at offset ", 0) == 0 && error.find('\n') == std::string::npos);
  Require(std::strtoull(error.c_str() + 10, nullptr, 10) <= size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::StartHeadlessGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  WthorHeader header;
  std::vector<WthorGame> games;
  std::string error;
  if (ReadWthorGames(bytes, header, games, error)) {
    Require(WthorGameOffset(games.size()) == size && games.size() == header.games);
    for (std::size_t i = 0; i < games.size() && i < 64; ++i) {
      TextGame game;
      if (TextGameOfWthor(games[i], WthorGameOffset(i), game, error)) {
        Require(game.recordCount >= 0 && game.recordCount <= RecordsInSaveFile);
      } else {
        RequireOffsetWithin(error, size);
      }
    }
  } else {
    RequireOffsetWithin(error, size);
  }
  for (std::size_t entry : {WthorPlayerNameSize, WthorTournamentNameSize}) {
    std::vector<std::string> names;
    if (ReadWthorNames(bytes, entry, names, error)) {
      Require(WthorHeaderSize + names.size() * entry <= size);
    } else {
      RequireOffsetWithin(error, size);
    }
  }
  return 0;
}
