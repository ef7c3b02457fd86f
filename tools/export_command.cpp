// `export`: a saved game as other Othello programs read it, a move list or a
// GGF record; or, with --game N, one game of a file of records in either form,
// and with --list the games of such a file.
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "game/game_text.h"
#include "game/save_file.h"
#include "game/state.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "game/file_errors.h"
#include "tools/game_source.h"

namespace virelle::tool {
namespace {

struct ExportRequest {
  std::string file;
  bool ggf = false;
  int game = 0;  // with --game or --list, FILE is a file of records, not a saved game
  bool list = false;
};

ExportRequest ParseExportArguments(Arguments arguments) {
  ExportRequest request;
  bool haveFile = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--list") {
      request.list = true;
      continue;
    }
    if (!IsOptionArgument(argument)) {
      if (haveFile) throw CommandLineError("export: more than one FILE");
      if (argument.empty()) throw CommandLineError("export: the FILE name is empty");
      request.file = argument;
      haveFile = true;
      continue;
    }
    const Option option = TakeOption(arguments, i, "export", {"--format", "--game"});
    if (option.name == "--game") {
      request.game = static_cast<int>(ParseWholeNumber(option.value, 1, 1000000, "export: --game"));
      continue;
    }
    if (option.value != "moves" && option.value != "ggf") {
      throw CommandLineError("export: --format takes moves or ggf, not '" + std::string(option.value) + "'");
    }
    request.ggf = option.value == "ggf";
  }
  if (!haveFile) throw CommandLineError("export: missing FILE");
  return request;
}

GameFileRecord ReadSoundRecord(const std::string& file) {
  GameFileRecord record;
  bool read = false;
  try {
    read = ReadGameFile(file, record);
  } catch (const std::system_error& error) {
    throw std::runtime_error("export: " + file + ": " + FileErrorText(error.code()));
  }
  if (!read || !IsSoundGameRecord(record)) {
    throw std::runtime_error("export: " + file + ": not a Virelle saved game");
  }
  return record;
}

// The players as the game knew them: the computer with its level, or a human.
std::string PlayerName(const GameFileRecord& record, std::int32_t colour) {
  // LevelAndMode packs the level times 256 plus the mode: level 6 is stored as 1536 plus the mode,
  // so the remainder gives the mode and the quotient the level.
  const bool againstComputer = record.LevelAndMode % 256 == AgainstComputer;
  // Black and White add up to 3, so 3 minus the human's colour is the computer's.
  if (againstComputer && colour == 3 - record.HumanColour) {
    return "Virelle niveau " + std::to_string(record.LevelAndMode / 256);
  }
  return "Humain";
}

// When the game was saved, for the record's date: a saved game holds no date
// of its own, and its file's last change is the save.
std::optional<std::int64_t> SavedAt(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::int64_t>(status.st_mtime);
}

}  // namespace

int ExportCommand(Arguments arguments) {
  const ExportRequest request = ParseExportArguments(arguments);
  if (request.list) {
    ListSourceGames(request.file, "export");
    return 0;
  }
  if (request.game > 0) {
    // One game of a file of records, in the other form: its players as the
    // file names them, no date (the file's is not the game's).
    const TextGame game = ReadSourceGame(request.file, request.game, "export");
    const std::string text = request.ggf ? GgfText(game, game.blackName, game.whiteName) : MoveListText(game);
    std::printf("%s\n", text.c_str());
    return 0;
  }
  const GameFileRecord record = ReadSoundRecord(request.file);
  const TextGame game = TextGameOfRecord(record);
  // A saved game holds no clock and no evaluation of its moves: its record
  // has no TI and no /eval/time.
  const std::string black = PlayerName(record, Black), white = PlayerName(record, White);
  const std::string text = request.ggf ? GgfText(game, GgfHeader{black, white, SavedAt(request.file)})
                                       : MoveListText(game);
  std::printf("%s\n", text.c_str());
  return 0;
}

}  // namespace virelle::tool
