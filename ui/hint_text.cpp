/*
 * Builds the French hint sentences, keeping nothing between calls: one turns the solver's signed
 * score into a winner and a margin, the other spells out the opening moves of an expected line.
 */
#include "ui/hint_text.h"

#include <cstdlib>

#include "engine/board.h"

namespace virelle {

namespace {

const char* SidePlural(std::int32_t colour) { return colour == Black ? "Noirs" : "Blancs"; }

}  // namespace

std::string ExactHintText(Square move, std::int32_t side, std::int32_t score) {
  std::string text = std::string(SquareName(move).c_str()) + " : ";
  if (score == 0) return text + "égalité";
  // The score's sign is relative to side: White to move with -6 gives "les Noirs gagnent de 6
  // pions".
  const std::int32_t winner = score > 0 ? side : Opponent(side);
  const std::int32_t margin = std::abs(score);
  return text + "les " + SidePlural(winner) + " gagnent de " + std::to_string(margin) + (margin == 1 ? " pion" : " pions");
}

std::string EstimateHintText(Square move, const Line& line) {
  std::string text = std::string(SquareName(move).c_str()) + " : estimation du niveau 12, suite attendue";
  for (int i = 0; i < EstimateLineMoves && line[i] != NoMove; ++i) {
    const Square square = line[i];
    text += ' ';
    text += square == Pass ? std::string("passe") : std::string(SquareName(square).c_str());
  }
  return text;
}

}  // namespace virelle
