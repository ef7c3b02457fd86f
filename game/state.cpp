/*
 * Defines the game flow's shared state at its start-up values, and the tests that read it.
 */
#include "game/state.h"

#include "engine/board.h"

namespace virelle {

std::int32_t GameMode = AgainstComputer;
std::int32_t PlayerChoice = Black;
std::int32_t PassCount = 0;
std::int32_t RedoLimit = 0;
bool EditMode = false;
bool Busy = false;
bool TraceEnabled = false;
bool Closing = false;

bool IsRecordFull() { return MoveCount >= RecordsInSaveFile; }

bool IsGameOver() { return IsBoardFull() || PassCount >= 2 || IsRecordFull(); }

// With two players both sides are human, so HumanColour counts only against the computer.
bool IsHumansTurn() { return GameMode != AgainstComputer || SideToMove == HumanColour; }

}  // namespace virelle
