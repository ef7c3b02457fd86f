// The solve command's pieces that the endgame benchmark shares: its output
// line, the OBF file reader and the check of the known values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/endgame_solver.h"
#include "game/obf_line.h"

namespace virelle::tool {

// The value of --table: the size of the solver's transposition table in
// megabytes.
constexpr std::int64_t MaxTableMegabytes = 16384;
std::size_t ParseTableMegabytes(std::string_view text, std::string_view command);

// "+12", "-4", "0"; "win", "draw", "loss" in the win/draw/loss mode.
std::string ScoreText(std::int32_t score, SolveMode mode);

// "move=F5 score=+12 line=F5 D6 ... [values=F5:+12 D6:+10 ...] nodes=...
// seconds=... nps=...".
std::string DescribeSolve(const SolveResult& result, const SolveRequest& request);

// Every problem of an OBF file; a malformed line or an unreadable file
// raises CommandLineError with the file's name (and the line's number).
std::vector<ObfProblem> ReadObfFile(const std::string& name);

// The solver's result against the problem's known values (which count by
// the world's rule, so the game's rule leaves them unchecked): the best
// value, the chosen move's, and with every move's values each known one.
enum class ObfCheck { Matches, Differs, Unchecked };
ObfCheck CheckKnownValues(const ObfProblem& problem, const SolveResult& result, const SolveRequest& request);

}  // namespace virelle::tool
