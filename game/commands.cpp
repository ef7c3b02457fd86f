#include "game/commands.h"

#include "game/hint.h"
#include "game/review_flow.h"
#include "game/state.h"
#include "game/think_ahead.h"

namespace virelle {

namespace {

// What a command does to the ahead-searches before it runs: nothing, or it
// stops them, for a long command that changes the position (its end
// installs those of the new one). Either way the end of the outermost
// operation puts them in line with the position as it then stands: a
// command that changed what they read replaces them, one that changed
// nothing keeps them running. The person's move keeps them: the turn may
// find its input thought ahead.
enum class Ahead : bool { Keep, Stop };

struct CommandRule {
  Command command;
  bool actsWhileBusy;
  Ahead ahead;
  bool holdsBusy;  // long: nothing else may act while it runs
};

// Edit mode's check mark changes nothing the running operation reads;
// closing stops whatever runs; the hourglass gives way over the indicators.
// Everything else waits for the operation to end (and is then dropped).
constexpr CommandRule CommandRules[] = {
    {Command::NewGame, false, Ahead::Stop, true},
    {Command::ChooseColour, false, Ahead::Stop, true},
    {Command::ChooseTwoPlayers, false, Ahead::Keep, false},
    {Command::ChooseLevel, false, Ahead::Keep, false},
    {Command::HumanMove, false, Ahead::Keep, true},
    {Command::Undo, false, Ahead::Stop, true},
    {Command::Redo, false, Ahead::Stop, true},
    {Command::SaveGame, false, Ahead::Keep, true},
    {Command::LoadGame, false, Ahead::Stop, true},
    {Command::BoardPress, false, Ahead::Keep, false},
    {Command::BoardPointer, false, Ahead::Keep, false},
    {Command::ChooseSideToMove, false, Ahead::Keep, false},
    {Command::IndicatorPointer, true, Ahead::Keep, false},
    {Command::ToggleEditMode, true, Ahead::Keep, false},
    {Command::About, false, Ahead::Keep, false},
    {Command::AdvancedOptions, false, Ahead::Stop, false},
    {Command::MoveCursor, false, Ahead::Keep, false},
    // The aids read the game and write nothing of it; a walk along the
    // record is made of undos and redos, each through the gate itself.
    {Command::ChooseAid, true, Ahead::Keep, false},
    {Command::ShowMoveList, true, Ahead::Keep, false},
    {Command::ShowReview, true, Ahead::Keep, false},
    {Command::GoToRecord, false, Ahead::Keep, false},
    {Command::Help, true, Ahead::Keep, false},
    {Command::Hint, false, Ahead::Keep, false},
    {Command::Quit, true, Ahead::Keep, false},
};

const CommandRule& RuleOf(Command command) {
  for (const CommandRule& rule : CommandRules)
    if (rule.command == command) return rule;
  return CommandRules[0];  // every command has its row
}

}  // namespace

bool MayRun(Command command) { return !Busy || RuleOf(command).actsWhileBusy; }

// A command that acts while Busy runs inside an operation, whose searches
// are its own (a turn's above all): it never reaches them, and thinking
// ahead waits for the operation's end.
CommandScope::CommandScope(Command command) : before_(Busy) {
  const CommandRule& rule = RuleOf(command);
  // A hint holds only until the next move or command.
  if (CancelsHint(command)) CancelHint();
  if (rule.ahead == Ahead::Stop) StopThinkingAhead();
  // The review gives the computer's turn and the hint every core, and stops
  // looking at positions that a command may take away.
  if (rule.ahead == Ahead::Stop || command == Command::HumanMove || command == Command::Hint) StopReview();
  if (rule.holdsBusy) Busy = true;
}

CommandScope::~CommandScope() {
  Busy = before_;
  if (Busy) return;
  UpdateThinkingAhead();
  UpdateReview();
}

}  // namespace virelle
