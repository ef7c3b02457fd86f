// Reading WTHOR databases: every field is taken from a bounded span, after
// the length of the whole file has been checked against its header.
#include "game/wthor.h"

#include <string>

#include "engine/board.h"

namespace virelle {

namespace {

// Decodes the binary records of games and names into WthorGame values and UTF-8 strings, and
// replays one such record as a TextGame. Both readers start with ReadHeader, hold the count it
// announces against the room left in the bytes, and index the entries after that, because Word and
// LongWord check no bounds themselves. Results are built in locals and handed over just before
// returning true, so a refusal changes nothing of the caller's but `error`.
std::uint16_t Word(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t LongWord(std::span<const unsigned char> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(Word(bytes, at)) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

std::string AtOffset(std::size_t offset) { return "at offset " + std::to_string(offset) + ": "; }

// Both kinds of file begin with the same header, so the two readers share this and each picks the
// count it needs, `games` or `names`. A short file is reported at its own size, the offset where
// the data stops.
bool ReadHeader(std::span<const unsigned char> bytes, WthorHeader& header, std::string& error) {
  if (bytes.size() < WthorHeaderSize) {
    error = AtOffset(bytes.size()) + "the file ends inside its 16-byte header";
    return false;
  }
  for (int i = 0; i < 4; ++i) header.created[i] = bytes[i];
  header.games = LongWord(bytes, 4);
  header.names = Word(bytes, 8);
  header.year = Word(bytes, 10);
  header.boardSize = bytes[12];
  header.gameType = bytes[13];
  header.depth = bytes[14];
  return true;
}

// Latin-1 to UTF-8, up to the first zero byte.
std::string NameText(std::span<const unsigned char> field) {
  // From 0xa0 up, each byte becomes two: 0xe9 gives 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
  // Control characters turn into spaces before the trimming at the end, so trailing ones vanish
  // with the padding.
  std::string name;
  for (unsigned char c : field) {
    if (c == 0) break;
    if (c < 0x20 || c == 0x7f) {
      name += ' ';
    } else if (c < 0x80) {
      name += static_cast<char>(c);
    } else if (c < 0xa0) {
      name += '?';  // control characters of Latin-1
    } else {
      name += static_cast<char>(0xc0 | c >> 6);
      name += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

bool ReadWthorGames(std::span<const unsigned char> bytes, WthorHeader& header, std::vector<WthorGame>& games,
                    std::string& error) {
  WthorHeader read;
  if (!ReadHeader(bytes, read, error)) return false;
  if (read.boardSize != 0 && read.boardSize != 8) {
    error = AtOffset(12) + "a board of " + std::to_string(read.boardSize) + " squares a side, not 8";
    return false;
  }
  if (read.gameType != 0) {
    error = AtOffset(13) + "a file of solitaires (type " + std::to_string(read.gameType) + "), not of games";
    return false;
  }
  const std::size_t count = read.games;
  // Whole games that fit after the header. With 160 bytes and 3 games announced, 144 / 68 gives 2,
  // and the message says the file ends inside game 3.
  const std::size_t room = (bytes.size() - WthorHeaderSize) / WthorGameSize;
  if (count > room) {
    error = AtOffset(bytes.size()) + "the file ends inside game " + std::to_string(room + 1) + " of the " +
            std::to_string(count) + " its header announces";
    return false;
  }
  // The check above ensures that the announced games fit, so the subtraction in the message cannot
  // wrap. One game ends at 16 + 68 = 84; a file of 90 bytes is refused for 6 bytes too many.
  if (bytes.size() != WthorGameOffset(count)) {
    error = AtOffset(WthorGameOffset(count)) + std::to_string(bytes.size() - WthorGameOffset(count)) +
            " bytes after the last of the " + std::to_string(count) + " games its header announces";
    return false;
  }
  // Allocated after the count has been checked against the file's size, so a damaged header cannot
  // ask for more games than the bytes hold.
  std::vector<WthorGame> all(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = WthorGameOffset(i);
    WthorGame& game = all[i];
    game.tournament = Word(bytes, at);
    game.black = Word(bytes, at + 2);
    game.white = Word(bytes, at + 4);
    game.blackDiscs = bytes[at + 6];
    game.theoretical = bytes[at + 7];
    for (std::size_t m = 0; m < game.moves.size(); ++m) game.moves[m] = bytes[at + 8 + m];
  }
  header = read;
  games = std::move(all);
  return true;
}

bool ReadWthorNames(std::span<const unsigned char> bytes, std::size_t entrySize, std::vector<std::string>& names,
                    std::string& error) {
  WthorHeader header;
  if (!ReadHeader(bytes, header, error)) return false;
  const std::size_t count = header.names;
  // `entrySize` must not be zero, as it divides here. Unlike the games, names may be followed by
  // further bytes: just a file too short for its count is refused.
  const std::size_t room = (bytes.size() - WthorHeaderSize) / entrySize;
  if (count > room) {
    error = AtOffset(bytes.size()) + "the file ends inside name " + std::to_string(room + 1) + " of the " +
            std::to_string(count) + " its header announces";
    return false;
  }
  std::vector<std::string> all;
  all.reserve(count);
  for (std::size_t i = 0; i < count; ++i) all.push_back(NameText(bytes.subspan(WthorHeaderSize + i * entrySize, entrySize)));
  names = std::move(all);
  return true;
}

bool TextGameOfWthor(const WthorGame& game, std::size_t offset, TextGame& text, std::string& error) {
  TextGame replayed = StandardTextGame();
  // The first zero byte ends the moves, and a full record of 60 has none. The loop after this
  // refuses a move behind that zero, which would otherwise be dropped silently.
  std::size_t played = 0;
  while (played < game.moves.size() && game.moves[played] != 0) ++played;
  for (std::size_t m = played; m < game.moves.size(); ++m) {
    if (game.moves[m] != 0) {
      error = AtOffset(offset + 8 + m) + "move " + std::to_string(m + 1) + " (byte " +
              std::to_string(game.moves[m]) + ") after the end of the moves";
      return false;
    }
  }
  for (std::size_t m = 0; m < played; ++m) {
    const std::string where = AtOffset(offset + 8 + m) + "move " + std::to_string(m + 1) + ": ";
    // Byte 56 is row 5, column 6. Values such as 50 or 59 have a column off the board and must be
    // refused here, before the byte is cast to a Square.
    const int row = game.moves[m] / 10, column = game.moves[m] % 10;
    if (row < 1 || row > 8 || column < 1 || column > 8) {
      error = where + "byte " + std::to_string(game.moves[m]) + " is not a square";
      return false;
    }
    std::string why;
    if (!AppendTextMove(replayed, static_cast<Square>(game.moves[m]), why)) {
      error = where + why.substr(why.find(": ") + 2);  // the record's own count of moves left out
      return false;
    }
  }
  // Read once more as a move list, so that a game played to its end closes
  // with the two passes the game records.
  TextGame finished;
  if (!ReadGameText(MoveListText(replayed), finished, error)) return false;
  text = finished;
  return true;
}

}  // namespace virelle
