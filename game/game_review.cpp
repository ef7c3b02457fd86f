/*
 * Replays a game into positions, appraises them from the last back to the first, and sets each
 * move played beside the best one found. AppraiseGame drives the searches: it asks the cache which
 * positions are missing, has PositionAppraiser value them and keeps the results. AssembleReview
 * searches nothing; it joins what its source already holds into rows, a curve and the worst
 * mistakes, so it also serves a half-finished review. Appraisals are for the side to move, so
 * stepping across a move or pass flips the sign.
 */
#include "game/game_review.h"

#include <algorithm>
#include <cmath>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/discs_estimate.h"
#include "engine/fast_search.h"
#include "engine/world_score.h"
#include "game/record_list.h"
#include "game/save_file.h"

namespace virelle {

namespace {

// The selection's input for a position as a value: no record before it, so
// that neither the opening draw nor the expected move of a previous search
// plays a part, and the default coefficients, whatever the advanced options
// hold: the appraisal depends on the position alone.
SelectionInput ReviewInput(const PositionValue& position, std::int32_t level) {
  SelectionInput input;
  // Squares outside the 64 cells keep Border; the loop below overwrites only the playable ones.
  input.board.fill(Border);
  const std::array<std::int32_t, 64> cells = position.Cells();
  for (int bit = 0; bit < 64; ++bit) input.board[SquareOfBit(bit)] = cells[bit];
  input.moveCount = 1;
  input.computerColour = position.side;
  input.level = level;
  return input;
}

// Carries the appraisal of the position after `move` back to the position before it: -6 for the
// opponent becomes +6 for the mover. `over` is deliberately not copied, because a position with a
// move or pass still to make is not finished even when its successor is.
PositionAppraisal Negated(const PositionAppraisal& after, Square move) {
  PositionAppraisal appraisal;
  appraisal.best = move;
  appraisal.value = -after.value;
  appraisal.exact = after.exact;
  appraisal.stopped = after.stopped;
  return appraisal;
}

int SideIndex(std::int32_t side) { return side == Black ? 0 : 1; }

// The row of record `ply`, played from `before`: `a` is the appraisal of
// that position, `b` of the one after the record (null when not known yet).
ReviewRow RowOf(std::int32_t ply, const PositionValue& before, Square played, const PositionAppraisal* a,
                const PositionAppraisal* b) {
  ReviewRow row;
  row.ply = ply;
  row.side = before.side;
  row.played = played;
  // Without the position's own appraisal only ply, side and move are filled in, and `known` stays
  // false.
  if (a == nullptr) return row;
  if (played == Pass || a->over) {
    // A pass is forced: it costs nothing.
    row.value = row.bestValue = a->value;
    row.best = Pass;
    row.exact = a->exact;
    row.known = true;
    return row;
  }
  row.best = a->best;
  row.bestValue = a->value;
  if (played == a->best) {
    // The search's own choice: the same search's value, so that the
    // horizon's parity between two positions is not taken for a loss.
    row.value = a->value;
    row.exact = a->exact;
  } else {
    // The position after it, from the other side.
    if (b == nullptr) return row;
    // With a best value of 4 and a position worth 2 to the opponent afterwards, the move is worth
    // -2 and the loss is 6.
    row.value = -b->value;
    row.exact = a->exact && b->exact;
    // Two separate estimates can disagree: a best value of 3 against 5 for the move played would
    // give a loss of -2. Raising the best to 5 keeps the loss at 0 or more.
    if (row.value >= row.bestValue) {
      // The move played did at least as well as the search's choice.
      row.best = played;
      row.bestValue = row.value;
    }
  }
  row.loss = row.bestValue - row.value;
  row.known = true;
  return row;
}

}  // namespace

std::int32_t EstimatedDiscs(std::int32_t score, std::int32_t discs) {
  // Whole discs, as the solver's values: the rows' losses are then whole too.
  return static_cast<std::int32_t>(std::lround(DiscsEstimate(score, discs)));
}

// The score is taken with Black's discs first, then negated when White is to move: 10 for Black is
// -10 here.
std::int32_t FinalValue(const PositionValue& position, ScoringRule rule) {
  const std::int32_t black = position.CountOf(Black), white = position.CountOf(White);
  const std::int32_t forBlack = rule == ScoringRule::World ? WorldRuleScore(black, white) : OwnRuleScore(black, white);
  return position.side == Black ? forBlack : -forBlack;
}

PositionAppraiser::PositionAppraiser(int threads) : threads_(threads) {
  context_.threads = threads;
  context_.build = BestFastSearchBuild();
}

// An appraisal may be inside the solver, which watches the token, or inside the selection, which
// watches the context, so both are told. The request stays in force until Rearm.
void PositionAppraiser::Stop() {
  {
    std::lock_guard lock(stopLock_);
    stop_.request_stop();
  }
  context_.Stop();
}

// A stop_source cannot take back a request, so a new one replaces it. Call this between
// appraisals: a solve already running holds a token of the old source, which a later Stop would no
// longer reach.
void PositionAppraiser::Rearm() {
  {
    std::lock_guard lock(stopLock_);
    stop_ = std::stop_source();
  }
  context_.shared.stop.store(false);
}

PositionAppraisal PositionAppraiser::Appraise(const PositionValue& position, ScoringRule rule,
                                             const AppraisalReach& reach) {
  return Search(position, rule, reach, 0);
}

// Tries the cheap cases first: a finished game, a forced pass, a position within the solver's
// reach, a lone move, and only then the selection. Passes and lone moves recurse into the next
// position and negate its result.
PositionAppraisal PositionAppraiser::Search(const PositionValue& position, ScoringRule rule,
                                            const AppraisalReach& reach, int depth) {
  PositionAppraisal appraisal;
  if (position.IsOver()) {
    appraisal.value = FinalValue(position, rule);
    appraisal.exact = true;
    appraisal.over = true;
    return appraisal;
  }
  if (position.MustPass()) return Negated(Search(position.After(Pass), rule, reach, depth + 1), Pass);
  if (position.Empties() <= reach.exactEmpties) {
    // The token is copied under the lock and the solve runs outside it, so Stop can take the lock
    // meanwhile.
    std::stop_token stop;
    {
      std::lock_guard lock(stopLock_);
      stop = stop_.get_token();
    }
    SolveRequest request;
    request.position = position;
    request.rule = rule;
    request.threads = threads_;
    const SolveResult solved = solver_.Solve(request, stop);
    appraisal.stopped = solved.stopped;
    appraisal.best = solved.move;
    appraisal.value = solved.score;
    // Set even when the solve was stopped, so callers must look at `stopped` before trusting the
    // rest.
    appraisal.exact = true;
    return appraisal;
  }
  const Bitboard moves = position.Moves();
  // A lone move is no choice: the selection plays it without a search, and
  // its value is the position's after it. A run of them is bounded by the
  // empty squares.
  if (CountBits(moves) == 1 && depth < 64) {
    // The result inherits the successor's exactness: with the default reach, a lone move at 25
    // empty squares leads to 24, which is solved, so the position at 25 is exact too.
    const Square move = SquareOfBit(LowestBit(moves));
    return Negated(Search(position.After(move), rule, reach, depth + 1), move);
  }
  const SelectionResult chosen = SelectMove(ReviewInput(position, reach.level), context_);
  appraisal.stopped = chosen.stopped;
  appraisal.best = chosen.square;
  // The estimate needs the discs on the board: 30 empty squares mean 34. `exact` keeps its
  // default, false.
  appraisal.value = EstimatedDiscs(chosen.figures.score, 64 - position.Empties());
  return appraisal;
}

TextGame EngineGame() {
  GameFileRecord record;
  FillGameRecord(record);
  TextGame game = TextGameOfRecord(record);
  game.recordCount = std::min(RecordLineEnd(), RecordsInSaveFile);
  // History counts records from 1 and the text game from 0. This rewrites the moves up to the end
  // of the line, beyond those already made.
  for (int k = 0; k < game.recordCount; ++k) game.records[k] = History[k + 1].square;
  return game;
}

// Gives one position more than there are records: index k is the position before record k + 1, and
// the last is the end of the line.
std::vector<PositionValue> GamePositions(const TextGame& game) {
  std::vector<PositionValue> positions;
  positions.reserve(static_cast<std::size_t>(game.recordCount) + 1);
  PositionValue position = TextGameStart(game);
  positions.push_back(position);
  for (int k = 0; k < game.recordCount; ++k) {
    position.Play(game.records[k]);
    positions.push_back(position);
  }
  return positions;
}

GameReview AssembleReview(const TextGame& game, ScoringRule rule, const AppraisalSource& source) {
  GameReview review;
  review.rule = rule;
  const std::vector<PositionValue> positions = GamePositions(game);
  // These pointers belong to the source, which must not change while the review is put together.
  std::vector<const PositionAppraisal*> found(positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k) {
    found[k] = source.Find(positions[k]);
    if (found[k] != nullptr) ++review.appraised;
  }
  review.positions = static_cast<int>(positions.size());
  review.curve.resize(positions.size());
  review.curveExact.resize(positions.size());
  for (std::size_t k = 0; k < positions.size(); ++k) {
    // An unappraised position leaves its curve point empty, which differs from a value of 0.
    if (found[k] == nullptr) continue;
    review.curve[k] = positions[k].side == Black ? found[k]->value : -found[k]->value;
    review.curveExact[k] = found[k]->exact;
  }
  for (int k = 0; k < game.recordCount; ++k) {
    review.rows.push_back(RowOf(k + 1, positions[static_cast<std::size_t>(k)], game.records[k],
                                found[static_cast<std::size_t>(k)], found[static_cast<std::size_t>(k) + 1]));
  }
  for (const ReviewRow& row : review.rows) {
    if (!row.known || row.loss <= 0) continue;
    review.worst[SideIndex(row.side)].push_back({row.ply, row.side, row.played, row.best, row.loss, row.exact});
  }
  for (std::vector<ReviewMistake>& worst : review.worst) {
    // Stable, so equal losses stay in game order: losses 4, 8, 4, 2 come out as 8, 4, 4 with the
    // earlier 4 first.
    std::stable_sort(worst.begin(), worst.end(),
                     [](const ReviewMistake& x, const ReviewMistake& y) { return x.loss > y.loss; });
    if (worst.size() > WorstMistakes) worst.resize(WorstMistakes);
  }
  return review;
}

// At least one entry, since Keep takes a remainder by the size. The vector is never resized
// afterwards.
AppraisalCache::AppraisalCache(int capacity) : entries_(static_cast<std::size_t>(std::max(capacity, 1))) {}

const PositionAppraisal* AppraisalCache::Find(const PositionValue& position) const {
  for (int i = 0; i < count_; ++i)
    if (entries_[static_cast<std::size_t>(i)].position == position) return &entries_[static_cast<std::size_t>(i)].appraisal;
  return nullptr;
}

// Refuses stopped appraisals and positions already held. The scoring rule is not part of the key,
// so entries made under one rule must be cleared before the cache serves another.
void AppraisalCache::Keep(const PositionValue& position, const PositionAppraisal& appraisal) {
  if (appraisal.stopped || Find(position) != nullptr) return;
  entries_[static_cast<std::size_t>(next_)] = {position, appraisal};
  // With room for three, the fourth entry goes to slot 0, over the oldest; a pointer Find gave for
  // that slot then shows the new appraisal.
  next_ = (next_ + 1) % static_cast<int>(entries_.size());
  count_ = std::min(count_ + 1, static_cast<int>(entries_.size()));
}

void AppraisalCache::Clear() { next_ = count_ = 0; }

std::vector<PositionValue> PositionsToAppraise(const TextGame& game, const AppraisalSource& source) {
  const std::vector<PositionValue> positions = GamePositions(game);
  std::vector<PositionValue> wanted;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    // A game can hold the same position twice: two closing passes bring back the same board with
    // the same side to move.
    if (source.Find(*it) != nullptr || std::find(wanted.begin(), wanted.end(), *it) != wanted.end()) continue;
    wanted.push_back(*it);
  }
  return wanted;
}

bool AppraiseGame(const TextGame& game, ScoringRule rule, PositionAppraiser& appraiser, AppraisalCache& cache) {
  for (const PositionValue& position : PositionsToAppraise(game, cache)) {
    const PositionAppraisal appraisal = appraiser.Appraise(position, rule);
    // What was finished before the stop is already in the cache, so a later call, after Rearm,
    // takes up only the remaining positions.
    if (appraisal.stopped) return false;
    cache.Keep(position, appraisal);
  }
  return true;
}

std::string SideName(std::int32_t side) { return side == Black ? "Noirs" : "Blancs"; }

std::string MistakeText(const ReviewMistake& mistake) {
  std::string text = "Coup " + std::to_string(mistake.ply) + ", les " + SideName(mistake.side) + " : ";
  text += SquareName(mistake.played).c_str();
  text += " au lieu de ";
  text += SquareName(mistake.best).c_str();
  text += mistake.exact ? ", " : ", environ ";
  text += std::to_string(mistake.loss) + (mistake.loss == 1 ? " pion perdu" : " pions perdus");
  return text;
}

}  // namespace virelle
