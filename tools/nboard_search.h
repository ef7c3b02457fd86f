// The protocol's searches, one at a time on a search runner of its own, so
// that the protocol keeps reading its input while the computer thinks: the
// computer's choice (`go`), every move scored (`hint`), and the value of
// each position of the game (`analyze`). This is the one place where the
// protocol meets the search and the solver. It computes on the positions it
// is given, as values: nothing program-wide is read or written but the
// random generator's draw of an opening move, made by the caller's thread.
//
// Values are in discs, for the side to move, by the Othello world's rule
// (the winner gets the empty squares): exact from the endgame solver where
// it reaches, else the levels' search score turned into discs
// (engine/discs_estimate.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/position.h"
#include "engine/types.h"
#include "game/search_runner.h"

namespace virelle::tool {

// Up to this many empty squares a hint is every move's exact value, then
// up to NboardWinLossEmpties only whether each wins, draws or loses; the
// computer's choice is told with its exact value up to NboardExactEmpties,
// and `analyze` solves positions up to NboardAnalysisEmpties (within about a
// second each), appraising them as the review of a game does.
constexpr std::int32_t NboardExactEmpties = 18;
constexpr std::int32_t NboardWinLossEmpties = 20;
constexpr std::int32_t NboardAnalysisEmpties = 20;

// The level whose horizon, with this many discs on the board, is nearest to
// depth (a search to the end counting as the number of empty squares); the
// lower level on a tie.
std::int32_t LevelForDepth(std::int32_t depth, std::int32_t discs);

enum class NboardValueKind : std::uint8_t {
  Estimate,     // the search's score as discs
  Exact,        // the solver's (or the finished game's) disc difference
  WinDrawLoss,  // +1, 0 or -1
};

// A move (or a position, for `analyze`) with its value.
struct NboardValue {
  Square move = Pass;
  bool valued = true;  // false: the opening move or a lone move, chosen without a search
  double discs = 0;    // for the side to move
  NboardValueKind kind = NboardValueKind::Estimate;
  std::int32_t depth = 0;  // the horizon in plies, for an estimate
  std::string line;        // the move and the line expected, two characters a move, PA for a pass
};

enum class NboardJob : std::uint8_t { Choice, Hint, Analysis };

struct NboardRequest {
  NboardJob job = NboardJob::Choice;
  PositionValue position;  // Choice, Hint
  std::int32_t level = 1;  // the level for `set depth`, the highest one under a clock
  std::int32_t openingDraw = 0;
  // Choice under a clock: the seconds it may take; 0 for no clock. The
  // levels are searched from 1 up while the next one is expected to fit.
  double budget = 0;
  // Analysis: the game's positions, the start first, and the depth asked.
  std::vector<PositionValue> positions;
  std::int32_t depth = 1;
};

// One position's value of an analysis, sent as soon as it is known.
struct NboardAnalysisLine {
  std::int32_t index = 0;  // the number of moves and passes before the position
  double discs = 0;
};

struct NboardAnswer {
  bool stopped = false;  // then nothing else means anything
  // Choice: one; Hint: every move, best first (of equal values, in the
  // order of the squares' preference).
  std::vector<NboardValue> values;
  std::int32_t level = 0;  // the level the choice was searched at
  std::int64_t nodes = 0;
  double seconds = 0;
};

class NboardWork;

class NboardSearch {
 public:
  NboardSearch();
  ~NboardSearch();

  // Runs the request from now on; whatever ran is stopped and forgotten.
  // The opening move is drawn here, on the caller's thread, as the game
  // draws it on its own.
  void Start(NboardRequest request);
  // Stops a running search (its answer is never taken) and waits for it to
  // end: milliseconds, whatever the level.
  void Stop();
  // Waits until a running search has ended by itself.
  void Wait();
  // A choice under a clock ends now with the deepest level it finished.
  void Hurry();
  bool Ended() const;
  // The analysis lines made since the last call, in order.
  bool TakeAnalysisLine(NboardAnalysisLine& line);
  NboardAnswer TakeAnswer() const;

 private:
  NboardWork* work_;  // owned by the runner
  std::unique_ptr<SearchRunner<NboardWork>> runner_;
};

}  // namespace virelle::tool
