// The computer's choice as a value: everything a move choice reads, as one
// input, and everything it gives, as one result. The fast form runs on a
// context of its own and writes nothing program-wide, so that it can run on
// any thread, on any position, while the game goes on; the literal form
// (select.h) runs on the program-wide state and is the reference.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/bitboard.h"
#include "engine/board.h"
#include "engine/evaluate.h"
#include "engine/search.h"

namespace virelle {

// The five coefficients of the evaluation, as the advanced options set them.
struct SearchCoefficients {
  std::int32_t structure = 2, mobility1 = 5, mobility2 = 7, frontier = 4, discs = 3;
  bool operator==(const SearchCoefficients&) const = default;
};

// What the analysis panel shows of a search: its horizon (DepthLimit), the
// score at the root (PlyScore[0]), the leaves counted (LeafCount) and the
// principal variation (row 0 of PrincipalVariation).
struct PanelFigures {
  std::int32_t horizon = 0;
  std::int32_t score = 0;
  std::int32_t leaves = 0;
  Line line{};
  bool operator==(const PanelFigures&) const = default;
};

struct SelectionInput {
  std::array<std::int32_t, BoardCells> board{};  // with its border ring
  MoveRecord lastRecord{};  // record moveCount; read only when moveCount >= 3
  std::int32_t moveCount = 0;
  std::int32_t computerColour = Black;  // the side to move
  std::int32_t level = 4;
  SearchCoefficients coefficients{};
  // What the previous search left: its line, which the expected move comes
  // from, and its figures, which a turn without a search shows again.
  PanelFigures previous{};
  std::int32_t openingDraw = 0;  // 0..3: which of the four opening moves
  bool operator==(const SelectionInput&) const = default;
};

// Room for the refreshes of one search: one per new best root move.
constexpr int RefreshCapacity = 64;

struct SelectionResult {
  Square square = Pass;   // Pass when the computer has no move
  bool searched = false;  // false for the opening move and a lone move
  bool stopped = false;   // stopped on the way: nothing else is meaningful
  // The search's figures; the previous ones again after a turn without a search.
  PanelFigures figures{};
  // The analysis panel's refreshes, in order: one per new best root move
  // of the final pass.
  int refreshCount = 0;
  std::array<PanelFigures, RefreshCapacity> refreshes{};
  // For the bench: the leaves of every pass, as one thread counts them, and
  // those that the parallel search searched and threw away.
  std::int64_t countedLeaves = 0;
  std::int64_t thrownAwayLeaves = 0;
  bool operator==(const SelectionResult&) const = default;
};

// The input of the computer's choice in the program-wide position, the
// computer to move (SideToMove). The random generator is drawn from only
// when the choice is the opening move, as the choice itself once did.
SelectionInput CurrentSelectionInput();
// The same without the draw: the first of the opening moves.
SelectionInput CurrentPositionInput();
// Whether the input's choice is the random opening move.
bool IsOpeningChoice(const SelectionInput& input);

// Told of each refresh of the analysis panel while the selection runs, on
// the selecting thread.
class RefreshSink {
 public:
  virtual void Refresh(const PanelFigures& figures) = 0;

 protected:
  ~RefreshSink() = default;
};

// What every thread of one selection shares: its stop token, the leaves it
// threw away, the coefficients its leaves are scored with.
struct SelectionShared {
  std::atomic<bool> stop = false;
  std::atomic<std::int64_t> thrownAway = 0;
  LeafCoefficients coefficients{};
};

class SelectionContext;
using FastRootMoveSearch = bool (*)(SelectionContext& context, Bitboard human, Bitboard computer);
struct SplitPoint;
struct Slot;
using SlotSearch = void (*)(SplitPoint& split, Slot& slot);

// One build of the fast search: the search below a root move on one thread,
// and a root move as a slot of the parallel search.
struct FastSearchBuild {
  FastRootMoveSearch rootMove = nullptr;
  SlotSearch (*rootSlot)(bool exhaustive) = nullptr;
};

// Everything a fast selection writes: the root lists, rows 0 and 1 and
// their scores, the order, the horizon, the counters, the stop token. Big:
// made once per selecting thread and reused, never while searching.
class SelectionContext {
 public:
  SelectionContext();
  SelectionContext(const SelectionContext&) = delete;
  SelectionContext& operator=(const SelectionContext&) = delete;

  // Stops the running selection, from any thread; the next one starts
  // afresh. Its result then says `stopped`.
  void Stop() { shared.stop.store(true); }

  // Set between selections: how many threads (0: SearchThreads), which
  // build, who hears of the refreshes.
  int threads = 0;
  FastSearchBuild build;
  RefreshSink* sink = nullptr;

  // The running selection's own state.
  SelectionShared shared;
  Bitboard computer = 0, human = 0;
  std::int32_t computerMobility = 0;  // the computer's moves at the root
  std::array<Square, 64> order{};     // SquareOrder, a reply promoted for one root move
  std::int32_t depthLimit = 0;
  std::int32_t leafCount = 0;
  PlyScoreTable plyScore{};
  std::array<Line, 2> rows{};  // rows 0 and 1 of PrincipalVariation
  std::array<Square, MoveListCapacity + 1> moveList{};  // entries 1..moveCount
  std::array<std::int32_t, MoveListCapacity + 1> rootScore{};
  std::array<Square, MoveListCapacity + 1> rootReply{};
  std::int32_t moveCount = 0;
  Square expectedMove = 0;
  SelectionResult* result = nullptr;
};

// The fast form: the computer's choice for `input`, on `context`. Writes
// nothing but the context and the calling and helper threads' own tables.
SelectionResult SelectMove(const SelectionInput& input, SelectionContext& context);

// The literal form on the program-wide state, loaded from `input`: the
// reference that the fast one must match. Leaves the program-wide state as
// the literal search leaves it.
SelectionResult SelectMoveLiterally(const SelectionInput& input);

// The figures of a result where the game reads them: row 0 of
// PrincipalVariation, PlyScore[0], DepthLimit, LeafCount, SelectionSearched.
void ApplySelectionFigures(const SelectionResult& result);

}  // namespace virelle
