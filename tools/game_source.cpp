// Reading a file of records for import and export: the file is cut into its
// games, and only the game asked for is read (or all of them, for a list).
#include "tools/game_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/world_score.h"
#include "game/file_errors.h"
#include "game/game_texts.h"
#include "game/save_file.h"
#include "tools/wthor_database.h"

namespace virelle::tool {
namespace {

// Far more than any file of games worth reading as text.
constexpr std::size_t TextLimit = 1 << 20;

std::string Shown(const std::string& source) { return source == "-" ? "standard input" : source; }

std::string GameName(int number, const GameTextEntry& entry) {
  return "game " + std::to_string(number) + " (line " + std::to_string(entry.line) + ")";
}

// The sign is always printed, as in +12 or -4, except for a draw, which the format would turn into
// +0.
std::string ResultText(const TextGame& game) {
  const TextGameEnd end = EndOfTextGame(game);
  if (!end.over) return "not over";
  const std::int32_t score = WorldRuleScore(end.black, end.white);
  char text[16];
  std::snprintf(text, sizeof text, "%+d", score);
  return score == 0 ? "0" : text;
}

// Passes have records of their own but are not moves: 60 records with 2 passes among them give "58
// moves".
std::string MovesText(const TextGame& game) {
  int moves = 0;
  for (int k = 0; k < game.recordCount; ++k) moves += game.records[k] != Pass;
  return std::to_string(moves) + (moves == 1 ? " move" : " moves");
}

// A saved game given where records are expected is one game, its own.
bool ReadSavedGame(const std::string& source, TextGame& game) {
  // Standard input can be read only once, so its bytes are left for ReadSourceBytes.
  if (source == "-") return false;
  GameFileRecord record;
  try {
    // False is not an error here: the callers go on to read the same source as text, and game is
    // left as it was.
    if (!ReadGameFile(source, record) || !IsSoundGameRecord(record)) return false;
  } catch (const std::system_error&) {
    return false;  // reading it as records says why
  }
  game = TextGameOfRecord(record);
  return true;
}

// One known name is enough to print the pair, the other side then staying blank. A full line reads
// "game 2: A - B, 58 moves, +12".
void PrintListLine(int number, const TextGame& game) {
  std::string line = "game " + std::to_string(number) + ": ";
  if (!game.blackName.empty() || !game.whiteName.empty()) line += game.blackName + " - " + game.whiteName + ", ";
  line += MovesText(game) + ", " + ResultText(game);
  std::printf("%s\n", line.c_str());
}

}  // namespace

// The command only opens the error messages. A source of exactly limit bytes is accepted, one byte
// more is refused.
std::string ReadSourceBytes(const std::string& source, const std::string& command, std::size_t limit) {
  const bool standardInput = source == "-";
  std::FILE* file = standardInput ? stdin : std::fopen(source.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error(command + ": " + Shown(source) + ": " + FileErrorText(errno));
  std::string text;
  char buffer[4096];
  // Reading stops at the first block that goes past the limit, so an endless input costs at most
  // limit + 4096 bytes of text.
  std::size_t n = 0;
  while (text.size() <= limit && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  // The error state is taken before fclose, which ends the stream and may change errno.
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  if (!standardInput) std::fclose(file);
  if (failed) throw std::runtime_error(command + ": " + Shown(source) + ": " + FileErrorText(error));
  if (text.size() > limit) {
    throw std::runtime_error(command + ": " + Shown(source) + ": longer than " + std::to_string(limit) +
                             " bytes, not a file of games");
  }
  return text;
}

// Number 0 means that no game was chosen, which will do only when the text holds no more than one;
// otherwise games count from 1. Databases are recognised by name before anything is read.
TextGame ReadSourceGame(const std::string& source, int number, const std::string& command) {
  if (IsWthorName(source)) return WthorTextGame(LoadWthorDatabase(source, command), number, source, command);
  TextGame saved;
  // A saved game holds a single game, so it answers to 0 or 1. A higher number goes on to the text
  // reading below.
  if (number <= 1 && ReadSavedGame(source, saved)) return saved;
  const std::string text = ReadSourceBytes(source, command, TextLimit);
  const std::vector<GameTextEntry> games = GameTextsOf(text);
  const int count = static_cast<int>(games.size());
  const std::string where = command + ": " + Shown(source) + ": ";
  if (number == 0 && count > 1) {
    throw std::runtime_error(where + "holds " + std::to_string(count) + " games; choose one with --game 1.." +
                             std::to_string(count) + " (--list shows them)");
  }
  if (number > count) {
    throw std::runtime_error(where + "holds " + std::to_string(count) + (count == 1 ? " game" : " games") +
                             ", not " + std::to_string(number));
  }
  // Both 0 and 1 lead to the first entry, and 3 to index 2.
  const int index = number == 0 ? 0 : number - 1;
  TextGame game;
  std::string error;
  // Only the chosen text is parsed, so a faulty game elsewhere in the file does not matter. The
  // message names the game only when there are several.
  if (!ReadGameText(games[index].text, game, error)) {
    throw std::runtime_error(where + (count > 1 ? GameName(index + 1, games[index]) + ": " : "") + error);
  }
  return game;
}

// Tries the kinds of source in the same order as ReadSourceGame, so that both take a given file
// for the same thing.
void ListSourceGames(const std::string& source, const std::string& command) {
  if (IsWthorName(source)) {
    const WthorDatabase database = LoadWthorDatabase(source, command);
    for (std::size_t i = 0; i < database.games.size(); ++i) std::printf("%s\n", WthorListLine(database, i).c_str());
    return;
  }
  TextGame saved;
  if (ReadSavedGame(source, saved)) {
    PrintListLine(1, saved);
    return;
  }
  const std::string text = ReadSourceBytes(source, command, TextLimit);
  const std::vector<GameTextEntry> games = GameTextsOf(text);
  for (std::size_t i = 0; i < games.size(); ++i) {
    TextGame game;
    std::string error;
    // A game that cannot be read keeps its line and its number, and the list goes on; the numbers
    // shown therefore stay those that ReadSourceGame takes.
    if (ReadGameText(games[i].text, game, error)) {
      PrintListLine(static_cast<int>(i) + 1, game);
    } else {
      std::printf("game %zu: refused (line %d): %s\n", i + 1, games[i].line, error.c_str());
    }
  }
}

}  // namespace virelle::tool
