// Writing games as text: the move list and the GGF record.
#include <cstdio>
#include <string>

#include "engine/board.h"
#include "game/game_text.h"

namespace virelle {

namespace {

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
    if (c == ']' || c == '\\') value += '\\';
    value += c;
  }
  return value;
}

}  // namespace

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
  if (!StartsAsStandard(game)) {
    text = SquaresText(game, 'X', 'O');
    text += game.startSide == Black ? " X;" : " O;";
  }
  for (int k = 0; k < game.recordCount; ++k)
    if (game.records[k] != Pass) text += SquareName(game.records[k]).c_str();
  return text;
}

std::string GgfText(const TextGame& game, std::string_view blackName, std::string_view whiteName) {
  std::string text = "(;GM[Othello]PC[Virelle]PB[" + GgfValue(blackName) + "]PW[" + GgfValue(whiteName) + "]";
  const TextGameEnd end = EndOfTextGame(game);
  if (end.over) {
    char result[16];
    std::snprintf(result, sizeof result, "%+d.00", end.black - end.white);
    text += "RE[" + std::string(end.black == end.white ? "0.00" : result) + "]";
  }
  text += "TY[8]BO[8 " + SquaresText(game, '*', 'O') + (game.startSide == Black ? " *]" : " O]");
  std::int32_t side = game.startSide;
  for (int k = 0; k < game.recordCount; ++k) {
    text += side == Black ? "B[" : "W[";
    text += game.records[k] == Pass ? "PA" : SquareName(game.records[k]).c_str();
    text += ']';
    side = 3 - side;
  }
  text += ";)";
  return text;
}

}  // namespace virelle
