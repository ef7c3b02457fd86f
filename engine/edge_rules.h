// The edge rules of the evaluation, written once for every form of the board
// that they read: Evaluate runs them on Board, the fast evaluation on
// bitboards when it builds its tables. `Cells` reads a square (Cell: Empty or
// a colour; the rules compare colours only with each other and with
// 3 - colour) and takes a work weight for it (Write); the last write to a
// square wins.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/evaluate.h"
#include "engine/types.h"

namespace virelle {

// The rules along one edge, counted from the corner they start at:
// e(k) = corner + k * along.
template <typename Cells>
void EdgeFromCorner(Cells& cells, Square corner, std::int32_t along, std::int32_t inward, Square otherCorner) {
  const std::int32_t owner = cells.Cell(corner);
  auto e = [&](int k) { return corner + k * along; };
  cells.Write(e(1) + inward, 5);
  cells.Write(e(2) + inward, 3);
  cells.Write(e(3) + inward, 3);
  cells.Write(e(1), 3);

  int run = 0;
  while (run < 6 && cells.Cell(e(run + 1)) == owner) {
    ++run;
    cells.Write(e(run), 7);
  }

  if (run == 0) {
    // A lone intruder next to the corner, the rest of the edge ours: it is
    // sure to be taken.
    if (cells.Cell(e(1)) == 3 - owner && cells.Cell(otherCorner) == Empty) {
      for (int k = 2; k <= 6; ++k)
        if (cells.Cell(e(k)) != owner) return;
      cells.Write(e(1), 68);
    }
    return;
  }
  if (cells.Cell(corner + inward) != owner) return;
  const int innerLength = std::min(run, 5);
  for (int j = 1; j <= innerLength; ++j) {
    const Square s = corner + inward + j * along;
    if (cells.Cell(s) != owner) break;
    cells.Write(s, 5);
  }
}

template <typename Cells>
void EdgeBetweenEmptyCorners(Cells& cells, Square corner, std::int32_t along, std::int32_t inward) {
  auto e = [&](int k) { return corner + k * along; };
  const std::int32_t owner = cells.Cell(e(2));
  if (owner == Empty) return;
  if (cells.Cell(e(3)) != owner || cells.Cell(e(4)) != owner || cells.Cell(e(5)) != owner) return;

  cells.Write(e(3), 6);
  cells.Write(e(4), 6);
  cells.Write(e(2) + inward, -5);
  cells.Write(e(3) + inward, 0);
  cells.Write(e(4) + inward, 0);
  cells.Write(e(5) + inward, -5);

  if (cells.Cell(e(1)) == owner) {
    if (cells.Cell(e(6)) == owner) {
      cells.Write(e(1), 2);
      cells.Write(e(6), 2);
    } else if (cells.Cell(e(6)) == Empty) {
      cells.Write(e(1), cells.Cell(e(5) + inward) == owner ? -16 : -2);
    }
  } else if (cells.Cell(e(6)) == owner && cells.Cell(e(1)) == Empty) {
    cells.Write(e(6), cells.Cell(e(2) + inward) == owner ? -16 : -2);
  }
}

// Every edge, in the order of CornerEdges.
template <typename Cells>
void ApplyEdgeRules(Cells& cells) {
  for (const CornerEdge& edge : CornerEdges) {
    const Square far = edge.corner + 7 * edge.along;
    if (cells.Cell(edge.corner) != Empty) EdgeFromCorner(cells, edge.corner, edge.along, edge.inward, far);
    if (cells.Cell(far) != Empty) {
      EdgeFromCorner(cells, far, -edge.along, edge.inward, edge.corner);
    } else if (cells.Cell(edge.corner) == Empty) {
      EdgeBetweenEmptyCorners(cells, edge.corner, edge.along, edge.inward);
    }
  }
}

}  // namespace virelle
