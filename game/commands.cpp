#include "game/commands.h"

#include "game/state.h"

namespace virelle {

namespace {

struct BusyRule {
  Command command;
  bool actsWhileBusy;
};

// Edit mode's check mark changes nothing the running operation reads;
// closing stops whatever runs; the hourglass gives way over the indicators.
// Everything else waits for the operation to end (and is then dropped).
constexpr BusyRule BusyRules[] = {
    {Command::NewGame, false},          {Command::ChooseColour, false},   {Command::ChooseTwoPlayers, false},
    {Command::ChooseLevel, false},      {Command::HumanMove, false},      {Command::Undo, false},
    {Command::Redo, false},             {Command::SaveGame, false},       {Command::LoadGame, false},
    {Command::BoardPress, false},       {Command::BoardPointer, false},   {Command::ChooseSideToMove, false},
    {Command::IndicatorPointer, true},  {Command::ToggleEditMode, true},  {Command::About, false},
    {Command::Quit, true},
};

}  // namespace

bool MayRun(Command command) {
  if (!Busy) return true;
  for (const BusyRule& rule : BusyRules)
    if (rule.command == command) return rule.actsWhileBusy;
  return false;
}

}  // namespace virelle
