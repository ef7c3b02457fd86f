// The game state: who plays, whose turn, passes, edit mode, the guard.
// SideToMove, HumanColour, ComputerColour and Level live in engine/sides.h.
#pragma once

#include <cstdint>

#include "engine/sides.h"

namespace virelle {

constexpr std::int32_t AgainstComputer = 2;  // GameMode values
constexpr std::int32_t TwoPlayers = 1;

extern std::int32_t GameMode;      // 2 against the computer, 1 two players
extern std::int32_t PlayerChoice;  // 1 Black, 2 White, 3 two players (the menu marks)
extern std::int32_t PassCount;     // passes in a row since the last move
extern std::int32_t RedoLimit;     // 0, or the last record that redo may replay
extern bool EditMode;
extern bool Busy;                  // a long operation runs; what acts meanwhile: commands.h
extern bool TraceEnabled;          // the analysis panel shows the search
// The main window has gone: nothing more is shown, waits end, the search stops.
extern bool Closing;

// The record holds 100 moves and passes at most (a saved game carries no more):
// a game that reaches it is over.
bool IsRecordFull();
bool IsGameOver();  // board full, two passes in a row, or the record full
bool IsHumansTurn();
inline void SwitchSides() { SideToMove = 3 - SideToMove; }

}  // namespace virelle
