// The NBoard protocol through pipes, as a board program drives the engine:
// one command a line in, one answer a line out, checked line by line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace virelle::test {
namespace {

using Clock = std::chrono::steady_clock;

// A game with White's passes in it, stopped where White must pass again.
constexpr const char* GameWithPasses =
    "(;GM[Othello]PC[Virelle]PB[Virelle niveau 2]PW[Humain]TY[8]BO[8 ---------------------------O*------*O"
    "--------------------------- *]B[F5]W[F6]B[E6]W[F4]B[F3]W[D3]B[E3]W[C5]B[C6]W[D6]B[C3]W[C2]B[C4]W[D2]"
    "B[E2]W[E1]B[F1]W[B7]B[C7]W[G2]B[D1]W[B2]B[C1]W[B8]B[F2]W[B1]B[A1]W[A2]B[A3]W[B6]B[B3]W[G1]B[G3]W[H2]"
    "B[H4]W[G4]B[H5]W[G5]B[H6]W[G6]B[H7]W[G7]B[H1]W[B4]B[H3]W[PA]B[A4];)";
// 21 discs: a search at level 12 takes seconds here.
constexpr const char* Midgame =
    "(;GM[Othello]TY[8]BO[8 ---------------------------O*------*O--------------------------- *]B[F5]W[F6]"
    "B[E6]W[F4]B[F3]W[D3]B[E3]W[C5]B[C6]W[D6]B[C3]W[C2]B[C4]W[D2]B[E2]W[E1]B[F1];)";

// virelle-engine nboard, its standard input and output on pipes.
class Engine {
 public:
  Engine() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = VIRELLE_ENGINE_TOOL;
    std::string command = "nboard";
    char* argv[] = {program.data(), command.data(), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + program);
  }

  ~Engine() { ExitStatus(); }

  // Ends the input and waits for the engine to end: its exit status, -1 when
  // it did not exit normally (a sanitizer's report makes it fail too).
  int ExitStatus() {
    if (pid_ < 0) return status_;
    if (input_ >= 0) CloseInput();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(output_);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

  void Send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  void CloseInput() {
    close(input_);
    input_ = -1;
  }

  // The next line, or "(nothing)" after the timeout or at the end.
  std::string Line(double seconds = 60) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd fd = {output_, POLLIN, 0};
      if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) return "(nothing)";
      char chunk[4096];
      const ssize_t n = read(output_, chunk, sizeof chunk);
      if (n <= 0) return "(nothing)";
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Nothing else came before the answer to this ping.
  void ExpectOnlyPong(int number) { EXPECT_EQ(Line(), "pong " + std::to_string(number)); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffer_;
};

// Lines of the protocol, matched field by field.
bool IsMove(std::string_view text) {
  return text == "PA" || (text.size() == 2 && text[0] >= 'A' && text[0] <= 'H' && text[1] >= '1' && text[1] <= '8');
}

bool IsLine(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (std::size_t at = 0; at < text.size(); at += 2)
    if (!IsMove(text.substr(at, 2))) return false;
  return true;
}

bool IsWhole(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "12.00": a whole number with two zero decimals; "0.37": two decimals.
bool IsDecimal(std::string_view text, bool zeroDecimals) {
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos || text.size() - point != 3) return false;
  const std::string_view decimals = text.substr(point + 1);
  return IsWhole(text.substr(0, point)) && IsWhole(decimals) && (!zeroDecimals || decimals == "00");
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(separator, start)) != std::string::npos; start = end + 1)
    fields.push_back(line.substr(start, end - start));
  fields.push_back(line.substr(start));
  return fields;
}

// "=== F5/12.00/0.25"
bool IsAnswer(const std::string& line) {
  if (line.rfind("=== ", 0) != 0) return false;
  const std::vector<std::string> fields = Fields(line.substr(4), '/');
  return fields.size() == 3 && IsMove(fields[0]) && IsDecimal(fields[1], true) && IsDecimal(fields[2], false);
}

// "nodestats 1234 0.25"
bool IsNodeStats(const std::string& line) {
  const std::vector<std::string> fields = Fields(line, ' ');
  return fields.size() == 3 && fields[0] == "nodestats" && IsWhole(fields[1]) && IsDecimal(fields[2], false);
}

// "search F5D6C3 12.00 0 6", the depth "100%" for a search to the end.
bool IsSearch(const std::string& line) {
  const std::vector<std::string> fields = Fields(line, ' ');
  return fields.size() == 5 && fields[0] == "search" && IsLine(fields[1]) && IsDecimal(fields[2], true) &&
         fields[3] == "0" && (IsWhole(fields[4]) || fields[4] == "100%");
}

bool IsStatus(const std::string& line, const std::string& prefix) {
  return line.rfind("status " + prefix, 0) == 0 && IsWhole(line.substr(prefix.size() + 7));
}

TEST(Nboard, AScriptedSessionLineByLine) {
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  engine.Send("set depth 2 ");
  engine.Send("set contempt 0\r");
  engine.Send(std::string("set game ") + GameWithPasses);
  engine.Send("ping 1");
  engine.ExpectOnlyPong(1);

  // Lines it does not know are ignored; malformed ones change nothing.
  engine.Send("frobnicate 3");
  engine.Send("");
  engine.Send("set colour red");
  engine.Send("set game (;GM[Othello]B[F5]W[Z9];)");
  EXPECT_EQ(engine.Line(), "status ignored set game: move 2: W[Z9] is not a square");
  engine.Send("set depth deep");
  EXPECT_EQ(engine.Line(), "status ignored set depth: needs a whole number 1..60");
  engine.Send("move Z9");
  EXPECT_EQ(engine.Line(), "status ignored move: Z9 is not a square or PA");
  engine.Send("move B5/good/1");
  EXPECT_EQ(engine.Line(), "status ignored move: its evaluation and time must be numbers");
  engine.Send("hint none");
  EXPECT_EQ(engine.Line(), "status ignored hint: needs a number of moves 1..64");
  engine.Send("move A1");  // White must pass, and A1 is no move for Black either
  EXPECT_EQ(engine.Line(), "status ignored move: move 48: A1 is not a legal move for Black");
  engine.Send("ping 2");
  engine.ExpectOnlyPong(2);

  // White has no move: the engine passes, and a pass is a move like another.
  engine.Send("go");
  EXPECT_EQ(engine.Line(), "=== PA");
  engine.Send("move PA");
  engine.Send("go");
  EXPECT_TRUE(IsStatus(engine.Line(), "Virelle is thinking at level "));
  EXPECT_TRUE(IsNodeStats(engine.Line()));
  const std::string answer = engine.Line();
  EXPECT_TRUE(IsAnswer(answer)) << answer;
  // go plays nothing: the board program tells the move back.
  engine.Send("move " + answer.substr(4));
  engine.Send("ping 3");
  engine.ExpectOnlyPong(3);

  engine.Send("hint 3");
  EXPECT_TRUE(IsStatus(engine.Line(), "Virelle is analysing at level "));
  EXPECT_TRUE(IsNodeStats(engine.Line()));
  std::string line = engine.Line();
  int searches = 0;
  double last = 1e9;
  for (; line.rfind("search ", 0) == 0; line = engine.Line(), ++searches) {
    EXPECT_TRUE(IsSearch(line)) << line;
    const double eval = std::stod(line.substr(line.find(' ', 7) + 1));
    EXPECT_LE(eval, last) << "best first";
    last = eval;
  }
  EXPECT_GE(searches, 1);
  EXPECT_LE(searches, 3);
  EXPECT_EQ(line, "status");
  engine.Send("learn");
  EXPECT_EQ(engine.Line(), "learned");
  engine.Send("analyze");
  EXPECT_EQ(engine.Line(), "status analyze is not offered");
  EXPECT_EQ(engine.ExitStatus(), 0);
}

TEST(Nboard, PingStopsALevel12SearchAtOnce) {
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  engine.Send("set depth 12");
  engine.Send(std::string("set game ") + Midgame);
  engine.Send("go");
  EXPECT_EQ(engine.Line(), "status Virelle is thinking at level 12");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto sent = Clock::now();
  engine.Send("ping 9");
  EXPECT_EQ(engine.Line(5), "pong 9");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 0.2);
  // The stopped search says nothing more; the session goes on.
  engine.Send("learn");
  EXPECT_EQ(engine.Line(), "learned");
  engine.Send("quit");
  EXPECT_EQ(engine.ExitStatus(), 0);
}

TEST(Nboard, PlaysAWholeGameAgainstItself) {
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  engine.Send("set depth 1");
  engine.Send("set game (;GM[Othello]PC[test];)");
  int moves = 0;
  bool over = false;
  for (int turn = 0; turn < 130; ++turn) {
    engine.Send("go");
    std::string answer = engine.Line();
    while (answer.rfind("status", 0) == 0 || answer.rfind("nodestats", 0) == 0) answer = engine.Line();
    ASSERT_EQ(answer.rfind("=== ", 0), 0u) << answer;
    const std::string move = answer.substr(4, 2);
    if (move == "PA") {
      // Over, or a pass in the game: the engine's analysis tells which.
      engine.Send("hint 1");
      std::string search = engine.Line();
      while (search.rfind("status", 0) == 0 || search.rfind("nodestats", 0) == 0) search = engine.Line();
      EXPECT_EQ(engine.Line(), "status");
      over = IsSearch(search) && search.rfind("search PA ", 0) == 0 && search.substr(search.size() - 5) == " 100%";
      if (over) break;
    } else {
      ++moves;
    }
    engine.Send("move " + move);
    engine.Send("ping " + std::to_string(turn));
    ASSERT_EQ(engine.Line(), "pong " + std::to_string(turn)) << "after " << answer;
  }
  EXPECT_TRUE(over);
  EXPECT_GE(moves, 9);
  EXPECT_LE(moves, 60);
  engine.CloseInput();
  EXPECT_EQ(engine.Line(), "(nothing)");
  EXPECT_EQ(engine.ExitStatus(), 0);
}

}  // namespace
}  // namespace virelle::test
