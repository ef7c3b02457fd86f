// What the game's tests share: a fresh game state talking to a silent view,
// and positions written as 64 characters (A1..H8 row by row, X O -).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/search.h"
#include "engine/selection.h"
#include "game/analysis.h"
#include "game/silent_view.h"

namespace virelle::testing {

// Board cells outside the ring as 64 characters X, O or -.
std::string BoardText();
// Puts the 64 characters on Board and makes it the start of a game with
// side to move (as an edit of the position does).
void SetPosition(std::string_view cells, std::int32_t side);

// Everything that makes up the game, for comparing before and after.
struct GameSnapshot {
  std::array<std::int32_t, BoardCells> board;
  std::array<std::int32_t, 3> discs;
  std::array<MoveRecord, HistoryCapacity + 1> history;
  std::int32_t moveCount, side, human, computer, mode, choice, passes, redoLimit, level;
  bool editMode;

  static GameSnapshot Take();
  bool operator==(const GameSnapshot&) const;
};

// The squares of records 1..MoveCount, "**" for a pass ("F5 ** D6").
std::string RecordText();

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Installs another view (a test's own double) in place of view.
  void Use(GameView& other);

  SilentView view;
};

// The panel's figures less the time, which no two searches share.
struct Shown {
  bool headingsOnly;
  std::int32_t horizon, score, leaves;
  Line line;
  bool operator==(const Shown&) const = default;
};

inline Shown Figures(const AnalysisFigures& f) { return {f.headingsOnly, f.horizon, f.score, f.leaves, f.line}; }
inline Shown Figures(const PanelFigures& f) { return {f.line[0] == NoMove, f.horizon, f.score, f.leaves, f.line}; }

}  // namespace virelle::testing
