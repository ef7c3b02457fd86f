// Games as other Othello programs keep and exchange them: move lists
// ("F5D6C3...") and GGF records ("(;GM[Othello]...B[F5]W[F6]...;)").
//
// A game read from text is checked by replaying it on a position value: a
// record that does not describe a game is refused with one line naming the
// move and the square at fault.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/position.h"
#include "game/save_file.h"

namespace virelle {

// What a record may tell of one move besides its square: the mover's
// evaluation in discs, from the mover's side, and the seconds it took (GGF's
// "B[F5/-2.00/1.5]"). Empty when the record did not say.
struct MoveNote {
  std::optional<double> eval;
  std::optional<double> seconds;
};

// A game from its start: the position, the side to move there, and its moves
// and passes (Pass) in the order they were made; the players and the clock
// when the record named them.
struct TextGame {
  std::array<std::int32_t, 64> cells{};  // A1, B1, ..., H1, A2, ..., H8: Empty, Black or White
  std::int32_t startSide = Black;
  std::array<Square, RecordsInSaveFile> records{};
  std::array<MoveNote, RecordsInSaveFile> notes{};  // one per record
  std::int32_t recordCount = 0;
  std::string blackName, whiteName;  // GGF's and SGF's PB and PW, WTHOR's players
  std::string clock;                 // GGF's TI, as the record gave it ("05:00//02:00")
  std::string date;                  // GGF's DT, as the record gave it
};

// The standard start position, Black to move, no moves yet.
TextGame StandardTextGame();

// Reads a move list (any case; blanks, separators and move numbers between
// the moves), a GGF record, or a position line (64 squares X/*, O, - or .,
// blanks, the side X/* or O) followed by an optional ";" and a move list.
// Passes may be left out where they are forced; a game in which neither side
// can move any more ends with the two passes the game itself records. On a
// refusal `game` is unchanged and `error` says why, on one line.
bool ReadGameText(std::string_view text, TextGame& game, std::string& error);
// The same for a GGF record only (what the NBoard protocol's "set game" sends).
bool ReadGgfGame(std::string_view text, TextGame& game, std::string& error);

// Appends one move or pass to a game read before, as the readers do: a pass
// is put in first when the side to move has no move and the other side may
// play the square. False, game unchanged, with `error`, when it does not fit.
bool AppendTextMove(TextGame& game, Square square, std::string& error);

// The game's start position, and the position after its records.
PositionValue TextGameStart(const TextGame& game);
PositionValue PositionAfterTextGame(const TextGame& game);

// Replays the game on the rules engine: its start position with
// MoveCount = 0, then its records. SideToMove is left to move.
void PutTextGameOnEngine(const TextGame& game);

// The game of a saved-game record (records 1..MoveCount). The record must be
// sound (IsSoundGameRecord).
TextGame TextGameOfRecord(const GameFileRecord& record);

// The move list: two upper-case characters a move, passes left out; a game
// that does not start from the standard start with Black to move begins with
// its position, "<64 squares> <side>;".
std::string MoveListText(const TextGame& game);

// What a GGF record says of its game besides the moves.
struct GgfHeader {
  std::string_view blackName, whiteName;      // PB and PW
  std::optional<std::int64_t> playedAt;       // DT, seconds since 1970 (UTC)
};

// One GGF record: PB and PW from the header; RE, by the world's rule
// (WorldRuleScore), when the game is over; DT when the header has a date (else
// the record's own, when it was read from one); TI
// when the game had a clock; each move's /eval/time when its note has them.
// No pass after the end of the game: the record ends with the move that ended
// it, as programs that refuse a pass in a finished game require.
std::string GgfText(const TextGame& game, const GgfHeader& header);
std::string GgfText(const TextGame& game, std::string_view blackName, std::string_view whiteName);
// The date as GGS writes it in DT: "2027.01.02_19:58:46.GMT", in UTC.
std::string GgfDate(std::int64_t secondsSince1970);

// The state at the end of a game.
struct TextGameEnd {
  std::int32_t sideToMove = Black;
  std::int32_t black = 0;  // discs
  std::int32_t white = 0;
  bool over = false;  // board full, or neither side can move
};
TextGameEnd EndOfTextGame(const TextGame& game);

}  // namespace virelle
