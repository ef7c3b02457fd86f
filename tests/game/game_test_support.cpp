/*
 * Sets up and clears away the global game state around each test, and turns it into text or
 * snapshots for comparison. SetUp installs the view before initialising the game; TearDown stops
 * the searches before removing it.
 */
#include "game_test_support.h"

#include <cstring>

#include "engine/random.h"
#include "engine/select.h"
#include "game/flow.h"
#include "game/flow.h"
#include "game/state.h"
#include "game/think_ahead.h"

namespace virelle::testing {

std::string BoardText() {
  std::string text;
  for (int row = 1; row <= 8; ++row) {
    for (int column = 1; column <= 8; ++column) {
      const std::int32_t cell = Board[row * 10 + column];
      text += cell == Black ? 'X' : cell == White ? 'O' : '-';
    }
  }
  return text;
}

// A wrong length fails without stopping, so the loop also checks the size. StartFromBoard comes
// last because it starts from the finished board.
void SetPosition(std::string_view cells, std::int32_t side) {
  EXPECT_EQ(cells.size(), 64u);
  for (int i = 0; i < 64 && i < static_cast<int>(cells.size()); ++i) {
    const char c = cells[i];
    Board[SquareOfBit(i)] = c == 'X' ? Black : c == 'O' ? White : Empty;
  }
  StartFromBoard(side);
}

// The values must follow the order of the struct's members: two swapped integers would still
// compile.
GameSnapshot GameSnapshot::Take() {
  return {Board,     DiscCount,  History,      MoveCount, SideToMove, HumanColour, ComputerColour,
          GameMode,  PlayerChoice, PassCount,  RedoLimit, Level,      EditMode};
}

// Compares the whole history, even records beyond MoveCount.
bool GameSnapshot::operator==(const GameSnapshot& o) const {
  return board == o.board && discs == o.discs &&
         std::memcmp(history.data(), o.history.data(), sizeof history) == 0 &&
         moveCount == o.moveCount && side == o.side && human == o.human &&
         computer == o.computer && mode == o.mode && choice == o.choice && passes == o.passes &&
         redoLimit == o.redoLimit && level == o.level && editMode == o.editMode;
}

std::string RecordText() {
  std::string text;
  for (int k = 1; k <= MoveCount; ++k) {
    if (k > 1) text += ' ';
    text += SquareName(History[k].square).c_str();
  }
  return text;
}

// The fixed seed makes random choices repeatable.
void GameTest::SetUp() {
  Closing = false;
  Busy = false;
  SetView(&view);
  // The game's tests see the computer search on its turn; thinking ahead
  // has tests of its own, which turn it on.
  ThinkAheadEnabled = false;
  InitGameState();
  SeedRandom(12345);
  Level = 1;
}

// The view belongs to the fixture, so it is detached before it is destroyed.
void GameTest::TearDown() {
  StopThinkingAhead();
  ThinkAheadEnabled = false;
  StopSearches();
  Closing = false;
  Busy = false;
  SetView(nullptr);
}

void GameTest::Use(GameView& other) { SetView(&other); }

}  // namespace virelle::testing
