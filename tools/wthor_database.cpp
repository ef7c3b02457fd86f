// The tool's side of WTHOR databases: the files found beside the .wtb, and
// its games as lines of a list or as games to import.
#include "tools/wthor_database.h"

#include <cctype>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <system_error>

#include "tools/game_source.h"

namespace virelle::tool {
namespace {

namespace fs = std::filesystem;

// A year's database is a few hundred kilobytes; the whole archive in one file
// a few tens of megabytes.
constexpr std::size_t DatabaseLimit = std::size_t{256} << 20;
// 16 MiB, the limit NamesOf hands to ReadSourceBytes for a .jou or a .trn.
constexpr std::size_t NamesLimit = std::size_t{16} << 20;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for a
// negative value other than EOF, which a plain char above 127 can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The .jou or .trn for the database: the one named like it, else the
// federation's own name for it (WTHOR.JOU, WTHOR.TRN), in any case.
std::string NamesFileBeside(const std::string& file, const std::string& extension) {
  const fs::path path(file);
  // For "data/WTH_1998.wtb" and ".jou", own is "wth_1998.jou" and common is "wthor.jou". The
  // folder is listed and lowered names compared, since a file system may tell cases apart.
  const std::string own = Lower(path.stem().string() + extension), common = "wthor" + extension;
  std::string found;
  std::error_code error;
  // A bare file name has an empty parent path, which could not be listed; it stands for the
  // current folder.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The error_code forms do not throw for a folder that cannot be listed: the loop ends and the
  // names count as not found. Entries come in no set order, so a common name is only remembered
  // while the database's own name, which wins, may still follow.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = Lower(entry->path().filename().string());
    if (name == own) return entry->path().string();
    if (name == common) found = entry->path().string();
  }
  return found;
}

// No file is no error and gives an empty list, which NameOf copes with. A file that is there but
// cannot be read or is damaged does raise.
std::vector<std::string> NamesOf(const std::string& file, std::size_t entrySize, const std::string& command) {
  if (file.empty()) return {};
  const std::string bytes = ReadSourceBytes(file, command, NamesLimit);
  std::vector<std::string> names;
  std::string error;
  if (!ReadWthorNames(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), entrySize,
                      names, error)) {
    throw std::runtime_error(command + ": " + file + ": " + error);
  }
  return names;
}

// The number indexes the list from 0. Past its end, or at an empty entry, the number itself stands
// in: 12 gives "#12".
std::string NameOf(const std::vector<std::string>& names, std::size_t number) {
  if (number < names.size() && !names[number].empty()) return names[number];
  // Built in two steps: GCC 12 warns falsely (-Wrestrict) on a literal plus a string.
  std::string name = "#";
  name += std::to_string(number);
  return name;
}

}  // namespace

// The size test keeps the subtraction from wrapping round on a short name, and refuses a bare
// ".wtb".
bool IsWthorName(const std::string& file) { return file.size() > 4 && Lower(file.substr(file.size() - 4)) == ".wtb"; }

// The games are read first, so a damaged .wtb is reported before the names' files are looked for.
WthorDatabase LoadWthorDatabase(const std::string& file, const std::string& command) {
  const std::string bytes = ReadSourceBytes(file, command, DatabaseLimit);
  WthorDatabase database;
  std::string error;
  if (!ReadWthorGames(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), database.header,
                      database.games, error)) {
    throw std::runtime_error(command + ": " + file + ": " + error);
  }
  database.players = NamesOf(NamesFileBeside(file, ".jou"), WthorPlayerNameSize, command);
  database.tournaments = NamesOf(NamesFileBeside(file, ".trn"), WthorTournamentNameSize, command);
  return database;
}

// The index counts from 0 and must be below the number of games, as it is not checked here; the
// line shows it from 1.
std::string WthorListLine(const WthorDatabase& database, std::size_t index) {
  const WthorGame& game = database.games[index];
  // With the empty squares given to the winner the two counts add up to 64, so Black's is enough:
  // 36 gives "36-28".
  const int black = game.blackDiscs;
  return "game " + std::to_string(index + 1) + ": " + NameOf(database.players, game.black) + " - " +
         NameOf(database.players, game.white) + ", " + NameOf(database.tournaments, game.tournament) + " " +
         std::to_string(database.header.year) + ", " + std::to_string(black) + "-" + std::to_string(64 - black);
}

// Number 0 means that none was chosen, which is accepted only when the database holds a single
// game. The error for several games names the range to choose from.
TextGame WthorTextGame(const WthorDatabase& database, int number, const std::string& file, const std::string& command) {
  const std::size_t count = database.games.size();
  const std::string where = command + ": " + file + ": ";
  if (count == 0) throw std::runtime_error(where + "holds no games");
  if (number == 0 && count != 1) {
    throw std::runtime_error(where + "holds " + std::to_string(count) + " games; choose one with --game 1.." +
                             std::to_string(count) + " (--list shows them)");
  }
  // A negative number needs no test of its own: -1 becomes -2, which wraps to a huge index and is
  // refused just below.
  const std::size_t index = number == 0 ? 0 : static_cast<std::size_t>(number - 1);
  if (index >= count) {
    throw std::runtime_error(where + "holds " + std::to_string(count) + (count == 1 ? " game" : " games") +
                             ", not " + std::to_string(number));
  }
  TextGame game;
  std::string error;
  if (!TextGameOfWthor(database.games[index], WthorGameOffset(index), game, error)) {
    throw std::runtime_error(where + "game " + std::to_string(index + 1) + " " + error);
  }
  game.blackName = NameOf(database.players, database.games[index].black);
  game.whiteName = NameOf(database.players, database.games[index].white);
  return game;
}

}  // namespace virelle::tool
