// The review of a game: its exact part against the solver, the cost of each
// move, the end counted as the counters show it, the worst mistakes, and the
// review in the window's flow, stopped by a move and going on from what it
// knew.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "engine/world_score.h"
#include "game/commands.h"
#include "game/flow.h"
#include "game/game_review.h"
#include "game/hint.h"
#include "game/review_flow.h"
#include "game/search_wake.h"
#include "game/state.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

// Each side plays the legal square number `pick` in board order (wrapping
// round), or passes; the game's start is where `empties` squares are left
// when the same policy plays from the standard start, so that games of
// every stage can be had.
TextGame PolicyGame(int pick, int fromEmpties, int records = 100) {
  PositionValue position = PositionValue::Start();
  auto play = [&](TextGame* game) {
    const Bitboard moves = position.Moves();
    Square square = Pass;
    if (moves != 0) {
      Bitboard rest = moves;
      for (int n = pick % CountBits(moves); n > 0; --n) rest &= rest - 1;
      square = SquareOfBit(LowestBit(rest));
    }
    if (game != nullptr) game->records[static_cast<std::size_t>(game->recordCount++)] = square;
    position.Play(square);
  };
  while (position.Empties() > fromEmpties && !position.IsOver()) play(nullptr);
  TextGame game;
  game.cells = position.Cells();
  game.startSide = position.side;
  while (!position.IsOver() && game.recordCount < records) play(&game);
  return game;
}

GameReview Reviewed(const TextGame& game, ScoringRule rule) {
  PositionAppraiser appraiser(2);
  AppraisalCache cache;
  EXPECT_TRUE(AppraiseGame(game, rule, appraiser, cache));
  return AssembleReview(game, rule, cache);
}

TEST(GameReview, TheExactPartIsTheSolversAndTheEndIsTheCounters) {
  EndgameSolver solver(16);
  for (const ScoringRule rule : {ScoringRule::Game, ScoringRule::World}) {
    for (const int pick : {0, 1, 3, 7}) {
      SCOPED_TRACE(::testing::Message() << "pick " << pick << " rule " << static_cast<int>(rule));
      const TextGame game = PolicyGame(pick, 18);
      const std::vector<PositionValue> positions = GamePositions(game);
      const GameReview review = Reviewed(game, rule);
      ASSERT_EQ(review.rows.size(), static_cast<std::size_t>(game.recordCount));
      for (const ReviewRow& row : review.rows) {
        SCOPED_TRACE(::testing::Message() << "ply " << row.ply);
        ASSERT_TRUE(row.known);
        EXPECT_TRUE(row.exact);
        SolveRequest request;
        request.rule = rule;
        request.threads = 2;
        request.position = positions[static_cast<std::size_t>(row.ply - 1)];
        const SolveResult before = solver.Solve(request);
        request.position = positions[static_cast<std::size_t>(row.ply)];
        const SolveResult after = solver.Solve(request);
        EXPECT_EQ(row.bestValue, before.score);
        // After a pass the same side is not to move: the value stays the mover's.
        EXPECT_EQ(row.value, row.played == Pass ? before.score : -after.score);
        EXPECT_EQ(row.loss, row.bestValue - row.value);
        EXPECT_GE(row.loss, 0);
        if (row.loss > 0) {
          EXPECT_NE(row.played, row.best);
        }
      }
      const PositionValue end = positions.back();
      const std::int32_t black = end.CountOf(Black), white = end.CountOf(White);
      ASSERT_TRUE(review.curve.back().has_value());
      EXPECT_EQ(*review.curve.back(),
                rule == ScoringRule::Game ? OwnRuleScore(black, white) : WorldRuleScore(black, white));
      EXPECT_TRUE(review.curveExact.back());
    }
  }
}

TEST(GameReview, AGameOverWithEmptySquaresEndsAsEachRuleCountsIt) {
  // Black plays F1 and F8 around White's pass; White, left without a disc,
  // and Black then both pass: over with 58 squares empty, six discs to none.
  TextGame game;
  std::string error;
  ASSERT_TRUE(ReadGameText("------OX" + std::string(48, '-') + "------OX X; F1 F8", game, error)) << error;
  const struct {
    ScoringRule rule;
    std::int32_t final;
  } cases[] = {{ScoringRule::Game, 6}, {ScoringRule::World, 64}};
  for (const auto& c : cases) {
    const GameReview review = Reviewed(game, c.rule);
    ASSERT_FALSE(review.rows.empty());
    EXPECT_EQ(*review.curve.back(), c.final);
    // F8, the last move, is worth what the end is to Black, and exactly so.
    const ReviewRow& last = review.rows[2];
    EXPECT_EQ(last.played, 86);
    EXPECT_EQ(last.value, c.final);
    EXPECT_TRUE(last.exact);
    for (std::size_t k = 3; k < review.rows.size(); ++k) EXPECT_EQ(review.rows[k].played, Pass);
  }
}

TEST(GameReview, EstimatesSayWhatEachMoveCostAndTheWorstComeFirst) {
  // From the start: the level-12 choice's estimates.
  const TextGame game = PolicyGame(2, 60, 6);
  const GameReview review = Reviewed(game, ScoringRule::Game);
  ASSERT_EQ(review.rows.size(), 6u);
  for (const ReviewRow& row : review.rows) {
    SCOPED_TRACE(::testing::Message() << "ply " << row.ply);
    EXPECT_TRUE(row.known);
    EXPECT_FALSE(row.exact);
    EXPECT_EQ(row.loss, row.bestValue - row.value);
    EXPECT_GE(row.loss, 0);
  }
  // The worst of each side: its own moves that lost, at most three, the
  // worst first, none left out that lost more.
  for (int s = 0; s < 2; ++s) {
    const std::int32_t side = s == 0 ? Black : White;
    const std::vector<ReviewMistake>& worst = review.worst[static_cast<std::size_t>(s)];
    EXPECT_LE(worst.size(), static_cast<std::size_t>(WorstMistakes));
    for (std::size_t i = 0; i < worst.size(); ++i) {
      EXPECT_EQ(worst[i].side, side);
      EXPECT_GT(worst[i].loss, 0);
      if (i > 0) {
        EXPECT_GE(worst[i - 1].loss, worst[i].loss);
      }
    }
    int lossesAboveLast = 0;
    for (const ReviewRow& row : review.rows)
      if (row.side == side && row.loss > 0 && (worst.empty() || row.loss > worst.back().loss)) ++lossesAboveLast;
    EXPECT_LE(lossesAboveLast, static_cast<int>(worst.size()));
    if (worst.size() < static_cast<std::size_t>(WorstMistakes)) {
      int losing = 0;
      for (const ReviewRow& row : review.rows) losing += row.side == side && row.loss > 0;
      EXPECT_EQ(losing, static_cast<int>(worst.size()));
    }
  }
}

TEST(GameReview, PositionsAlreadyAppraisedAreNotSearchedAgain) {
  const TextGame whole = PolicyGame(1, 30, 6);
  TextGame start = whole;
  start.recordCount = 3;
  PositionAppraiser appraiser(2);
  AppraisalCache cache;
  ASSERT_TRUE(AppraiseGame(start, ScoringRule::Game, appraiser, cache));
  EXPECT_EQ(cache.Size(), 4);
  // Only the three positions the game went on to, the last first.
  const std::vector<PositionValue> all = GamePositions(whole);
  const std::vector<PositionValue> wanted = PositionsToAppraise(whole, cache);
  EXPECT_EQ(wanted, (std::vector<PositionValue>{all[6], all[5], all[4]}));
  ASSERT_TRUE(AppraiseGame(whole, ScoringRule::Game, appraiser, cache));
  EXPECT_EQ(cache.Size(), 7);
  const GameReview before = AssembleReview(start, ScoringRule::Game, cache);
  const GameReview after = AssembleReview(whole, ScoringRule::Game, cache);
  for (std::size_t k = 0; k < before.rows.size(); ++k) {
    EXPECT_EQ(before.rows[k].value, after.rows[k].value);
    EXPECT_EQ(before.rows[k].bestValue, after.rows[k].bestValue);
  }
}

TEST(GameReview, MistakesAreNamedInWords) {
  const struct {
    ReviewMistake mistake;
    const char* text;
  } cases[] = {
      {{34, White, 27, 72, 8, true}, "Coup 34, les Blancs : G2 au lieu de B7, 8 pions perdus"},
      {{5, Black, 43, 34, 1, true}, "Coup 5, les Noirs : C4 au lieu de D3, 1 pion perdu"},
      {{12, Black, 11, 88, 3, false}, "Coup 12, les Noirs : A1 au lieu de H8, environ 3 pions perdus"},
  };
  for (const auto& c : cases) EXPECT_EQ(MistakeText(c.mistake), c.text);
}

using ReviewFlow = GameTest;

// Follows the review until it has nothing left to search.
void AwaitReview() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (ReviewRunning() && std::chrono::steady_clock::now() < deadline) {
    AwaitSearchWake(50);
    FollowReview();
  }
  FollowReview();
}

TEST_F(ReviewFlow, AMoveStopsTheReviewAndGoingOnReusesWhatItFound) {
  // A middle game made the start, between two players: level-12 estimates.
  ChooseTwoPlayers();
  const TextGame game = PolicyGame(1, 30, 0);
  SetPosition([&] {
    std::string cells;
    for (const std::int32_t cell : game.cells) cells += cell == Black ? 'X' : cell == White ? 'O' : '-';
    return cells;
  }(), game.startSide);
  ChooseTwoPlayers();
  SetReviewThreads(2);
  OpenReview();
  ASSERT_TRUE(ReviewRunning());

  // A move goes through the gate: the review stops before it plays.
  double stoppedAfter = -1;
  RunCommand(Command::HumanMove, [&] {
    const auto start = std::chrono::steady_clock::now();
    while (ReviewRunning() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    stoppedAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  EXPECT_LT(stoppedAfter, 0.1);

  // The gate's end set it going again; it finishes the game as it stands.
  AwaitReview();
  GameReview review = CurrentReview();
  EXPECT_EQ(review.appraised, review.positions);
  const int appraisals = ReviewAppraisalsTaken();

  // Two moves more: only their two positions are searched.
  for (int move = 0; move < 2; ++move) {
    const PositionValue position = PositionValue::OfBoard(Board, SideToMove);
    HumanMove(SquareOfBit(LowestBit(position.Moves())));
  }
  AwaitReview();
  review = CurrentReview();
  EXPECT_EQ(review.positions, 3);
  EXPECT_EQ(review.appraised, 3);
  EXPECT_EQ(ReviewAppraisalsTaken(), appraisals + 2);
  CloseReview();
}

TEST_F(ReviewFlow, AHintHasTheCoresFirstAndTheReviewGoesOnAfterIt) {
  ChooseTwoPlayers();
  const TextGame game = PolicyGame(2, 34, 0);
  std::string cells;
  for (const std::int32_t cell : game.cells) cells += cell == Black ? 'X' : cell == White ? 'O' : '-';
  SetPosition(cells, game.startSide);
  ChooseTwoPlayers();
  SetReviewThreads(2);
  OpenReview();
  ASSERT_TRUE(ReviewRunning());
  ASSERT_TRUE(MayHint());
  RunCommand(Command::Hint, [] { StartHint(); });
  // Stopped at the gate, and held back while the hint thinks.
  const auto start = std::chrono::steady_clock::now();
  while (ReviewRunning() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  EXPECT_FALSE(ReviewRunning());
  const HintResult hint = AwaitHint();
  EXPECT_FALSE(hint.stopped);
  // The hint's end wakes the review, which then finishes.
  FollowReview();
  AwaitReview();
  const GameReview review = CurrentReview();
  EXPECT_EQ(review.appraised, review.positions);
  CloseReview();
}

}  // namespace
}  // namespace virelle::testing
