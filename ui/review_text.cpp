/*
 * Turns a game review into the French strings that are shown or read aloud. The functions keep no
 * state and work from what they are passed, so they can be called again while the review is still
 * filling in. Values not yet found show as a placeholder, are left out, or end the text early.
 * Moves and signed values go through two shared helpers, so the table and the spoken curve write
 * them alike.
 */
#include "ui/review_text.h"

#include <algorithm>
#include <vector>

namespace virelle {

std::string SignedDiscs(std::int32_t value) {
  std::string text = value > 0 ? "+" : "";
  return text += std::to_string(value);
}

// The returned string is built before the full expression ends, so the characters behind c_str()
// are still alive when they are copied.
std::string MoveText(Square square) { return square == Pass ? "passe" : SquareName(square).c_str(); }

std::string ReviewHeading(int column) {
  static const char* const headings[ReviewColumns] = {"Coup",   "Camp",         "Joué",  "Valeur",
                                                      "Meilleur", "Sa valeur", "Perte", "Exact"};
  return column >= 0 && column < ReviewColumns ? headings[column] : "";
}

std::string ReviewCell(const ReviewRow& row, int column) {
  if (column == 0) return std::to_string(row.ply);
  if (column == 1) return SideName(row.side);
  if (column == 2) return MoveText(row.played);
  // The columns above need no search. The ones below hold results, so until the row is known only
  // the value column shows a mark.
  if (!row.known) return column == 3 ? "…" : "";
  switch (column) {
    case 3:
      return SignedDiscs(row.value);
    case 4:
      return MoveText(row.best);
    case 5:
      return SignedDiscs(row.bestValue);
    case 6:
      return std::to_string(row.loss);
    case 7:
      return row.exact ? "exact" : "estimation";
    default:
      return "";
  }
}

std::string WorstMistakesText(const GameReview& review) {
  std::string text;
  for (const std::vector<ReviewMistake>& worst : review.worst) {
    for (const ReviewMistake& mistake : worst) {
      text += '\n';
      text += MistakeText(mistake);
    }
  }
  if (!text.empty()) return "Les pires coups :" + text;
  // With positions still to appraise, an empty list proves nothing yet, so nothing is claimed.
  return review.appraised == review.positions ? "Aucun coup n'a perdu de pions." : "";
}

std::string ReviewProgressText(const GameReview& review, bool running, bool cancelled) {
  const std::string count = std::to_string(review.appraised) + " positions sur " + std::to_string(review.positions);
  // Tested first: a review with every position appraised reads as finished even if it was
  // cancelled or is no longer running.
  if (review.appraised == review.positions) return "Analyse terminée : " + count + ".";
  if (cancelled || !running) return "Analyse arrêtée : " + count + ".";
  return "Analyse en cours : " + count + ".";
}

std::string ReviewRuleText(ScoringRule rule) {
  const std::string counted = rule == ScoringRule::Game
                                  ? "comptés comme les compteurs à la fin (les cases vides ne comptent pour personne)"
                                  : "comptés comme dans les tournois (les cases vides vont au gagnant)";
  // The number of empty squares follows its constant, but level 12 is written into the sentence
  // and must be kept in step by hand.
  return "Valeurs en pions d'écart à la fin de la partie, pour le camp qui joue, " + counted +
         ". Exactes à partir de " + std::to_string(ExactReviewEmpties) +
         " cases vides ; avant, estimation du niveau 12.";
}

std::string CurveDescription(const GameReview& review) {
  std::string text = "Courbe de l'évaluation, du côté des Noirs, en pions.";
  if (review.curve.empty() || !review.curve.front()) return text + " Pas encore analysée.";
  text += " Au départ " + SignedDiscs(*review.curve.front());
  // The front value is known here, so last always points at a known one, even when later entries
  // have gaps.
  std::size_t last = 0;
  for (std::size_t k = 0; k < review.curve.size(); ++k)
    if (review.curve[k]) last = k;
  text += last + 1 == review.curve.size() ? ", à la fin " : ", au coup " + std::to_string(last) + " ";
  text += SignedDiscs(*review.curve[last]) + ".";
  for (std::size_t k = 0; k < review.curveExact.size(); ++k) {
    if (!review.curveExact[k]) continue;
    text += k == 0 ? " Exacte partout." : " Exacte à partir du coup " + std::to_string(k) + ".";
    break;
  }
  std::vector<ReviewMistake> turns;
  for (const std::vector<ReviewMistake>& worst : review.worst) turns.insert(turns.end(), worst.begin(), worst.end());
  // The mistakes come grouped by side; sorting by ply mixes them into game order.
  std::sort(turns.begin(), turns.end(), [](const ReviewMistake& a, const ReviewMistake& b) { return a.ply < b.ply; });
  if (turns.empty()) return text;
  text += " Tournants :";
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const ReviewMistake& turn = turns[i];
    const std::size_t ply = static_cast<std::size_t>(turn.ply);
    text += i == 0 ? " " : " ; ";
    text += "coup " + std::to_string(turn.ply) + ", les " + SideName(turn.side) + " : " + MoveText(turn.played);
    // Entry k is the value after k moves: for ply 12, entry 11 is before and entry 12 after. Plies
    // must start at 1, since ply - 1 is unsigned.
    if (ply < review.curve.size() && review.curve[ply - 1] && review.curve[ply])
      text += ", de " + SignedDiscs(*review.curve[ply - 1]) + " à " + SignedDiscs(*review.curve[ply]);
  }
  return text + ".";
}

}  // namespace virelle
