// The hint: the move advised for the person to move, searched beside the
// game on a runner of its own, on a copy of the position. Exact from the
// endgame solver wherever it finishes within about two seconds, counted by
// the game's own rule (empty squares for nobody); before that the choice of
// level 12 for the person's side, with the line it expects: an estimate.
// It writes nothing of the game's, so the computer's choices and figures
// stay what they are; any move or command stops it.
#pragma once

#include <cstdint>

#include "engine/position.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "engine/types.h"
#include "game/commands.h"

namespace virelle {

// From this many empty squares down the hint is the solver's.
constexpr std::int32_t ExactHintEmpties = 22;

struct HintRequest {
  PositionValue position{};
  bool exact = false;
  SelectionInput input{};  // level 12 for the side to move, when not exact
};

// What the hint shows while it searches.
struct HintProgress {
  std::int64_t nodes = 0;
  Square best = Pass;  // the best move so far, Pass before any
};

struct HintResult {
  Square move = Pass;
  bool exact = false;
  // Exact: the final disc difference for the side to move with best play,
  // by the game's rule. An estimate: the level's score, not shown.
  std::int32_t score = 0;
  Line line{};  // the line expected, from the move on, ended by NoMove
  std::int32_t side = Black;
  bool stopped = false;
  bool operator==(const HintResult&) const = default;
};

// The request for the person to move in the game as it stands.
HintRequest CurrentHintRequest();

// Whether a hint may be asked for now: a person to move with a move, the
// game not over, not in edit mode.
bool MayHint();

// Starts the hint for the position as it stands (a running one stops).
void StartHint();
// Stops the running hint and forgets the last one.
void CancelHint();
// Whether the command stops the hint: every one that is not only a look
// (the pointer, the cursor, the aids' windows, the About box).
bool CancelsHint(Command command);

enum class HintState { None, Thinking, Ready };
// Where the hint stands; with Ready, `result` is it. Taken on the window
// thread, from the runner's values.
HintState CurrentHint(HintResult& result);

// Waits for the last hint's search to end, and gives its result (`stopped`
// when it was stopped, or when there was none): for the tests.
HintResult AwaitHint();

}  // namespace virelle
