// The NBoard protocol through pipes, as a board program drives the engine:
// one command a line in, one answer a line out, checked line by line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/discs_estimate.h"
#include "engine/endgame_solver.h"
#include "engine/squares.h"
#include "game/game_text.h"
#include "tests/tools/run_tool.h"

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
        received_.push_back(line);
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

  // Every line the engine sent, in order.
  const std::vector<std::string>& Received() const { return received_; }

  // The lines up to the answer to one more `learn`, which comes after the
  // answers to every command before it (`learned` answered `earlier` times
  // before that).
  std::vector<std::string> LinesUntilLearned(int earlier) {
    Send("learn");
    std::vector<std::string> lines;
    for (std::string line = Line();; line = Line()) {
      if (line == "(nothing)") {
        ADD_FAILURE() << "no learned";
        break;
      }
      if (line == "learned" && earlier-- == 0) break;
      lines.push_back(line);
    }
    return lines;
  }

  // Nothing else came before the answer to this ping.
  void ExpectOnlyPong(int number) { EXPECT_EQ(Line(), "pong " + std::to_string(number)); }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffer_;
  std::vector<std::string> received_;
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

// A strict reading of what the engine may send, from the protocol's
// description: each line one of
//   set myname NAME            pong N                 status [TEXT]
//   === MOVE[/[EVAL][/[TIME]]]  nodestats NODES TIME   learned
//   search PV EVAL 0 DEPTH     analysis N EVAL
// MOVE a square A1..H8 or PA, PV one or more moves run together, EVAL and
// TIME decimal numbers, DEPTH plies, 100% (exact) or 100%W (win, draw or
// loss), fields one blank apart, nothing before or after.
bool IsNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  return IsWhole(whole) && whole[0] != '-' && IsWhole(decimals) && decimals[0] != '-';
}

bool IsCount(std::string_view text) { return IsWhole(text) && text[0] != '-'; }

bool IsProtocolLine(const std::string& line) {
  if (line.empty() || line.back() == ' ' || line.find("  ") != std::string::npos || line.find('\t') != std::string::npos ||
      line.find('\r') != std::string::npos)
    return false;
  const std::vector<std::string> f = Fields(line, ' ');
  const std::string& verb = f[0];
  if (verb == "set") return f.size() == 3 && f[1] == "myname" && !f[2].empty();
  if (verb == "pong") return f.size() == 2 && IsWhole(f[1]);
  if (verb == "status") return true;
  if (verb == "learned") return f.size() == 1;
  if (verb == "nodestats") return f.size() == 3 && IsCount(f[1]) && IsNumber(f[2]);
  if (verb == "analysis") return f.size() == 3 && IsCount(f[1]) && IsNumber(f[2]);
  if (verb == "search")
    return f.size() == 5 && IsLine(f[1]) && IsNumber(f[2]) && f[3] == "0" &&
           (IsCount(f[4]) || f[4] == "100%" || f[4] == "100%W");
  if (verb == "===") {
    if (f.size() != 2) return false;
    const std::vector<std::string> parts = Fields(f[1], '/');
    if (parts.size() > 3 || !IsMove(parts[0])) return false;
    for (std::size_t i = 1; i < parts.size(); ++i)
      if (!parts[i].empty() && !IsNumber(parts[i])) return false;
    return true;
  }
  return false;
}

void ExpectEveryLineInGrammar(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) EXPECT_TRUE(IsProtocolLine(line)) << "not a line of the protocol: " << line;
}

TEST(NboardGrammar, TheCheckerRefusesWhatAPeerWouldNot) {
  for (const char* line : {"=== F5", "=== F5/-2.00/0.01", "=== PA", "=== D3//0.10", "search F5D6 3.00 0 12",
                           "search PA -64.00 0 100%", "search C4 1.00 0 100%W", "analysis 0 -2.00", "pong -3",
                           "status", "status Virelle is thinking", "nodestats 12 0.00", "learned", "set myname Virelle"})
    EXPECT_TRUE(IsProtocolLine(line)) << line;
  for (const char* line : {"=== F9/1.00/0.1", "=== f5/1.00/x", "=== F5/1.00/0.1/2", "search F5D 3.00 0 12",
                           "search F5 3.00 1 12", "search F5 3.00 0 60%", "search F5 724 0", "analysis -1 2.00",
                           "analysis 3", "nodestats -5 0.1", "pong", "learned now", "hello", "=== F5 ", "pong  1",
                           "set myname", "set depth 3", ""})
    EXPECT_FALSE(IsProtocolLine(line)) << line;
}

// A record of a set-up position: 64 squares A1..H8 (X black, O white, -
// empty) and the side to move, then moves.
std::string SetUpGame(const std::string& squares, char side, const std::string& moves = "") {
  std::string board;
  for (char c : squares) board += c == 'X' ? '*' : c;
  return "(;GM[Othello]TY[8]BO[8 " + board + " " + (side == 'X' ? "*" : "O") + "]" + moves + ";)";
}

// The position after a record, as the engine's own reader sees it.
PositionValue PositionOf(const std::string& record) {
  TextGame game;
  std::string error;
  EXPECT_TRUE(ReadGgfGame(record, game, error)) << error;
  return PositionAfterTextGame(game);
}

// The exact value of every move by the world's rule, from the solver.
std::vector<MoveValue> SolvedMoves(const PositionValue& position, SolveMode mode = SolveMode::Exact) {
  EndgameSolver solver(16);
  SolveRequest request;
  request.position = position;
  request.mode = mode;
  request.everyMove = true;
  const SolveResult result = solver.Solve(request);
  return {result.moves.begin(), result.moves.begin() + result.moveCount};
}

// The kinds of answers among lines: ===, search, learned, analysis, pong.
std::string AnswerKinds(const std::vector<std::string>& lines) {
  std::string kinds;
  for (const std::string& line : lines) {
    const std::string verb = line.substr(0, line.find(' '));
    if (verb == "status" || verb == "nodestats") continue;
    kinds += (kinds.empty() ? "" : " ") + verb;
  }
  return kinds;
}

TEST(Nboard, EveryGoHintAndLearnIsAnsweredInOrderUnlessALaterCommandCancelsIt) {
  struct Case {
    std::vector<std::string> commands;
    std::string answers;
  };
  const Case cases[] = {
      {{"go", "hint 2"}, "=== search search"},
      {{"hint 1", "go", "learn"}, "search === learned"},
      {{"go", "go", "hint 1", "go"}, "=== === search ==="},
      {{"go", "move D6", "go"}, "==="},
      {{"go", "hint 2", "ping 5", "go"}, "pong ==="},
      {{"hint 2", "go", "set game (;GM[Othello]B[F5]W[D6];)", "hint 1"}, "search"},
      {{"go", "set depth 3", "go"}, "=== ==="},
      {{"analyze", "go"}, "analysis analysis ==="},
  };
  for (const Case& c : cases) {
    Engine engine;
    EXPECT_EQ(engine.Line(), "set myname Virelle");
    engine.Send("nboard 2");
    engine.Send("set depth 2");
    engine.Send("set game (;GM[Othello]B[F5];)");
    for (const std::string& command : c.commands) engine.Send(command);
    const int learns = static_cast<int>(std::count(c.commands.begin(), c.commands.end(), "learn"));
    const std::vector<std::string> lines = engine.LinesUntilLearned(learns);
    std::string joined;
    for (const std::string& command : c.commands) joined += command + "; ";
    EXPECT_EQ(AnswerKinds(lines), c.answers) << joined;
    // The go after the move answers for the position after it.
    if (c.commands[1] == "move D6")
      for (const std::string& line : lines)
        if (line.rfind("=== ", 0) == 0) {
          EXPECT_TRUE(PositionOf("(;GM[Othello]B[F5]W[D6];)").IsLegal(SquareOfName(line[4], line[5]))) << line;
        }
    engine.Send("quit");
    EXPECT_EQ(engine.ExitStatus(), 0);
    ExpectEveryLineInGrammar(engine.Received());
  }
}

// 20 empty squares, Black to move: Black wins whatever it plays; two moves
// on (H1, B4), 18.
constexpr const char* NearTheEnd =
    "(;GM[Othello]TY[8]BO[8 ---------------------------O*------*O--------------------------- *]B[F5]W[F6]"
    "B[E6]W[F4]B[F3]W[D3]B[E3]W[C5]B[C6]W[D6]B[C3]W[C2]B[C4]W[D2]B[E2]W[E1]B[F1]W[B7]B[C7]W[G2]B[D1]W[B2]"
    "B[C1]W[B8]B[F2]W[B1]B[A1]W[A2]B[A3]W[B6]B[B3]W[G1]B[G3]W[H2]B[H4]W[G4]B[H5]W[G5]B[H6]W[G6];)";

// The search lines of a hint, up to its closing status.
std::vector<std::string> HintLines(Engine& engine, int count) {
  engine.Send("hint " + std::to_string(count));
  std::vector<std::string> searches;
  for (std::string line = engine.Line(); line != "status" && line != "(nothing)"; line = engine.Line())
    if (line.rfind("search ", 0) == 0) searches.push_back(line);
  return searches;
}

std::string Eval(int discs) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.00", discs);
  return text;
}

TEST(Nboard, ValuesInTheSolversRangeAreExactByTheWorldsRule) {
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  engine.Send("set depth 1");
  // Black's C1 takes White's last disc with 61 squares empty: +64 by the
  // world's rule (the game's own would say +3).
  const std::string wipeOut = SetUpGame("XO" + std::string(62, '-'), 'X');
  engine.Send("set game " + wipeOut);
  EXPECT_EQ(HintLines(engine, 3), std::vector<std::string>{"search C1 64.00 0 100%"});
  engine.Send("go");
  std::string line = engine.Line();
  while (line.rfind("status", 0) == 0 || line.rfind("nodestats", 0) == 0) line = engine.Line();
  EXPECT_EQ(line.substr(0, 14), "=== C1/64.00/0") << line;
  engine.Send("move C1");
  engine.Send("analyze");
  EXPECT_EQ(engine.Line(), "status Virelle is analysing the game at depth 1");
  EXPECT_EQ(engine.Line(), "analysis 1 -64.00");  // over: White to move has lost everything
  EXPECT_EQ(engine.Line(), "analysis 0 64.00");
  EXPECT_EQ(engine.Line(), "status");

  // 18 empty squares: every move's exact value; 20: whether it wins.
  struct Case {
    std::string moves;
    SolveMode mode;
    std::string depth;
  };
  for (const Case& c : {Case{"H1 B4", SolveMode::Exact, "100%"}, Case{"", SolveMode::WinDrawLoss, "100%W"}}) {
    engine.Send(std::string("set game ") + NearTheEnd);
    std::string record = NearTheEnd;
    for (std::size_t at = 0; at + 1 < c.moves.size(); at += 3) {
      engine.Send("move " + c.moves.substr(at, 2));
      record.insert(record.size() - 2, std::string(at / 3 % 2 == 0 ? "B[" : "W[") + c.moves.substr(at, 2) + "]");
    }
    const std::vector<MoveValue> truth = SolvedMoves(PositionOf(record), c.mode);
    const std::vector<std::string> searches = HintLines(engine, 64);
    ASSERT_EQ(searches.size(), truth.size()) << c.depth;
    for (const std::string& search : searches) {
      const std::vector<std::string> fields = Fields(search, ' ');
      const Square move = SquareOfName(fields[1][0], fields[1][1]);
      const auto known = std::find_if(truth.begin(), truth.end(), [&](const MoveValue& v) { return v.square == move; });
      ASSERT_NE(known, truth.end()) << search;
      EXPECT_EQ(fields[2], Eval(known->score)) << search;
      EXPECT_EQ(fields[4], c.depth) << search;
    }
    EXPECT_EQ(Fields(searches[0], ' ')[2], Eval(truth[0].score)) << "best first";
  }
  engine.Send("quit");
  EXPECT_EQ(engine.ExitStatus(), 0);
  ExpectEveryLineInGrammar(engine.Received());
}

TEST(Nboard, MidgameValuesAreTheSearchScoreInDiscs) {
  // The level's own score, as `search` prints it, through the discs estimate.
  const std::string position = "XXXXXXO-XXXXXXOOXXXXXXO---XOOXOX--OOOOOX-OOOOOOX-OO------O------ X";
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  for (int depth : {2, 3}) {
    engine.Send("set depth " + std::to_string(depth));
    engine.Send("set game " + SetUpGame(position.substr(0, 64), 'X'));
    engine.Send("go");
    const std::string status = engine.Line();
    ASSERT_EQ(status.rfind("status Virelle is thinking at level ", 0), 0u) << status;
    const std::string level = status.substr(36);
    const ToolResult searched = RunTool({"search", "--level", level, position});
    ASSERT_EQ(searched.status, 0) << searched.err;
    const std::size_t at = searched.out.find("score=");
    const std::int32_t score = std::stoi(searched.out.substr(at + 6));
    const std::string move = searched.out.substr(5, 2);
    EXPECT_TRUE(IsNodeStats(engine.Line()));
    const std::string answer = engine.Line();
    EXPECT_EQ(answer.substr(0, answer.rfind('/')), "=== " + move + "/" + Eval(static_cast<int>(std::lround(DiscsEstimate(score, 44)))))
        << "level " << level << ", score " << score;
  }
  engine.Send("quit");
  EXPECT_EQ(engine.ExitStatus(), 0);
  ExpectEveryLineInGrammar(engine.Received());
}

TEST(Nboard, GoFitsTheTimeLeftOnTheClock) {
  // White to move with 2 seconds of a minute left: a level well below 12.
  std::string game = Midgame;
  game.replace(game.find("TY[8]"), 5, "TY[8]TI[01:00]");
  game.replace(game.find("W[F6]"), 5, "W[F6/0.00/58.0]");
  Engine engine;
  EXPECT_EQ(engine.Line(), "set myname Virelle");
  engine.Send("nboard 2");
  engine.Send("set depth 12");
  engine.Send("set game " + game);
  engine.Send("go");
  const std::string thinking = engine.Line();
  EXPECT_EQ(thinking.rfind("status Virelle is thinking at level 12 at most, for 0.", 0), 0u) << thinking;
  EXPECT_NE(thinking.find(" s of the 2.00 s left on the clock"), std::string::npos) << thinking;
  const std::string searched = engine.Line();
  ASSERT_EQ(searched.rfind("status Virelle searched at level ", 0), 0u) << searched;
  const int level = std::stoi(searched.substr(33));
  EXPECT_GE(level, 1);
  EXPECT_LT(level, 12);
  EXPECT_TRUE(IsNodeStats(engine.Line()));
  EXPECT_TRUE(IsAnswer(engine.Line()));
  // Without a clock, the depth asked.
  engine.Send("set game " + std::string(Midgame));
  engine.Send("set depth 3");
  engine.Send("go");
  EXPECT_EQ(engine.Line(), "status Virelle is thinking at level 3");
  EXPECT_TRUE(IsNodeStats(engine.Line()));
  EXPECT_TRUE(IsAnswer(engine.Line()));
  engine.Send("quit");
  EXPECT_EQ(engine.ExitStatus(), 0);
  ExpectEveryLineInGrammar(engine.Received());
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
  // Every position of the game valued, from the end back to the start,
  // exactly near the end: the game as the engine holds it, with the pass
  // and the move sent since.
  TextGame game;
  std::string error;
  ASSERT_TRUE(ReadGgfGame(GameWithPasses, game, error)) << error;
  ASSERT_TRUE(AppendTextMove(game, Pass, error)) << error;
  ASSERT_TRUE(AppendTextMove(game, SquareOfName(answer[4], answer[5]), error)) << error;
  std::vector<PositionValue> positions = {TextGameStart(game)};
  for (std::int32_t i = 0; i < game.recordCount; ++i) positions.push_back(positions.back().After(game.records[i]));
  engine.Send("analyze");
  EXPECT_EQ(engine.Line(), "status Virelle is analysing the game at depth 2");
  EndgameSolver solver(16);
  int solved = 0;
  for (int n = game.recordCount; n >= 0; --n) {
    line = engine.Line();
    ASSERT_EQ(line.rfind("analysis " + std::to_string(n) + " ", 0), 0u) << line;
    const PositionValue& position = positions[static_cast<std::size_t>(n)];
    if (position.Empties() > 20) continue;
    SolveRequest request;
    request.position = position;
    EXPECT_EQ(line, "analysis " + std::to_string(n) + " " + Eval(solver.Solve(request).score)) << position.Empties();
    ++solved;
  }
  EXPECT_GE(solved, 10);
  EXPECT_EQ(engine.Line(), "status");
  EXPECT_EQ(engine.ExitStatus(), 0);
  ExpectEveryLineInGrammar(engine.Received());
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
  ExpectEveryLineInGrammar(engine.Received());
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
  ExpectEveryLineInGrammar(engine.Received());
}

}  // namespace
}  // namespace virelle::test
