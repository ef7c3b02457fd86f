// WTHOR databases read from bytes laid out by hand: the games replayed with
// the passes the file leaves out, the names in UTF-8, and damaged or
// truncated files refused with the offset at fault.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/board.h"
#include "game/wthor.h"
#include "game_test_support.h"
#include "tests/wthor_bytes.h"

namespace virelle::testing {
namespace {

// Sixty moves, enough to fill the squares that the four starting discs leave empty. With the
// passes the replay has 63 records: ** follows H3, A4 and A6.
constexpr std::string_view Finished =
    "F5F6E6F4F3D3E3C5C6D6C3C2C4D2E2E1F1B7C7G2D1B2C1B8F2B1A1A2A3B6B3G1G3H2H4G4H5G5H6G6H7G7H1B4H3"
    "A4B5A5D7E7A8A7H8G8A6C8D8F8F7E8";

// The span views the string without copying it, so the string must live until the reading call
// returns. As unsigned char, a byte such as FC reads as 252 and not as a negative number.
std::span<const unsigned char> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

std::string RecordsOf(const TextGame& game) {
  std::string text;
  for (int k = 0; k < game.recordCount; ++k) text += game.records[k] == Pass ? "**" : SquareName(game.records[k]).c_str();
  return text;
}

class Wthor : public GameTest {};

TEST_F(Wthor, ReadsGamesWithThePassesTheFileLeavesOut) {
  const std::string file = WthorDatabaseBytes(
      {{0, 1, 2, 63, 63, std::string(Finished)}, {0, 2, 0, 64, 64, "E6F4E3F6G5D6E7F5C5"}, {1, 0, 1, 32, 30, "F5D6C3"}},
      2026);
  WthorHeader header;
  std::vector<WthorGame> games;
  std::string error;
  ASSERT_TRUE(ReadWthorGames(Bytes(file), header, games, error)) << error;
  EXPECT_EQ(header.year, 2026);
  EXPECT_EQ(header.depth, 20);
  ASSERT_EQ(games.size(), 3u);
  EXPECT_EQ(games[1].black, 2);
  EXPECT_EQ(games[1].blackDiscs, 64);
  EXPECT_EQ(games[2].tournament, 1);

  // Game 1 leaves only 4 + 9 = 13 discs on the board though its stored count is 64, and the replay
  // must still add both closing passes. Game 2 stops after three moves with play still possible,
  // so it gains no pass.
  const struct {
    std::size_t game;
    std::string records;
  } replays[] = {
      {0, "F5F6E6F4F3D3E3C5C6D6C3C2C4D2E2E1F1B7C7G2D1B2C1B8F2B1A1A2A3B6B3G1G3H2H4G4H5G5H6G6H7G7H1B4H3**A4**B5A5D7E7A8"
          "A7H8G8A6**C8D8F8F7E8"},
      {1, "E6F4E3F6G5D6E7F5C5****"},  // a wipe-out closes with the game's two passes
      {2, "F5D6C3"},
  };
  for (const auto& replay : replays) {
    TextGame game;
    ASSERT_TRUE(TextGameOfWthor(games[replay.game], WthorGameOffset(replay.game), game, error)) << error;
    EXPECT_EQ(RecordsOf(game), replay.records);
  }
}

TEST_F(Wthor, ReadsNamesAsUtf8) {
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ReadWthorNames(Bytes(WthorNamesBytes({"Alpha Ann", "M\xfcller Max", ""}, 20)), 20, names, error));
  // The single byte FC becomes the two bytes C3 BC, and an empty name keeps its place in the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha Ann", "M\xc3\xbcller Max", ""}));
}

TEST_F(Wthor, RefusesDamagedFilesWithTheOffsetAtFault) {
  // The header takes 16 bytes and each game 68, of which 8 come before the moves: game 2 starts at
  // 84, its moves at 92, and the file ends at 152. The offsets expected below follow from this.
  const std::string good = WthorDatabaseBytes({{0, 0, 1, 33, 33, "F5D6C3D3C4"}, {0, 1, 0, 33, 33, "F5F6"}}, 2026);
  // Damages a fresh copy each time, so the cases do not add up.
  auto with = [&](std::size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  std::string huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = '\xff';  // 4294967295 games announced
  const struct {
    const char* name;
    std::string bytes;
    std::string error;  // of the database, or of its second game
  } cases[] = {
      {"shorter than a header", good.substr(0, 10), "at offset 10: the file ends inside its 16-byte header"},
      {"another board", with(12, 10), "at offset 12: a board of 10 squares a side, not 8"},
      {"solitaires", with(13, 1), "at offset 13: a file of solitaires (type 1), not of games"},
      {"truncated inside a game", good.substr(0, 16 + 68 + 30), "at offset 114: the file ends inside game 2 of the 2"},
      {"a header announcing billions", huge, "at offset 152: the file ends inside game 3 of the 4294967295"},
      {"bytes after the last game", good + "xyz", "at offset 152: 3 bytes after the last of the 2 games"},
      {"a byte that is no square", with(84 + 8 + 1, 99), "at offset 93: move 2: byte 99 is not a square"},
      {"a move that is not legal", with(84 + 8 + 1, 11), "at offset 93: move 2: A1 is not a legal move for White"},
      {"a move after the end of the moves", with(84 + 8 + 5, 34), "at offset 97: move 6 (byte 34) after the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WthorHeader header;
    std::vector<WthorGame> games;
    std::string error;
    // A file may be refused while it is read or only when its second game is replayed; if the read
    // succeeds, the replay must fail. Either way the message ends up in the same string.
    if (ReadWthorGames(Bytes(c.bytes), header, games, error)) {
      ASSERT_EQ(games.size(), 2u);
      TextGame game;
      EXPECT_FALSE(TextGameOfWthor(games[1], WthorGameOffset(1), game, error));
    }
    // Only the start of the message is compared, so its wording may go on after the expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  std::vector<std::string> names;
  std::string error;
  // At 20 bytes a name, name 2 runs from 36 to 56, so a cut at 50 falls inside it.
  EXPECT_FALSE(ReadWthorNames(Bytes(WthorNamesBytes({"Alpha", "Beta"}, 20).substr(0, 50)), 20, names, error));
  EXPECT_EQ(error, "at offset 50: the file ends inside name 2 of the 2 its header announces");
}

}  // namespace
}  // namespace virelle::testing
