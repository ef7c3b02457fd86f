// The commands of virelle-engine. Each takes the arguments that follow its
// name, prints its result on standard output and returns the exit status; a
// wrong command line raises CommandLineError before anything is printed.
#pragma once

#include <span>

namespace virelle::tool {

using Arguments = std::span<char* const>;

int PerftCommand(Arguments arguments);
int SearchCommand(Arguments arguments);
int SolveCommand(Arguments arguments);
int BenchCommand(Arguments arguments);
int PlayCommand(Arguments arguments);
int LoadCommand(Arguments arguments);
int ExportCommand(Arguments arguments);
int ImportCommand(Arguments arguments);
int NboardCommand(Arguments arguments);
int WthorCommand(Arguments arguments);
int AnalyseCommand(Arguments arguments);

}  // namespace virelle::tool
