#include "engine/search.h"

#include "engine/board.h"
#include "engine/evaluate.h"

namespace virelle {

PlyScoreTable PlyScore{};
std::array<Line, LineLength> PrincipalVariation{};
std::int32_t DepthLimit = 0;
std::int32_t LeafCount = 0;
double SearchStart = 0.0;

namespace {

constexpr int CornerCount = 4;  // the first entries of SquareOrder

bool HasCornerMove(std::int32_t colour) {
  for (int i = 0; i < CornerCount; ++i)
    if (IsLegalMove(SquareOrder[i], colour)) return true;
  return false;
}

// How many leading entries of SquareOrder the node examines: all of them
// above the horizon; at the horizon all of them when the side that just moved
// threatens a corner, else only the corners when the side to move has one;
// beyond the horizon only the corners.
int NodeWidth(const SearchContext& context, std::int32_t colour) {
  if (IsBoardFull()) return 0;
  if (context.Depth < DepthLimit) return 64;
  if (context.Depth == DepthLimit && HasCornerMove(3 - colour)) return 64;
  if (HasCornerMove(colour)) return CornerCount;
  return 0;
}

}  // namespace

bool IsBetterAt(std::int32_t value, int ply) {
  return ply % 2 == 0 ? value > PlyScore[ply] : value < PlyScore[ply];
}

bool SearchNode(SearchContext& context, std::int32_t colour) {
  const std::int32_t opp = 3 - colour;
  context.Depth += 1;
  const int parent = context.Ply;
  const int p = ++context.Ply;
  bool result = true;

  const int width = NodeWidth(context, colour);
  if (width == 0) {
    const std::int32_t value = Evaluate(colour);
    result = IsBetterAt(value, parent);
    if (result) {
      PlyScore[parent] = value;
      PrincipalVariation[parent][p] = NoMove;  // the parent's line ends here
    }
  } else {
    PlyScore[p] = PlyScore[p - 2];
    PrincipalVariation[p] = PrincipalVariation[p - 1];
    bool moved = false;
    for (int i = 0; i < width && result; ++i) {
      const Square s = SquareOrder[i];
      if (!IsLegalMove(s, colour)) continue;
      context.PassRun = 0;
      moved = true;
      PlayMove(s, colour);
      if (SearchNode(context, opp)) {
        if (IsBetterAt(PlyScore[p], parent)) {
          PrincipalVariation[p][p] = s;
        } else {
          result = false;  // already no better for the parent: cut off
        }
      }
      TakeBackMove(colour);
    }

    if (!moved) {
      // A pass is a node of its own but uses no depth.
      context.Depth -= 1;
      context.PassRun += 1;
      if (context.PassRun == 2) {
        PlyScore[p] = FinalScore();
        PrincipalVariation[p][p] = Pass;
        PrincipalVariation[p][p + 1] = NoMove;
      } else if (SearchNode(context, opp)) {
        if (IsBetterAt(PlyScore[p], parent)) {
          PrincipalVariation[p][p] = Pass;
        } else {
          result = false;
        }
      }
      context.Depth += 1;
    }

    if (result) {
      PlyScore[parent] = PlyScore[p];
      PrincipalVariation[parent] = PrincipalVariation[p];
    }
  }

  context.Ply = parent;
  context.Depth -= 1;
  return result;
}

}  // namespace virelle
