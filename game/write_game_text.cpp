// Writing games as text: the move list and the GGF record.
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/board.h"
#include "engine/world_score.h"
#include "game/game_text.h"

namespace virelle {

namespace {

// Both parts must match: the standard board with White to start is written out as a position of
// its own.
bool StartsAsStandard(const TextGame& game) {
  const TextGame standard = StandardTextGame();
  return game.cells == standard.cells && game.startSide == Black;
}

// The 64 squares with the given characters for Black, White and Empty.
std::string SquaresText(const TextGame& game, char black, char white) {
  std::string text;
  for (std::int32_t cell : game.cells) text += cell == Black ? black : cell == White ? white : '-';
  return text;
}

// Without the names' brackets and backslashes, which would end or escape the value.
std::string GgfValue(std::string_view text) {
  std::string value;
  for (char c : text) {
    // Nothing is dropped: a backslash goes before either character, so a]b is written a\]b.
    if (c == ']' || c == '\\') value += '\\';
    value += c;
  }
  return value;
}

// The records worth writing: a finished game's passes after its last move
// are left out, since the game ended before them.
int RecordsToWrite(const TextGame& game, const TextGameEnd& end) {
  int count = game.recordCount;
  // In an unfinished game a trailing pass stays, because it tells whose turn comes next.
  if (end.over)
    while (count > 0 && game.records[count - 1] == Pass) --count;
  return count;
}

// "/eval/time" after a move, as far as its note knows them.
std::string NoteText(const MoveNote& note) {
  if (!note.eval && !note.seconds) return "";
  // The lone slash holds the place of a missing eval, so the time stays in second position: 1.5
  // seconds alone gives //1.50, an eval of 0.25 alone /0.25, and both /0.25/1.50.
  char text[64] = "/";
  if (note.eval) std::snprintf(text, sizeof text, "/%.2f", *note.eval);
  std::string written = text;
  if (note.seconds) {
    std::snprintf(text, sizeof text, "/%.2f", *note.seconds);
    written += text;
  }
  return written;
}

}  // namespace

std::string GgfDate(std::int64_t secondsSince1970) {
  const std::time_t time = static_cast<std::time_t>(secondsSince1970);
  std::tm utc{};
  // A time whose year does not fit gives an empty string, and GgfText then leaves out the DT
  // field.
  if (gmtime_r(&time, &utc) == nullptr) return "";
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions: 0 seconds gives
  // 1970.01.01_00:00:00.GMT.
  std::snprintf(text, sizeof text, "%04d.%02d.%02d_%02d:%02d:%02d.GMT", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

TextGame TextGameOfRecord(const GameFileRecord& record) {
  TextGame game;
  for (int i = 0; i < 64; ++i) game.cells[i] = record.StartBoard[SquareOfBit(i)];
  game.startSide = record.StartSide;
  game.recordCount = record.MoveCount;
  for (int k = 0; k < record.MoveCount; ++k) game.records[k] = record.Moves[k].square;
  return game;
}

std::string MoveListText(const TextGame& game) {
  std::string text;
  // The position prefix is 64 characters, a space, the side to start and a semicolon; a standard
  // game has only its moves.
  if (!StartsAsStandard(game)) {
    text = SquaresText(game, 'X', 'O');
    text += game.startSide == Black ? " X;" : " O;";
  }
  for (int k = 0; k < game.recordCount; ++k)
    if (game.records[k] != Pass) text += SquareName(game.records[k]).c_str();
  return text;
}

std::string GgfText(const TextGame& game, const GgfHeader& header) {
  std::string text = "(;GM[Othello]PC[Virelle]PB[" + GgfValue(header.blackName) + "]PW[" +
                     GgfValue(header.whiteName) + "]";
  const TextGameEnd end = EndOfTextGame(game);
  if (end.over) {
    const std::int32_t score = WorldRuleScore(end.black, end.white);
    char result[16];
    std::snprintf(result, sizeof result, "%+d.00", score);
    // The format would write a draw as +0.00, so zero has its own text; 12 gives +12.00.
    text += "RE[" + std::string(score == 0 ? "0.00" : result) + "]";
  }
  text += "TY[8]BO[8 " + SquaresText(game, '*', 'O') + (game.startSide == Black ? " *]" : " O]");
  // The header's time wins over the date kept with the game.
  const std::string date = header.playedAt ? GgfDate(*header.playedAt) : game.date;
  if (!date.empty()) text += "DT[" + GgfValue(date) + "]";
  if (!game.clock.empty()) text += "TI[" + GgfValue(game.clock) + "]";
  std::int32_t side = game.startSide;
  const int count = RecordsToWrite(game, end);
  for (int k = 0; k < count; ++k) {
    text += side == Black ? "B[" : "W[";
    text += game.records[k] == Pass ? "PA" : SquareName(game.records[k]).c_str();
    text += NoteText(game.notes[k]);
    text += ']';
    // Black is 1 and White 2, so this swaps them, after a pass too: each pass written keeps the
    // later colours right.
    side = 3 - side;
  }
  text += ";)";
  return text;
}

// With no time of play, any date comes from the game itself.
std::string GgfText(const TextGame& game, std::string_view blackName, std::string_view whiteName) {
  return GgfText(game, GgfHeader{blackName, whiteName, std::nullopt});
}

}  // namespace virelle
