// `nboard`: the engine driven by a board program through the NBoard protocol,
// version 2: one command a line on standard input, one answer a line on
// standard output, each flushed at once. The protocol thread holds the game;
// the computer thinks on a runner of its own (NboardSearch), on the position
// as a value, so that `ping` is answered at once. Lines that the protocol does not know are ignored; a
// known command that is malformed changes nothing and is answered with one
// `status` line saying why.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/board.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "game/game_text.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/nboard_search.h"
#include "tools/position.h"
#include "tools/search_command.h"

namespace virelle::tool {
namespace {

std::mutex OutputMutex;

// Lines come from the protocol thread and from the search's thread.
void Say(const std::string& line) {
  std::lock_guard lock(OutputMutex);
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The protocol's evaluation: the disc difference for a finished game, else
// the evaluation as the search scores it.
std::string EvalText(std::int32_t score) {
  if (score >= 1000) score -= 1000;
  if (score <= -1000) score += 1000;
  return std::to_string(score) + ".00";
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

std::string_view FirstWord(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return word;
}

// A whole number of the line, or nothing when it is not one.
bool WholeNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
  try {
    value = ParseWholeNumber(text, min, max, "");
    return true;
  } catch (const CommandLineError&) {
    return false;
  }
}

bool IsNumberOrBlank(std::string_view text) {
  if (text.empty()) return true;
  const std::string copy(text);
  char* end = nullptr;
  std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size();
}

class NboardSession {
 public:
  NboardSession() : game_(StandardTextGame()) {}

  // False once the session is to end.
  bool Handle(std::string_view line) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    const std::string_view command = FirstWord(rest);
    if (command == "quit") {
      search_.Stop();
      return false;
    }
    if (command == "nboard") {
      std::int64_t version = 0;
      if (!WholeNumber(rest, 1, 1000, version) || version != 2) Status("speaks protocol version 2 only");
    } else if (command == "set") {
      HandleSet(rest);
    } else if (command == "move") {
      HandleMove(rest);
    } else if (command == "go") {
      Go();
    } else if (command == "hint") {
      std::int64_t count = 0;
      if (!WholeNumber(rest, 1, 64, count)) return Refuse("hint", "needs a number of moves 1..64");
      Hint(static_cast<int>(count));
    } else if (command == "ping") {
      std::int64_t number = 0;
      if (!WholeNumber(rest, INT32_MIN, INT32_MAX, number)) return Refuse("ping", "needs a whole number");
      search_.Stop();
      Say("pong " + std::to_string(number));
    } else if (command == "learn") {
      Say("learned");
    } else if (command == "analyze") {
      Status("analyze is not offered");
    }
    return true;  // any other line is not ours to understand
  }

  // The end of the input: a running search still gives its answer.
  void Finish() { search_.Wait(); }

 private:
  static void Status(const std::string& text) { Say("status " + text); }

  static bool Refuse(std::string_view command, const std::string& why) {
    Status("ignored " + std::string(command) + ": " + why);
    return true;
  }

  void HandleSet(std::string_view rest) {
    const std::string_view what = FirstWord(rest);
    std::int64_t number = 0;
    if (what == "depth") {
      if (!WholeNumber(rest, 1, 60, number)) {
        Refuse("set depth", "needs a whole number 1..60");
        return;
      }
      depth_ = static_cast<std::int32_t>(number);
    } else if (what == "contempt") {
      // Draws have no value of their own in the search: accepted, ignored.
      if (!WholeNumber(rest, -6400, 6400, number)) Refuse("set contempt", "needs a whole number");
    } else if (what == "game") {
      TextGame game;
      std::string error;
      search_.Stop();
      if (!ReadGgfGame(rest, game, error)) {
        Refuse("set game", error);
        return;
      }
      game_ = game;
    }
  }

  void HandleMove(std::string_view rest) {
    const std::size_t slash = rest.find('/');
    std::string_view move = rest.substr(0, slash);
    while (!move.empty() && (move.back() == ' ' || move.back() == '\t')) move.remove_suffix(1);
    if (slash != std::string_view::npos) {
      std::string_view figures = rest.substr(slash + 1);
      const std::size_t second = figures.find('/');
      const std::string_view eval = figures.substr(0, second);
      const std::string_view time = second == std::string_view::npos ? std::string_view() : figures.substr(second + 1);
      if (!IsNumberOrBlank(eval) || !IsNumberOrBlank(time)) {
        Refuse("move", "its evaluation and time must be numbers");
        return;
      }
    }
    Square square = NoMove;
    if (move.size() == 2 && (move == "PA" || move == "pa" || move == "Pa" || move == "pA")) {
      square = Pass;
    } else if (move.size() == 2) {
      const char column = static_cast<char>(move[0] & ~0x20);
      if (column >= 'A' && column <= 'H' && move[1] >= '1' && move[1] <= '8')
        square = (move[1] - '0') * 10 + (column - 'A' + 1);
    }
    if (square == NoMove) {
      std::string why(move.substr(0, 8));
      why += " is not a square or PA";
      Refuse("move", why);
      return;
    }
    search_.Stop();
    std::string error;
    if (!AppendTextMove(game_, square, error)) Refuse("move", error);
  }

  // The position after the game, for the search.
  Position CurrentGamePosition() {
    const PositionValue after = PositionAfterTextGame(game_);
    return {after.Cells(), after.side};
  }

  // `go`: the move the computer would play in the game, not played.
  void Go() {
    search_.Stop();
    const Position position = CurrentGamePosition();
    if (!HasMove(position)) {
      Say("=== PA");
      return;
    }
    const std::int32_t level = LevelForDepth(depth_, Discs(position));
    Status("Virelle is thinking at level " + std::to_string(level));
    search_.StartChoice(position, level, [](const NboardChoice& choice) {
      Say("nodestats " + std::to_string(choice.leaves) + " " + Seconds(choice.seconds));
      Say("=== " + std::string(SquareName(choice.move).c_str()) + "/" +
          (choice.searched ? EvalText(choice.score) : "") + "/" + Seconds(choice.seconds));
    });
  }

  // `hint N`: the N best moves with their evaluations, best first.
  void Hint(int count) {
    search_.Stop();
    const Position position = CurrentGamePosition();
    const std::int32_t level = LevelForDepth(depth_, Discs(position));
    Status("Virelle is analysing at level " + std::to_string(level));
    search_.StartHint(position, level, [count](const std::vector<NboardChoice>& scored) {
      std::int64_t leaves = 0;
      for (const NboardChoice& choice : scored) leaves += choice.leaves;
      Say("nodestats " + std::to_string(leaves) + " " + Seconds(scored.empty() ? 0 : scored[0].seconds));
      for (std::size_t i = 0; i < scored.size() && i < static_cast<std::size_t>(count); ++i) {
        const NboardChoice& choice = scored[i];
        Say("search " + choice.line + " " + EvalText(choice.score) + " 0 " +
            (choice.exact ? std::string("100%") : std::to_string(choice.depth)));
      }
      Say("status");
    });
  }

  static std::int32_t Discs(const Position& position) {
    std::int32_t discs = 0;
    for (std::int32_t cell : position.cells) discs += cell != Empty;
    return discs;
  }

  TextGame game_;
  std::int32_t depth_ = DefaultLevel;
  NboardSearch search_;
};

}  // namespace

int NboardCommand(Arguments arguments) {
  SearchThreads = HardwareThreads();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Option option = TakeOption(arguments, i, "nboard", {"--threads"});
    SearchThreads = ParseThreads(option.value, "nboard");
  }
  SeedRandomFromClock();
  InitTables();
  Say("set myname Virelle");
  NboardSession session;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!session.Handle(line)) return 0;
  }
  session.Finish();
  return 0;
}

}  // namespace virelle::tool
