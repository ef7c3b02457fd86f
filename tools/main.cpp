// virelle-engine: the game's rules engine and computer player with no
// window, for scripting, analysis, tests and benchmarks.
#include <cstdio>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/command_line.h"
#include "tools/commands.h"

namespace {

using namespace virelle::tool;

// Turns the process's arguments into one call of a command and turns its outcome into an exit
// status. The first argument picks a row of a constant table, and the rest go to that row's
// function, whose return value becomes the status. Failures travel as exceptions: they are given
// the command's name on the way up, then printed as a single line on standard error at the
// outermost level. The kind of exception decides the status, so it has to survive the renaming.
constexpr const char* Usage =
    "usage: virelle-engine COMMAND [ARGUMENTS]\n"
    "\n"
    "commands:\n"
    "  perft DEPTH [POSITION]\n"
    "      count the lines of play of DEPTH plies, 0..60 (a forced pass is a ply)\n"
    "  search [--level N] [--coefs S,M1,M2,F,D] [--threads T] POSITION\n"
    "      the computer's move for the side to move, at level N (1..12, default 4)\n"
    "      with evaluation coefficients 0..99 (default 2,5,7,4,3)\n"
    "  solve [--threads T] [--table MB] [--rule world|game] [--wld] [--all]\n"
    "        POSITION|FILE.obf\n"
    "      the exact endgame: the best move, its score in discs for the side to\n"
    "      move (by the world's rule, the empty squares to the winner, or the\n"
    "      game's, to nobody), its line; --wld: only win, draw or loss; --all:\n"
    "      every legal move's value; FILE.obf: every problem line, each checked\n"
    "      against its known values, and a summary; --table: the size of its\n"
    "      table in megabytes (default 64)\n"
    "  play [--level N] [--computer black|white] [--save FILE] [--threads T]\n"
    "       [--human-level N] [--think S] [--ponder on|off] [POSITION]\n"
    "      a whole game through the game's turn flow: the computer (default white)\n"
    "      at level N, the human on the first legal square in board order, or on\n"
    "      the computer's own choice at --human-level, moving S seconds after its\n"
    "      turn began; --ponder on: the computer thinks on the human's time; any\n"
    "      of the three adds each answer's wait and a summary of the waits\n"
    "  load FILE\n"
    "      load a saved game as the game does and print the resulting state\n"
    "  analyse FILE [--rule game|world] [--threads T]\n"
    "      review a saved game: for each move its value, the best move's and the\n"
    "      discs lost, exact from 24 empty squares on (else the level-12 choice's\n"
    "      estimate), then each side's worst mistakes; the game's own rule\n"
    "      (empty squares for nobody) unless --rule world\n"
    "  bench [--runs N] [--threads T]\n"
    "      run the built-in suite of searches with both forms, N times each (default 3),\n"
    "      and the fast form with T threads too; print the fastest run of each\n"
    "  bench --endgame [--obf FILE.obf] [--table MB] [--runs N] [--threads T]\n"
    "      time the endgame solver on one thread and on T on the suite of\n"
    "      bench/endgame.obf (N runs each, default 1), every result checked;\n"
    "      bench --new-endgame-obf prints a new suite\n"
    "  export FILE [--format moves|ggf] [--game N | --list]\n"
    "      a saved game as a move list (default) or a GGF record; with --game,\n"
    "      game N of a file of records as import reads it; --list lists them\n"
    "  import FILE|- [--game N | --list] [--save OUT] [--computer black|white|none]\n"
    "         [--level N]\n"
    "      a move list, POSITION followed by moves, OBF line, GGF or SGF record,\n"
    "      or game N of a file of several, replayed and written to OUT as a saved\n"
    "      game (the computer default white, level 4); without --save, the game\n"
    "      is printed as load prints it; --list: one line a game of the file\n"
    "  wthor FILE\n"
    "      the games of a WTHOR database (.wtb; names from the .jou and .trn\n"
    "      beside it): players, tournament, year and result; import FILE.wtb\n"
    "      --game N makes a saved game of one\n"
    "  nboard [--threads T]\n"
    "      the engine for board programs, through the NBoard protocol (version 2)\n"
    "\n"
    "The search uses T threads (1..64), by default every hardware thread; with\n"
    "any number it chooses the same moves with the same figures.\n"
    "\n"
    "POSITION is one argument: 64 characters for A1, B1, ..., H1, A2, ..., H8,\n"
    "each X or * (Black), O (White), - or . (empty); then blanks and the side to\n"
    "move, X or * or O. Anything after the side is ignored. The start position:\n"
    "  '---------------------------OX------XO--------------------------- X'\n";

// A row of the dispatch table. The name views a string literal, which lets the whole table be a
// compile-time constant.
struct Command {
  std::string_view name;
  // Gets the arguments after the command's own name and returns the exit status.
  int (*run)(Arguments);
};

// A new command needs a row here and its own lines in Usage, which is written by hand and not
// built from this table. The names are distinct, so the order of the rows does not matter.
constexpr Command Commands[] = {
    {"perft", PerftCommand}, {"search", SearchCommand}, {"solve", SolveCommand}, {"bench", BenchCommand},
    {"play", PlayCommand},   {"load", LoadCommand},
    {"export", ExportCommand}, {"import", ImportCommand}, {"nboard", NboardCommand},
    {"wthor", WthorCommand}, {"analyse", AnalyseCommand},
};

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h" || argument == "help";
}

// The message stays on one line whatever the arguments quoted in it hold.
std::string OneLine(std::string_view message) {
  std::string line(message);
  for (char& c : line) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there, below
    // 0x20, and accented file names would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return line;
}

// Every message names its command; most commands begin theirs so already.
std::string NamedMessage(std::string_view command, std::string_view message) {
  const std::string prefix = std::string(command) + ": ";
  // The colon and blank belong to the test: for load, "load: takes one FILE" passes unchanged,
  // while "load failed" becomes "load: load failed".
  if (message.starts_with(prefix)) return std::string(message);
  return prefix + std::string(message);
}

int RunCommand(const Command& command, Arguments arguments) {
  try {
    return command.run(arguments);
  } catch (const CommandLineError& error) {
    // Thrown again as the same type, since main tells a wrong command line (status 2) from a
    // failed run (status 1) by the type alone.
    throw CommandLineError(NamedMessage(command.name, error.what()));
  } catch (const std::exception& error) {
    // Every other standard exception is reduced to its text here; its own type and any error code
    // it carried go no further.
    throw std::runtime_error(NamedMessage(command.name, error.what()));
  }
}

int Dispatch(Arguments arguments) {
  if (arguments.empty()) throw CommandLineError("missing COMMAND (try --help)");
  const std::string_view name = arguments[0];
  // Tested before the name is looked up, so help as the second of exactly two arguments prints the
  // usage whatever the first one is. With more arguments, the command itself receives the word.
  if (IsHelp(name) || (arguments.size() == 2 && IsHelp(arguments[1]))) {
    std::fputs(Usage, stdout);
    return 0;
  }
  for (const Command& command : Commands) {
    // The name is dropped, so a command counts from its own first argument: "load game.sav" is two
    // arguments here and one in LoadCommand.
    if (command.name == name) return RunCommand(command, arguments.subspan(1));
  }
  throw CommandLineError("unknown command '" + std::string(name) + "' (try --help)");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Skips the program's name. An argc of 0 gives an empty list; without the test, -1 would be
    // converted to an enormous size.
    return Dispatch(Arguments(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  } catch (const CommandLineError& error) {
    std::fprintf(stderr, "virelle-engine: %s\n", OneLine(error.what()).c_str());
    // Status 2 means that the command line was wrong, 1 that a command failed while running;
    // scripts can tell them apart without reading the message.
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "virelle-engine: %s\n", OneLine(error.what()).c_str());
    return 1;
  }
}
