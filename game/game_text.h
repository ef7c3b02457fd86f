// Games as other Othello programs keep and exchange them: move lists
// ("F5D6C3...") and GGF records ("(;GM[Othello]...B[F5]W[F6]...;)").
//
// A game read from text is checked by replaying it on a position value: a
// record that does not describe a game is refused with one line naming the
// move and the square at fault.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/position.h"
#include "game/save_file.h"

namespace virelle {

// A game from its start: the position, the side to move there, and its moves
// and passes (Pass) in the order they were made.
struct TextGame {
  std::array<std::int32_t, 64> cells{};  // A1, B1, ..., H1, A2, ..., H8: Empty, Black or White
  std::int32_t startSide = Black;
  std::array<Square, RecordsInSaveFile> records{};
  std::int32_t recordCount = 0;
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

// One GGF record. blackName and whiteName go into PB and PW; the result RE
// is written when the game is over.
std::string GgfText(const TextGame& game, std::string_view blackName, std::string_view whiteName);

// The state at the end of a game.
struct TextGameEnd {
  std::int32_t sideToMove = Black;
  std::int32_t black = 0;  // discs
  std::int32_t white = 0;
  bool over = false;  // board full, or neither side can move
};
TextGameEnd EndOfTextGame(const TextGame& game);

}  // namespace virelle
