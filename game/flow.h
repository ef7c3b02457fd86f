// The game's commands and its turn loop.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace virelle {

void StartUp();  // the game's part of the main window's creation
void NewGame();
void ChooseColour(std::int32_t colour);
void ChooseTwoPlayers();
void ToggleEditMode();
void HumanMove(Square square);
void TurnLoop();
void ComputerTurn();
void UpdateCommandStates();
void Pause(std::int32_t milliseconds);

bool CanUndo();
bool CanRedo();

}  // namespace virelle
