// The alpha-beta search below the root, and its program-wide statistics.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/types.h"

namespace virelle {

constexpr std::int32_t ExhaustiveDepth = 30000;
constexpr int MaxPly = 34;
constexpr int LineLength = MaxPly + 1;  // 35 columns, 35 rows

// Scores per ply -1..34; entry -1 is the sentinel +30000 of a search.
struct PlyScoreTable {
  std::array<std::int32_t, MaxPly + 2> cells;
  std::int32_t& operator[](int ply) { return cells[ply + 1]; }
};
using Line = std::array<Square, LineLength>;

extern PlyScoreTable PlyScore;
extern std::array<Line, LineLength> PrincipalVariation;
extern std::int32_t DepthLimit;
extern std::int32_t LeafCount;
extern double SearchStart;  // clock reading in days when the computer starts to think

struct SearchContext {
  std::int32_t Depth = 0;    // plies played below the root, passes not counted
  std::int32_t Ply = 0;      // the ply of the running node
  std::int32_t PassRun = 0;  // passes in a row just made on the current line
};

bool IsBetterAt(std::int32_t value, int ply);
bool SearchNode(SearchContext& context, std::int32_t colour);

}  // namespace virelle
