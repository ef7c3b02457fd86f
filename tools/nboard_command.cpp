// `nboard`: the engine driven by a board program through the NBoard protocol,
// version 2: one command a line on standard input, one answer a line on
// standard output, each flushed at once. One thread reads the commands,
// holds the game and writes every line; the computer thinks on a runner of
// its own (NboardSearch), on positions as values, so that `ping` is answered
// at once. Every `go`, `hint`, `analyze` and `learn` is answered, in the
// order they came, unless a later `ping`, `move` or `set game` cancels it:
// those wait in a queue while one search runs. Lines that the protocol does
// not know are ignored; a known command that is malformed changes nothing
// and is answered with one `status` line saying why.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "engine/parallel_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/sides.h"
#include "game/game_text.h"
#include "game/search_wake.h"
#include "tools/command_line.h"
#include "tools/commands.h"
#include "tools/nboard_search.h"
#include "tools/search_command.h"

namespace virelle::tool {
namespace {

using SteadyClock = std::chrono::steady_clock;

void Say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// An evaluation in discs, from the side to move: two decimals.
std::string EvalText(double discs) {
  if (discs == 0) discs = 0;  // never "-0.00"
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", discs);
  return text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

std::string MoveText(Square move) { return move == Pass ? "PA" : SquareName(move).c_str(); }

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

// A decimal number, or nothing for a blank; false when it is neither.
bool NumberOrBlank(std::string_view text, std::optional<double>& value) {
  value.reset();
  if (text.empty()) return true;
  const std::string copy(text);
  char* end = nullptr;
  const double number = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(number)) return false;
  value = number;
  return true;
}

// The main time of a GGF clock ("15:00", "05:00//02:00", "1:00:00", "90"),
// in seconds; nothing when the record gave none or it cannot be read.
std::optional<double> MainTime(std::string_view clock) {
  clock = clock.substr(0, clock.find('/'));
  if (clock.empty()) return std::nullopt;
  double seconds = 0;
  int fields = 0;
  while (!clock.empty()) {
    const std::size_t colon = clock.find(':');
    std::optional<double> field;
    if (!NumberOrBlank(clock.substr(0, colon), field) || !field || *field < 0 || ++fields > 3)
      return std::nullopt;
    seconds = seconds * 60 + *field;
    if (colon == std::string_view::npos) break;
    clock.remove_prefix(colon + 1);
  }
  return seconds;
}

// The seconds left on the clock of the side to move: the main time less
// the time its moves took, as the record and the moves sent told them.
std::optional<double> SecondsLeft(const TextGame& game) {
  const std::optional<double> main = MainTime(game.clock);
  if (!main) return std::nullopt;
  double left = *main;
  // Records alternate between the sides, passes included: the side to move
  // made the records of the other parity.
  for (std::int32_t i = game.recordCount - 2; i >= 0; i -= 2)
    if (game.notes[static_cast<std::size_t>(i)].seconds) left -= *game.notes[static_cast<std::size_t>(i)].seconds;
  return left;
}

// What one command asks and what comes before its answer: a search, or
// lines answered in their turn.
struct Pending {
  NboardJob job = NboardJob::Choice;
  bool search = false;
  NboardRequest request;
  std::vector<std::string> before;  // sent when its turn comes
  int count = 0;                    // hint: the number of moves
  double deadline = 0;              // a choice under a clock: the seconds it may run at most
};

class NboardSession {
 public:
  NboardSession() : game_(StandardTextGame()) {}

  // False once the session is to end.
  bool Handle(std::string_view line) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    const std::string_view command = FirstWord(rest);
    if (command == "quit") {
      Cancel();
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
      Cancel();
      Say("pong " + std::to_string(number));
    } else if (command == "learn") {
      Answer({"learned"});
    } else if (command == "analyze") {
      Analyze();
    }
    Follow();
    return true;  // any other line is not ours to understand
  }

  // Takes what the search made, sends it, and starts the next command's
  // search; hurries a choice whose clock ran out.
  void Follow() {
    for (;;) {
      if (running_) {
        NboardAnalysisLine line;
        while (search_.TakeAnalysisLine(line)) Say("analysis " + std::to_string(line.index) + " " + EvalText(line.discs));
        if (!search_.Ended()) {
          if (running_->deadline > 0 && !hurried_ && SecondsSince(started_) >= running_->deadline) {
            search_.Hurry();
            hurried_ = true;
          }
          return;
        }
        const NboardAnswer answer = search_.TakeAnswer();
        while (search_.TakeAnalysisLine(line)) Say("analysis " + std::to_string(line.index) + " " + EvalText(line.discs));
        if (!answer.stopped) Send(*running_, answer);
        running_.reset();
      }
      if (queue_.empty()) return;
      Pending next = std::move(queue_.front());
      queue_.pop_front();
      for (const std::string& text : next.before) Say(text);
      if (!next.search) continue;
      search_.Start(next.request);
      started_ = SteadyClock::now();
      hurried_ = false;
      running_ = std::move(next);
    }
  }

  // Whether nothing runs or waits.
  bool Idle() const { return !running_ && queue_.empty(); }

  // Milliseconds until the running choice must hurry, -1 for none.
  int MillisecondsToDeadline() const {
    if (!running_ || running_->deadline <= 0 || hurried_) return -1;
    const double left = running_->deadline - SecondsSince(started_);
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left * 1000));
  }

 private:
  static double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
  }

  static void Status(const std::string& text) { Say("status " + text); }

  static bool Refuse(std::string_view command, const std::string& why) {
    Status("ignored " + std::string(command) + ": " + why);
    return true;
  }

  // Lines answered in their turn, after what came before.
  void Answer(std::vector<std::string> lines) {
    Pending pending;
    pending.before = std::move(lines);
    queue_.push_back(std::move(pending));
  }

  // A `ping`, a move or a new game: what runs and what waits is forgotten.
  void Cancel() {
    queue_.clear();
    if (running_) {
      search_.Stop();
      running_.reset();
    }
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
      Cancel();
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
    MoveNote note;
    if (slash != std::string_view::npos) {
      std::string_view figures = rest.substr(slash + 1);
      const std::size_t second = figures.find('/');
      const std::string_view eval = figures.substr(0, second);
      const std::string_view time = second == std::string_view::npos ? std::string_view() : figures.substr(second + 1);
      if (!NumberOrBlank(eval, note.eval) || !NumberOrBlank(time, note.seconds)) {
        Refuse("move", "its evaluation and time must be numbers");
        return;
      }
      if (note.seconds && *note.seconds < 0) note.seconds.reset();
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
    Cancel();
    std::string error;
    if (!AppendTextMove(game_, square, error)) {
      Refuse("move", error);
      return;
    }
    game_.notes[static_cast<std::size_t>(game_.recordCount - 1)] = note;
  }

  static std::int32_t Discs(const PositionValue& position) { return 64 - position.Empties(); }

  // `go`: the move the computer would play in the game, not played.
  void Go() {
    const PositionValue position = PositionAfterTextGame(game_);
    if (position.MustPass()) {
      Answer({"=== PA"});
      return;
    }
    Pending pending;
    pending.job = NboardJob::Choice;
    pending.search = true;
    pending.request.job = NboardJob::Choice;
    pending.request.position = position;
    pending.request.level = LevelForDepth(depth_, Discs(position));
    const std::string level = std::to_string(pending.request.level);
    if (const std::optional<double> left = SecondsLeft(game_)) {
      // The clock: the time left shared among the moves still to make, and
      // at most three times that share (half the time left when less).
      const double moves = (position.Empties() + 1) / 2 + 1;
      const double share = std::max(*left, 0.0) / moves;
      pending.request.budget = std::max(share, 0.01);
      pending.deadline = std::max(std::min(3 * share, *left / 2), 0.02);
      pending.before.push_back("status Virelle is thinking at level " + level + " at most, for " +
                               Seconds(pending.request.budget) + " s of the " + Seconds(*left) +
                               " s left on the clock");
    } else {
      pending.before.push_back("status Virelle is thinking at level " + level);
    }
    queue_.push_back(std::move(pending));
  }

  // `hint N`: the N best moves with their values, best first.
  void Hint(int count) {
    const PositionValue position = PositionAfterTextGame(game_);
    Pending pending;
    pending.job = NboardJob::Hint;
    pending.search = true;
    pending.count = count;
    pending.request.job = NboardJob::Hint;
    pending.request.position = position;
    pending.request.level = LevelForDepth(depth_, Discs(position));
    pending.before.push_back("status Virelle is analysing at level " + std::to_string(pending.request.level));
    queue_.push_back(std::move(pending));
  }

  // `analyze`: the value of each position of the game.
  void Analyze() {
    Pending pending;
    pending.job = NboardJob::Analysis;
    pending.search = true;
    pending.request.job = NboardJob::Analysis;
    pending.request.depth = depth_;
    PositionValue position = TextGameStart(game_);
    pending.request.positions.push_back(position);
    for (std::int32_t i = 0; i < game_.recordCount; ++i) {
      position.Play(game_.records[static_cast<std::size_t>(i)]);
      pending.request.positions.push_back(position);
    }
    pending.before.push_back("status Virelle is analysing the game at depth " + std::to_string(depth_));
    queue_.push_back(std::move(pending));
  }

  static std::string DepthText(const NboardValue& value) {
    switch (value.kind) {
      case NboardValueKind::Exact:
        return "100%";
      case NboardValueKind::WinDrawLoss:
        return "100%W";
      case NboardValueKind::Estimate:
        break;
    }
    return std::to_string(value.depth);
  }

  static void Send(const Pending& pending, const NboardAnswer& answer) {
    switch (pending.job) {
      case NboardJob::Choice: {
        if (pending.request.budget > 0)
          Status("Virelle searched at level " + std::to_string(answer.level) + " to fit the clock");
        Say("nodestats " + std::to_string(answer.nodes) + " " + Seconds(answer.seconds));
        const NboardValue& choice = answer.values.at(0);
        Say("=== " + MoveText(choice.move) + "/" + (choice.valued ? EvalText(choice.discs) : "") + "/" +
            Seconds(answer.seconds));
        break;
      }
      case NboardJob::Hint:
        Say("nodestats " + std::to_string(answer.nodes) + " " + Seconds(answer.seconds));
        for (std::size_t i = 0; i < answer.values.size() && i < static_cast<std::size_t>(pending.count); ++i) {
          const NboardValue& value = answer.values[i];
          Say("search " + value.line + " " + EvalText(value.discs) + " 0 " + DepthText(value));
        }
        Say("status");
        break;
      case NboardJob::Analysis:
        Say("status");
        break;
    }
  }

  TextGame game_;
  std::int32_t depth_ = DefaultLevel;
  NboardSearch search_;
  std::deque<Pending> queue_;
  std::optional<Pending> running_;
  SteadyClock::time_point started_;
  bool hurried_ = false;
};

// The commands as lines from standard input, read as they come so that the
// session follows its search between them.
class LineReader {
 public:
  // Reads what is there; false at the end of the input.
  bool Read() {
    char chunk[4096];
    const ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) {
      if (!buffer_.empty()) buffer_ += '\n';  // a last line without its end
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  bool TakeLine(std::string& line) {
    const std::size_t end = buffer_.find('\n');
    if (end == std::string::npos) return false;
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::string buffer_;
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
  LineReader input;
  bool open = true;
  while (open || !session.Idle()) {
    pollfd fds[2] = {{SearchWakeDescriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int ready = poll(fds, open ? 2 : 1, session.MillisecondsToDeadline());
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) ReadSearchWakeDescriptor();
    // The end of the input: what was asked is still answered.
    if (open && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) open = input.Read();
    std::string line;
    while (input.TakeLine(line))
      if (!session.Handle(line)) return 0;
    session.Follow();
  }
  return 0;
}

}  // namespace virelle::tool
