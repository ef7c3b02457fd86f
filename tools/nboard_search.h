// The computer's choice for the NBoard protocol, run by a search runner of
// its own so that the protocol keeps reading its input while the computer
// thinks; a `ping` stops it through the search's own stop. This is the one
// place where the protocol meets the search. It computes on the position it
// is given, as a value: nothing program-wide is read or written but the
// random generator's draw of an opening move, made by the caller's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/selection.h"
#include "game/search_runner.h"
#include "engine/types.h"
#include "tools/position.h"

namespace virelle::tool {

struct NboardChoice {
  Square move = Pass;
  bool searched = false;     // false: the opening move or a lone move, chosen without a search
  std::int32_t score = 0;    // from the side to move, in the search's units (a finished game ±1000)
  std::int32_t depth = 0;    // the horizon in plies
  bool exact = false;        // searched to the end of the game
  std::int64_t leaves = 0;
  std::string line;          // the move and the expected line, two characters a move, PA for a pass
  double seconds = 0;
};

// The level whose horizon, with this many discs on the board, is nearest to
// depth (a search to the end counting as the number of empty squares); the
// lower level on a tie.
std::int32_t LevelForDepth(std::int32_t depth, std::int32_t discs);

// Whether the side to move has a legal move.
bool HasMove(const Position& position);
// The position after `move` (Pass: the other side to move).
Position PositionAfter(const Position& position, Square move);

// What the protocol asks of the search: the computer's choice, or every
// move scored; the answer goes to `choiceDone` or `hintDone`.
struct NboardRequest {
  bool hint = false;
  Position position;
  std::int32_t level = 1;
  std::int32_t openingDraw = 0;
  std::function<void(const NboardChoice&)> choiceDone;
  std::function<void(const std::vector<NboardChoice>&)> hintDone;
};

class NboardWork;

class NboardSearch {
 public:
  NboardSearch();
  ~NboardSearch();

  // The computer's own choice for the side to move at level, as the game
  // makes it. `done` runs on the search's thread, unless the search is
  // stopped first. Any earlier search is stopped.
  void StartChoice(const Position& position, std::int32_t level,
                   std::function<void(const NboardChoice&)> done);
  // Every move of the side to move (a lone pass when it has none) scored by
  // the game's own search at the level's horizon: one search of the position
  // after each move, one ply shallower. `done` gets them best first, equal
  // scores in the order of the squares' preference.
  void StartHint(const Position& position, std::int32_t level,
                 std::function<void(const std::vector<NboardChoice>&)> done);
  // Stops a running search (its `done` does not run) and waits for it to
  // end: milliseconds, whatever the level.
  void Stop();
  // Waits until a running search has ended by itself.
  void Wait();

 private:
  std::unique_ptr<SearchRunner<NboardWork>> runner_;
};

}  // namespace virelle::tool
