// The bridges between the selection's values and the program-wide state:
// the input read from the game, the result written back where the game
// reads it, and the literal form run on the program-wide state from an
// input. The fast form itself (selection.cpp) writes nothing program-wide.
#include "engine/evaluate.h"
#include "engine/random.h"
#include "engine/select.h"
#include "engine/selection.h"
#include "engine/sides.h"

namespace virelle {

namespace {

// The literal form's refreshes, collected while SelectMoveLiterally runs.
SelectionResult* LiteralResult = nullptr;

void CollectLiteralRefresh() {
  SelectionResult& result = *LiteralResult;
  if (result.refreshCount < RefreshCapacity)
    result.refreshes[result.refreshCount++] = {DepthLimit, PlyScore[0], LeafCount, PrincipalVariation[0]};
}

}  // namespace

SelectionInput CurrentSelectionInput() {
  SelectionInput input = CurrentPositionInput();
  if (IsOpeningChoice(input)) input.openingDraw = RandomBelow(4);
  return input;
}

SelectionInput CurrentPositionInput() {
  SelectionInput input;
  input.board = Board;
  input.moveCount = MoveCount;
  if (MoveCount > 0) {
    input.lastRecord = History[MoveCount];
    if (input.lastRecord.square == Pass) input.lastRecord.FlipCounts = {};
  }
  input.computerColour = SideToMove;
  input.level = Level;
  input.coefficients = {CoefStructure, CoefMobility1, CoefMobility2, CoefFrontier, CoefDiscs};
  input.previous = {DepthLimit, PlyScore[0], LeafCount, PrincipalVariation[0]};
  return input;
}

SelectionResult SelectMoveLiterally(const SelectionInput& input) {
  Board = input.board;
  DiscCount = {0, 0, 0};
  for (std::int32_t cell : Board)
    if (cell == Black || cell == White) ++DiscCount[cell];
  MoveCount = input.moveCount;
  if (MoveCount > 0) History[MoveCount] = input.lastRecord;
  SideToMove = input.computerColour;
  ComputerColour = input.computerColour;
  HumanColour = Opponent(input.computerColour);
  Level = input.level;
  CoefStructure = input.coefficients.structure;
  CoefMobility1 = input.coefficients.mobility1;
  CoefMobility2 = input.coefficients.mobility2;
  CoefFrontier = input.coefficients.frontier;
  CoefDiscs = input.coefficients.discs;
  PrincipalVariation[0] = input.previous.line;
  PlyScore[0] = input.previous.score;
  DepthLimit = input.previous.horizon;
  LeafCount = input.previous.leaves;

  SelectionResult result;
  LiteralResult = &result;
  void (*const outerHook)() = NewBestMoveHook;
  NewBestMoveHook = CollectLiteralRefresh;
  result.square = SelectMoveOnBoard(input.openingDraw);
  NewBestMoveHook = outerHook;
  LiteralResult = nullptr;
  result.searched = SelectionSearched;
  result.figures = {DepthLimit, PlyScore[0], LeafCount, PrincipalVariation[0]};
  if (result.searched) result.countedLeaves = CountedLeaves;
  return result;
}

void ApplySelectionFigures(const SelectionResult& result) {
  PrincipalVariation[0] = result.figures.line;
  PlyScore[0] = result.figures.score;
  DepthLimit = result.figures.horizon;
  LeafCount = result.figures.leaves;
  SelectionSearched = result.searched;
}

}  // namespace virelle
