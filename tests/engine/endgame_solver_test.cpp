// The exact endgame solver against a plain exhaustive search on the rules
// engine and against the levels' own exact endgame; its every-move values,
// win/draw/loss, lines, threads, stop and progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/endgame_solver.h"
#include "tests/engine/engine_test_support.h"
#include "tools/position.h"
#include "tools/search_command.h"

namespace virelle::test {
namespace {

using tool::ParsePosition;
using tool::Position;
using tool::SearchForm;
using tool::SetUpPosition;
using tool::StartPosition;

using Cells = std::array<std::int32_t, 64>;

// Checks EndgameSolver on seeded random positions against two independent sources: a plain search
// on the rules engine's board, and the levels' own endgame. A Sample holds the cells by bit number
// and the side to move; RandomGame and RandomFill make them, SolveSample hands them to the solver,
// and PlayLine replays the line that comes back on bitboards. Reference works on the program-wide
// board and fills StartEmpties before ReferenceValue reads it, so it must not run on two threads
// at once.
struct Sample {
  Cells cells{};
  std::int32_t side = Black;
};

Bitboard DiscsOf(const Cells& cells, std::int32_t colour) {
  Bitboard discs = 0;
  for (int bit = 0; bit < 64; ++bit) {
    if (cells[bit] == colour) discs |= Bitboard{1} << bit;
  }
  return discs;
}

int EmptiesOf(const Sample& sample) { return static_cast<int>(std::count(sample.cells.begin(), sample.cells.end(), Empty)); }

// Plays `bit` for the side to move of `sample`, passing first if it must.
void PlayOn(Sample& sample, int bit) {
  // Both sets are taken before any cell changes, because Flips needs the position as it stood
  // before the move.
  const Bitboard mover = DiscsOf(sample.cells, sample.side), other = DiscsOf(sample.cells, Opponent(sample.side));
  const Bitboard flips = Flips(bit, mover, other);
  sample.cells[bit] = sample.side;
  // Clearing the lowest set bit on each round visits every flipped disc once.
  for (Bitboard f = flips; f; f &= f - 1) sample.cells[LowestBit(f)] = sample.side;
  sample.side = Opponent(sample.side);
}

// A random game from the start until `empties` squares are left (or its end).
Sample RandomGame(std::mt19937& random, int empties) {
  // Just the cells are copied from the start position; the side to move is the default of Sample,
  // Black.
  Sample sample;
  const Position start = ParsePosition(StartPosition);
  sample.cells = start.cells;
  while (EmptiesOf(sample) > empties) {
    Bitboard moves = LegalMoves(DiscsOf(sample.cells, sample.side), DiscsOf(sample.cells, Opponent(sample.side)));
    if (!moves) {
      sample.side = Opponent(sample.side);
      moves = LegalMoves(DiscsOf(sample.cells, sample.side), DiscsOf(sample.cells, Opponent(sample.side)));
      // Neither side can move, so the game is over and the sample keeps more empty squares than
      // were asked for.
      if (!moves) break;
    }
    // Drops the lowest move a random number of times, so that each legal move can be picked: with
    // 4 moves and a remainder of 2, two are dropped and the third is played.
    for (int skip = static_cast<int>(random() % CountBits(moves)); skip > 0; --skip) moves &= moves - 1;
    PlayOn(sample, LowestBit(moves));
  }
  return sample;
}

// Discs dropped at random, one colour much more likely than the other at
// times: passes, wipe-outs and walled-in empty squares come often.
Sample RandomFill(std::mt19937& random, int empties) {
  Sample sample;
  std::array<int, 64> order{};
  for (int bit = 0; bit < 64; ++bit) order[bit] = bit;
  // The first `empties` squares of the shuffled order are left at the zero of Cells{}, which has
  // to mean Empty. The standard does not fix how std::shuffle draws its numbers, so one seed may
  // give other fills with another library.
  std::shuffle(order.begin(), order.end(), random);
  // Black's share in percent. 50 stands twice, so about half of the fills are even; at 97, a board
  // of 60 discs has about two white ones, which is what brings wipe-outs and passes.
  constexpr int shares[] = {50, 50, 85, 97};
  const int blackShare = shares[random() % 4];
  for (int k = empties; k < 64; ++k) sample.cells[order[k]] = static_cast<int>(random() % 100) < blackShare ? Black : White;
  sample.side = random() % 2 ? Black : White;
  return sample;
}

// The samples of the exactness test: random games and random fills, from
// 1 to maxEmpties empty squares.
std::vector<Sample> Samples(unsigned seed, int count, int minEmpties, int maxEmpties) {
  std::mt19937 random(seed);
  std::vector<Sample> samples;
  for (int k = 0; k < count; ++k) {
    // Both bounds are included: 1 and 10 give 1 + (0 to 9). Even k are played games and odd k are
    // fills, and a game that ends early may exceed maxEmpties.
    const int empties = minEmpties + static_cast<int>(random() % (maxEmpties - minEmpties + 1));
    samples.push_back(k % 2 ? RandomFill(random, empties) : RandomGame(random, empties));
  }
  return samples;
}

// ---------------------------------------------------------------------------
// The reference: every move of every line on the rules engine's board, in
// the plain order of the squares, cut only by alpha-beta.

int FinalScoreOnBoard(std::int32_t colour, ScoringRule rule) {
  // 40 discs to 20 with 4 squares empty is 24 under World and 20 under Game. A draw stays 0 under
  // both, as neither branch gives the empty squares to anyone.
  const int own = DiscCount[colour], other = DiscCount[Opponent(colour)];
  int difference = own - other;
  const int empties = 64 - own - other;
  if (rule == ScoringRule::World && difference > 0) difference += empties;
  if (rule == ScoringRule::World && difference < 0) difference -= empties;
  return difference;
}

// The squares empty at the start, in board order: no other can take a move.
std::vector<Square> StartEmpties;

// Negamax: the value is for `colour`, and the window is negated and swapped for the opponent.
// Moves are played on the shared board and taken back before the next one, so each call leaves the
// board as it found it.
int ReferenceValue(std::int32_t colour, int alpha, int beta, bool afterPass, ScoringRule rule) {
  // Below any real score, which lies between -64 and 64, so that -100 after the loop can only mean
  // that no move was legal.
  int best = -100;
  for (const Square square : StartEmpties) {
    if (!IsLegalMove(square, colour)) continue;
    PlayMove(square, colour);
    const int value = -ReferenceValue(Opponent(colour), -beta, -std::max(alpha, best), false, rule);
    TakeBackMove(colour);
    if (value > best) {
      best = value;
      if (best >= beta) return best;
    }
  }
  if (best > -100) return best;
  // The side before this one had no move either, so two passes in a row end the game. Without the
  // flag, two sides that cannot move would pass to each other forever.
  if (afterPass) return FinalScoreOnBoard(colour, rule);
  return -ReferenceValue(Opponent(colour), -beta, -alpha, true, rule);
}

std::string PositionText(const Sample& sample) {
  std::string text;
  for (const std::int32_t cell : sample.cells) text += cell == Black ? 'X' : cell == White ? 'O' : '-';
  return text + (sample.side == Black ? " X" : " O");
}

int Reference(const Sample& sample, ScoringRule rule) {
  Position position;
  position.cells = sample.cells;
  position.sideToMove = sample.side;
  // ReferenceValue plays on the engine's own board, so the sample has to be set up there first.
  // StartEmpties is rebuilt as well, since it still holds the squares of the sample before.
  SetUpPosition(position);
  StartEmpties.clear();
  for (int bit = 0; bit < 64; ++bit) {
    if (sample.cells[bit] == Empty) StartEmpties.push_back(SquareOfBit(bit));
  }
  // The window is wider than any score, so nothing is cut at the root and the value is exact.
  return ReferenceValue(sample.side, -100, 100, false, rule);
}

// One solver serves every SolveSample call, across samples, rules and modes, so whatever it keeps
// from one solve is there for the next. The results must be right all the same.
EndgameSolver& TestSolver() {
  static EndgameSolver solver(16);
  return solver;
}

SolveResult SolveSample(const Sample& sample, ScoringRule rule, SolveMode mode = SolveMode::Exact,
                        bool everyMove = false, int threads = 1) {
  SolveRequest request = RequestOfCells(sample.cells, sample.side);
  request.rule = rule;
  request.mode = mode;
  request.everyMove = everyMove;
  request.threads = threads;
  return TestSolver().Solve(request);
}

// Plays the line out: every move legal, a pass only where forced, the game
// over at its end; the final score by the rule for the side to move at the
// start. The kind of end it reached goes to `end`.
struct LineEnd {
  // Stays false on each early return of PlayLine; the fields below mean something only once it is
  // true.
  bool playable = false;
  int score = 0;
  bool wipeOut = false;
  bool emptiesLeft = false;
};

LineEnd PlayLine(Sample sample, const SolveResult& result, ScoringRule rule) {
  LineEnd end;
  // The side to move changes along the line, while the score is told for the side that began.
  const std::int32_t first = sample.side;
  for (const Square square : result.line) {
    if (square == NoMove) break;
    const Bitboard mover = DiscsOf(sample.cells, sample.side), other = DiscsOf(sample.cells, Opponent(sample.side));
    const Bitboard moves = LegalMoves(mover, other);
    if (square == Pass) {
      // A pass is wrong when the mover has a move, and also when the opponent has none, because
      // then the game is already over and the line should have ended.
      if (moves || !LegalMoves(other, mover)) return end;
      sample.side = Opponent(sample.side);
      continue;
    }
    if (!(moves & BitOf(square))) return end;
    PlayOn(sample, BitOfSquare(square));
  }
  const Bitboard black = DiscsOf(sample.cells, Black), white = DiscsOf(sample.cells, White);
  // A line that stops while either side can still move is not a finished game, so its disc count
  // would prove nothing.
  if (LegalMoves(black, white) || LegalMoves(white, black)) return end;
  end.playable = true;
  const int own = CountBits(first == Black ? black : white), other = CountBits(first == Black ? white : black);
  int difference = own - other;
  const int empties = 64 - own - other;
  // The empty squares go to the winner: 10 discs to 50 is -40, and the 4 empty squares make it
  // -44. Under Game it stays -40.
  if (rule == ScoringRule::World) difference += difference > 0 ? empties : difference < 0 ? -empties : 0;
  end.score = difference;
  end.wipeOut = own == 0 || other == 0;
  end.emptiesLeft = empties > 0;
  return end;
}

// The levels' exact endgame: level 12 searches to the end from 17 empty
// squares and scores a finished game 1000 plus the disc difference, a draw
// -1000, for the side to move.
int LevelsExactScore(const Sample& sample, Square& move, bool& searched, SearchForm form) {
  Position position;
  position.cells = sample.cells;
  position.sideToMove = sample.side;
  const SelectionResult result = tool::ChooseMove(position, 12, tool::DefaultCoefficients, form);
  move = result.square;
  // The caller must look at this before using the score, since a move chosen without a search has
  // no endgame score to compare.
  searched = result.searched;
  return result.figures.score;
}

// Puts a plain difference on the levels' scale: 12 becomes 1012, -30 becomes -1030, and 0 takes
// the minus branch to -1000.
int LevelsScoreOf(int discs) { return discs > 0 ? discs + 1000 : discs - 1000; }

class EndgameSolverTest : public ::testing::Test {
 protected:
  // Reference leaves its last position on the program-wide board, so each test starts from a reset
  // engine and does not depend on the order of the tests.
  void SetUp() override { ResetEngine(); }
};

TEST_F(EndgameSolverTest, BothRulesGiveTheExhaustiveSearchsScoreAndALineThatReachesIt) {
  // Counted per solve, so a sample can count twice, once under each rule. The minimums at the end
  // keep the test from passing on samples that hold none of these cases.
  int passes = 0, wipeOuts = 0, earlyEnds = 0, over = 0;
  std::vector<Sample> samples = Samples(30, 400, 1, 10);
  // Few of these, because the plain search grows steeply with each further empty square.
  const std::vector<Sample> deeper = Samples(31, 6, 11, 14);
  samples.insert(samples.end(), deeper.begin(), deeper.end());
  for (const Sample& sample : samples) {
    for (const ScoringRule rule : {ScoringRule::World, ScoringRule::Game}) {
      const SolveResult result = SolveSample(sample, rule);
      ASSERT_FALSE(result.stopped);
      ASSERT_EQ(result.score, Reference(sample, rule)) << PositionText(sample) << (rule == ScoringRule::Game ? " game" : " world");
      const LineEnd end = PlayLine(sample, result, rule);
      ASSERT_TRUE(end.playable) << PositionText(sample);
      ASSERT_EQ(end.score, result.score) << PositionText(sample);
      // `move` and `line` must agree: a finished game has Pass as its move and NoMove at the head
      // of its line, while a forced pass has Pass in both.
      EXPECT_EQ(result.move, result.gameOver ? Pass : result.line[0]) << PositionText(sample);
      EXPECT_EQ(result.gameOver, result.line[0] == NoMove) << PositionText(sample);
      passes += result.line[0] == Pass;
      wipeOuts += end.wipeOut;
      earlyEnds += end.emptiesLeft;
      over += result.gameOver;
    }
  }
  // The samples hold what the rules make special.
  EXPECT_GE(passes, 10);
  EXPECT_GE(wipeOuts, 10);
  EXPECT_GE(earlyEnds, 20);
  EXPECT_GE(over, 5);
}

TEST_F(EndgameSolverTest, TheGamesRuleGivesTheLevelsExactEndgameScoreAndItsMoveIsABestOne) {
  std::vector<Sample> samples = Samples(40, 300, 2, 11);
  const std::vector<Sample> deeper = Samples(41, 12, 12, 14);
  samples.insert(samples.end(), deeper.begin(), deeper.end());
  // Samples that the levels do not search are skipped, so this makes sure that at least 150 of the
  // 312 were really compared.
  int compared = 0;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const Sample& sample = samples[k];
    Square levelsMove = Pass;
    bool searched = false;
    // The literal form on some, the fast form (the same choices) on the rest.
    const SearchForm form = k % 10 == 0 ? SearchForm::Literal : SearchForm::Fast;
    const int levels = LevelsExactScore(sample, levelsMove, searched, form);
    if (!searched) continue;  // a lone move or none: the levels do not search
    // Every move is valued because the levels may choose another of several equally good moves.
    // Their choice is looked up by its square and must be worth the best score, not be the
    // solver's own move.
    const SolveResult result = SolveSample(sample, ScoringRule::Game, SolveMode::Exact, true);
    ASSERT_EQ(LevelsScoreOf(result.score), levels) << PositionText(sample);
    // Just the first `moveCount` entries are filled in, so the search ends there and not at the
    // end of the array.
    const auto chosen = std::find_if(result.moves.begin(), result.moves.begin() + result.moveCount,
                                     [&](const MoveValue& value) { return value.square == levelsMove; });
    ASSERT_NE(chosen, result.moves.begin() + result.moveCount) << PositionText(sample);
    EXPECT_EQ(chosen->score, result.score) << PositionText(sample);
    ++compared;
  }
  EXPECT_GE(compared, 150);
}

TEST_F(EndgameSolverTest, EveryMovesValueIsItsChildsAndWinDrawLossIsTheSign) {
  const std::vector<Sample> samples = Samples(50, 60, 4, 14);
  for (const Sample& sample : samples) {
    for (const ScoringRule rule : {ScoringRule::World, ScoringRule::Game}) {
      const SolveResult all = SolveSample(sample, rule, SolveMode::Exact, true);
      const SolveResult exact = SolveSample(sample, rule);
      const SolveResult signs = SolveSample(sample, rule, SolveMode::WinDrawLoss, true);
      const SolveResult sign = SolveSample(sample, rule, SolveMode::WinDrawLoss);
      // Gives 1, 0 or -1: a score of 14 is 1 - 0, a draw 0 - 0, and -6 is 0 - 1.
      const int expectedSign = (exact.score > 0) - (exact.score < 0);
      EXPECT_EQ(sign.score, expectedSign) << PositionText(sample);
      EXPECT_EQ(signs.score, expectedSign) << PositionText(sample);
      EXPECT_EQ(all.score, exact.score) << PositionText(sample);
      ASSERT_EQ(all.moveCount, signs.moveCount);
      if (all.gameOver) {
        EXPECT_EQ(all.moveCount, 0);
        continue;
      }
      // A side that must pass gets one entry, Pass, worth the score of the whole position,
      // although it has no legal square to list.
      if (all.line[0] == Pass) {
        ASSERT_EQ(all.moveCount, 1);
        EXPECT_EQ(all.moves[0].square, Pass);
        EXPECT_EQ(all.moves[0].score, exact.score);
        continue;
      }
      const Bitboard mover = DiscsOf(sample.cells, sample.side);
      const Bitboard other = DiscsOf(sample.cells, Opponent(sample.side));
      ASSERT_EQ(all.moveCount, CountBits(LegalMoves(mover, other))) << PositionText(sample);
      EXPECT_EQ(all.moves[0].score, exact.score) << "best first: " << PositionText(sample);
      for (int m = 0; m < all.moveCount; ++m) {
        if (m > 0) {
        EXPECT_GE(all.moves[m - 1].score, all.moves[m].score);
      }
        Sample child = sample;
        PlayOn(child, BitOfSquare(all.moves[m].square));
        // The child is solved for the opponent, hence the minus sign: a child worth -8 to the
        // opponent makes the move worth 8.
        EXPECT_EQ(all.moves[m].score, -SolveSample(child, rule).score) << PositionText(sample) << " "
                                                                       << SquareName(all.moves[m].square).c_str();
        // Found by square and not by index, because moves with different scores may share a sign,
        // and the two lists need not order them alike.
        const auto same = std::find_if(signs.moves.begin(), signs.moves.begin() + signs.moveCount,
                                       [&](const MoveValue& value) { return value.square == all.moves[m].square; });
        ASSERT_NE(same, signs.moves.begin() + signs.moveCount);
        EXPECT_EQ(same->score, (all.moves[m].score > 0) - (all.moves[m].score < 0)) << PositionText(sample);
      }
      // The best move's value is the score.
      const auto best = std::find_if(all.moves.begin(), all.moves.begin() + all.moveCount,
                                     [&](const MoveValue& value) { return value.square == exact.move; });
      ASSERT_NE(best, all.moves.begin() + all.moveCount);
      EXPECT_EQ(best->score, exact.score);
    }
  }
}

TEST_F(EndgameSolverTest, OneTwoAndFourThreadsGiveTheSameValues) {
  std::mt19937 random(60);
  for (int k = 0; k < 4; ++k) {
    // One generator runs through the loop, so the four games differ, and they aim at 14 to 17
    // empty squares.
    const Sample sample = RandomGame(random, 14 + k);
    for (const ScoringRule rule : {ScoringRule::World, ScoringRule::Game}) {
      const SolveResult one = SolveSample(sample, rule, SolveMode::Exact, true, 1);
      for (const int threads : {2, 4}) {
        const SolveResult many = SolveSample(sample, rule, SolveMode::Exact, true, threads);
        EXPECT_EQ(many.threads, threads);
        EXPECT_EQ(many.score, one.score) << PositionText(sample);
        ASSERT_EQ(many.moveCount, one.moveCount);
        for (int m = 0; m < one.moveCount; ++m) {
          // The order of the moves is compared too, so equal scores must be listed alike whatever
          // the number of threads.
          EXPECT_EQ(many.moves[m].square, one.moves[m].square) << PositionText(sample);
          EXPECT_EQ(many.moves[m].score, one.moves[m].score) << PositionText(sample);
        }
        const SolveResult best = SolveSample(sample, rule, SolveMode::Exact, false, threads);
        EXPECT_EQ(best.score, one.score) << PositionText(sample);
        // With several threads the best line may be another one of the same value. It is therefore
        // played out and scored, not compared move by move.
        const LineEnd end = PlayLine(sample, best, rule);
        EXPECT_TRUE(end.playable) << PositionText(sample);
        EXPECT_EQ(end.score, one.score) << PositionText(sample);
        const SolveResult wdl = SolveSample(sample, rule, SolveMode::WinDrawLoss, false, threads);
        EXPECT_EQ(wdl.score, (one.score > 0) - (one.score < 0)) << PositionText(sample);
      }
    }
  }
}

// A position of 28 empty squares takes the solver far longer than the test
// waits.
Sample LongSolve() {
  // The generator is local and its seed fixed, so each call gives the same position. The stop test
  // relies on this when it takes the cells from one call and the side from another.
  std::mt19937 random(70);
  return RandomGame(random, 28);
}

TEST_F(EndgameSolverTest, AStopEndsTheSolveWithinMilliseconds) {
  for (const int threads : {1, 3}) {
    // A fresh solver for each number of threads, so that nothing left from an earlier solve can
    // shorten this one.
    EndgameSolver solver(16);
    std::stop_source stop;
    // Atomic because the test polls it while the solver runs. `result` and `returned` are plain,
    // as they are read only after the join.
    std::atomic<bool> started{false};
    SolveResult result;
    std::chrono::steady_clock::time_point returned;
    std::thread solving([&] {
      SolveRequest request = RequestOfCells(LongSolve().cells, LongSolve().side);
      request.threads = threads;
      // The first progress report shows that the search is under way. The wait below has no time
      // limit and depends on that report coming.
      result = solver.Solve(request, stop.get_token(), [&](const SolveProgress&) { started = true; });
      returned = std::chrono::steady_clock::now();
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Taken before the request, so the latency covers the request itself and all that the solver
    // does until it returns.
    const auto asked = std::chrono::steady_clock::now();
    stop.request_stop();
    solving.join();
    EXPECT_TRUE(result.stopped);
    // A stopped solve must still name a square to play.
    EXPECT_NE(result.move, Pass);
    // The solver stops within milliseconds; the bound leaves room for a
    // loaded machine and the checking builds.
    const auto latency = std::chrono::duration_cast<std::chrono::milliseconds>(returned - asked).count();
    EXPECT_LT(latency, 500) << threads << " threads";
    RecordProperty("stop_latency_ms_" + std::to_string(threads), static_cast<int>(latency));
  }
}

TEST_F(EndgameSolverTest, ProgressTellsTheNodesAndTheRootMoves) {
  std::mt19937 random(80);
  const Sample sample = RandomGame(random, 18);
  const Bitboard legal = LegalMoves(DiscsOf(sample.cells, sample.side), DiscsOf(sample.cells, Opponent(sample.side)));
  // The checks below need a side that can move; with a forced pass there would be no legal square
  // to compare with.
  ASSERT_NE(legal, 0u);
  // The callback appends without a lock although two threads search, so it relies on the reports
  // coming one at a time.
  std::vector<SolveProgress> heard;
  SolveRequest request = RequestOfCells(sample.cells, sample.side);
  request.threads = 2;
  const SolveResult result =
      TestSolver().Solve(request, {}, [&](const SolveProgress& progress) { heard.push_back(progress); });
  ASSERT_GE(heard.size(), 2u);
  for (std::size_t k = 0; k < heard.size(); ++k) {
    if (k > 0) {
      EXPECT_GE(heard[k].nodes, heard[k - 1].nodes);
    }
    // Pass here stands for no square named, so such reports are left out of the check; the same
    // goes for `best`.
    if (heard[k].searching != Pass) {
      EXPECT_TRUE(legal & BitOf(heard[k].searching));
    }
    if (heard[k].best != Pass) {
      EXPECT_TRUE(legal & BitOf(heard[k].best));
    }
  }
  // The last report must carry the final figures, so that a listener ends with the same nodes,
  // move and score as the caller.
  EXPECT_EQ(heard.back().nodes, result.nodes);
  EXPECT_EQ(heard.back().best, result.move);
  EXPECT_EQ(heard.back().bestScore, result.score);
}

}  // namespace
}  // namespace virelle::test
