// The game's commands and its turn loop.
#pragma once

#include <cstdint>

#include "engine/selection.h"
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
// The command states, then the rest of the status: counters, pending
// messages, the side-to-move frames.
void ShowStatus();
void ChooseLevel(std::int32_t level);
// The main window is closing: the search stops, the settings are written
// once, and whatever the game flow still runs shows nothing more.
void CloseGame();
void Pause(std::int32_t milliseconds);

// Whether the turn's search runs (a stopped one until it has ended).
bool SearchesPending();
// The turn's search and thinking ahead stop; the turn's own runner, at the
// normal priority, is awaited (milliseconds), an idle one never.
void StopSearches();
// The build of the fast search that the turn's own runner runs from the
// next search on; the tests hold the search with one of their own.
void SetTurnSearchBuild(const FastSearchBuild& build);

bool CanUndo();
bool CanRedo();

// The start-up without the profile and the menus: the state a session starts
// from (the command-line tool and the tests start here).
void InitGameState();

// Board as it stands becomes the start position of the game, with side to
// move: the record starts afresh and the disc counts are taken from Board.
void StartFromBoard(std::int32_t side);
void RecountDiscs();

// Plays record MoveCount + 1 again for SideToMove, a pass or a move, and
// keeps PassCount; true when it was a move. The caller switches sides.
bool ReplayNextRecord();

// Called each time the computer's move has been played (it is record
// MoveCount); null when nobody listens.
extern void (*ComputerMoveHook)(Square square);

}  // namespace virelle
