// What the readers of games as text share (read_game_text.cpp, read_sgf.cpp):
// a text is first cut into its start position and the moves it gives, then
// the moves are replayed on the rules engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "game/game_text.h"

namespace virelle::text_reading {

// One move as the text gives it: its square (or Pass), the colour that the
// text says made it (0 when a move list leaves it to the alternation), its
// number among the moves of the text and what the text says of it.
struct GivenMove {
  Square square;
  std::int32_t colour;
  int number;
  MoveNote note;
};

// A text holds at most this many moves worth reading: the record is full long
// before, and a longer list is refused at its 101st move.
constexpr int GivenCapacity = RecordsInSaveFile + 1;

struct ParsedText {
  TextGame game = StandardTextGame();
  std::array<GivenMove, GivenCapacity> moves{};
  int count = 0;
};

bool IsBlank(char c);
// A character as a message shows it: 'x', or "a byte 7".
std::string Shown(char c);
std::string At(std::size_t offset);  // "at character N"
std::string KeptText(std::string_view value);  // a name or a clock kept from a record
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool AddGiven(ParsedText& parsed, Square square, std::int32_t colour, std::string& error,
              const MoveNote& note = {});

// SGF (GM[2]): whether the record at `at` ("(;...") says it is one, and its
// reading, main line only.
bool IsSgfRecord(std::string_view text, std::size_t at);
bool ParseSgf(std::string_view text, std::size_t at, ParsedText& parsed, std::string& error);

}  // namespace virelle::text_reading
