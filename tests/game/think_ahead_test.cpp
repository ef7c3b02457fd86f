// Thinking on the person's time changes nothing but the wait: the same
// games, the same figures, whatever the person's timing; commands and
// closing act at once; a search taken over shows the rest of its refreshes.
#include <gtest/gtest.h>
#include <dirent.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "engine/fast_search.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/select.h"
#include "engine/selection.h"
#include "engine/sides.h"
#include "game/advanced_options.h"
#include "game/edit_mode.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/search_wake.h"
#include "game/think_ahead.h"
#include "game/undo.h"
#include "game_test_support.h"
#include "search_hold.h"
#include "ui/board_input.h"

namespace virelle::testing {
namespace {

using namespace std::chrono;

// Each computer move with the figures the game keeps of it.
struct Played {
  Square square;
  bool searched;
  Shown figures;
  bool operator==(const Played&) const = default;
};

std::vector<Played>* PlayedSink = nullptr;

void RecordComputerMove(Square square) {
  PlayedSink->push_back({square, SelectionSearched, Figures(SearchFigures(false))});
}

class Recorder : public SilentView {
 public:
  std::vector<Shown> shown;
  void RefreshAnalysis(const AnalysisFigures& figures) override {
    SilentView::RefreshAnalysis(figures);
    if (!figures.headingsOnly) shown.push_back(Figures(figures));
  }
};

enum class Timing { AtOnce, Midway, AfterAll };

// A scripted game: the person plays the `pick`-th legal move in turn, with
// the timings in turn; an undo, a level change and a new game where asked
// (-1: never).
struct Script {
  std::int32_t level, humanColour, humanMoves;
  int undoAt, levelAt, newGameAt;
  std::int32_t otherLevel;
};

void WaitAsThePersonDoes(Timing timing) {
  if (timing == Timing::AfterAll) AwaitThinkingAhead();
  if (timing != Timing::Midway) return;
  const auto deadline = steady_clock::now() + milliseconds(200);
  while (!ThinkingAhead() && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(1));
  std::this_thread::sleep_for(milliseconds(15));
}

struct Outcome {
  std::vector<Played> played;
  std::string record;
  bool operator==(const Outcome&) const = default;
};

Outcome PlayScript(const Script& script, bool ahead) {
  Outcome outcome;
  PlayedSink = &outcome.played;
  ComputerMoveHook = RecordComputerMove;
  ThinkAheadEnabled = ahead;
  // The same start for both: what a game before left behind is forgotten.
  InitGameState();
  PrincipalVariation[0].fill(NoMove);
  PlyScore[0] = DepthLimit = LeafCount = 0;
  SeedRandom(77);
  Level = script.level;
  PlayerChoice = script.humanColour;
  NewGame();
  constexpr Timing Timings[] = {Timing::AtOnce, Timing::Midway, Timing::AfterAll};
  for (int i = 0; i < script.humanMoves; ++i) {
    if (i == script.undoAt) Undo();
    if (i == script.levelAt) ChooseLevel(script.otherLevel);
    if (i == script.newGameAt) NewGame();
    if (IsGameOver()) break;
    EXPECT_EQ(SideToMove, HumanColour);
    WaitAsThePersonDoes(Timings[i % 3]);
    CollectMoves();
    HumanMove(MoveList[1 + (i * 7) % MoveListCount]);
  }
  StopThinkingAhead();
  ComputerMoveHook = nullptr;
  outcome.record = RecordText();
  return outcome;
}

using ThinkAheadTest = GameTest;

TEST_F(ThinkAheadTest, ScriptedGamesPlayTheSameWithAndWithoutThinkingAhead) {
  const Script scripts[] = {
      {6, Black, 34, 5, 12, 22, 7},   // a whole game and more: undo, level, new game
      {8, White, 14, 3, 8, 11, 6},    // the computer opens: its random move drawn alike
      {10, White, 6, 2, 4, -1, 9},
      {12, Black, 4, -1, -1, -1, 12},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.level);
    const Outcome off = PlayScript(script, false);
    const Outcome on = PlayScript(script, true);
    EXPECT_GT(off.played.size(), 2u);
    EXPECT_EQ(on.record, off.record);
    EXPECT_TRUE(on.played == off.played);
  }
}

// A middle game, the person (White) to move, the computer at `level`.
void MiddleGame(std::int32_t level) {
  SetPosition("----------O-------OOO-O-X-OOXXXXXXOOXXX-X--OXXX---OOOO-----O-O--", White);
  HumanColour = White;
  ComputerColour = Black;
  GameMode = AgainstComputer;
  Level = level;
  PrincipalVariation[0].fill(NoMove);
}

// The first reply in the ahead-searches' order when no line is expected.
Square FirstReply() {
  for (Square s : StandardSquareOrder)
    if (IsLegalMove(s, SideToMove)) return s;
  return NoMove;
}

bool EndsWithin(std::chrono::milliseconds bound) {
  const auto deadline = steady_clock::now() + bound;
  while (ThinkingAhead()) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

TEST_F(ThinkAheadTest, ACommandDuringAnAheadSearchActsAtOnceAndStopsIt) {
  ThinkAheadEnabled = true;
  struct Case {
    const char* name;
    void (*command)();
  };
  const Case cases[] = {
      {"new game", [] { NewGame(); }},
      {"level", [] { ChooseLevel(9); }},
      {"two players", [] { ChooseTwoPlayers(); }},
      {"edit mode", [] { ToggleEditMode(); }},
      {"closing", [] { CloseGame(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Closing = false;
    EditMode = false;
    MiddleGame(12);
    UpdateThinkingAhead();
    std::this_thread::sleep_for(milliseconds(30));
    ASSERT_TRUE(ThinkingAhead());
    const auto start = steady_clock::now();
    c.command();
    EXPECT_LT(steady_clock::now() - start, milliseconds(200));
    StopThinkingAhead();  // what a command queued afresh for its own position
    // Stopped at once; at the idle priority a busy machine may keep a
    // worker from its core a while before it sees the stop.
    EXPECT_TRUE(EndsWithin(seconds(5)));
  }
}

// Only a person to move against the computer has the computer think ahead;
// once every reply is done, nothing runs.
TEST_F(ThinkAheadTest, NothingIsThinkingAheadWhenOffInTwoPlayersOrInEditMode) {
  MiddleGame(8);
  ThinkAheadEnabled = false;
  UpdateThinkingAhead();
  EXPECT_FALSE(ThinkingAhead());
  ThinkAheadEnabled = true;
  GameMode = TwoPlayers;
  UpdateThinkingAhead();
  EXPECT_FALSE(ThinkingAhead());
  GameMode = AgainstComputer;
  EditMode = true;
  UpdateThinkingAhead();
  EXPECT_FALSE(ThinkingAhead());
  EditMode = false;
  UpdateThinkingAhead();
  EXPECT_TRUE(ThinkingAhead());
  AwaitThinkingAhead();
  EXPECT_FALSE(ThinkingAhead());
}

// The turn after the person's first reply in the middle game, searched
// as without thinking ahead and shown on `recorder`: the reply and the
// record it leaves.
std::pair<Square, std::string> PlainTurn(std::int32_t level, Recorder& recorder) {
  SetView(&recorder);
  MiddleGame(level);
  const Square reply = FirstReply();
  HumanMove(reply);
  return {reply, RecordText()};
}

// The middle game once the person has played `reply`: the squares taken
// and the computer's moves. The game is left before the reply.
struct AfterReply {
  Bitboard occupied = 0;
  int computerMoves = 0;
};

AfterReply AfterTheReply(std::int32_t level, Square reply) {
  MiddleGame(level);
  PlayMove(reply, White);
  AfterReply after;
  for (Square s : StandardSquareOrder) after.computerMoves += IsLegalMove(s, Black) ? 1 : 0;
  for (int bit = 0; bit < 64; ++bit)
    if (Board[SquareOfBit(bit)] != Empty) after.occupied |= Bitboard{1} << bit;
  MiddleGame(level);
  return after;
}

// Thinking ahead on, until the hold has its search.
bool ThinkAheadUntilHeld() {
  ThinkAheadEnabled = true;
  UpdateThinkingAhead();
  const auto deadline = steady_clock::now() + seconds(10);
  while (!HalfwayHold::Reached() && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(1));
  return HalfwayHold::Reached();
}

TEST_F(ThinkAheadTest, ATurnTakesOverTheSearchHalfwayAndShowsTheRestOfItsRefreshes) {
  constexpr std::int32_t TheLevel = 7;
  Recorder plain;
  const auto [reply, plainRecord] = PlainTurn(TheLevel, plain);
  ASSERT_GE(plain.shown.size(), 3u);

  Recorder ahead;
  Use(ahead);
  const AfterReply after = AfterTheReply(TheLevel, reply);
  // The preliminary pass goes over every root move; the hold stops the
  // final pass at its last root move.
  HalfwayHold hold(after.occupied, 2 * after.computerMoves);
  ASSERT_TRUE(ThinkAheadUntilHeld());
  std::thread releaser([] {
    std::this_thread::sleep_for(milliseconds(50));
    HalfwayHold::Release();
  });
  HumanMove(reply);
  releaser.join();

  // Left at the idle priority (a user's process), the search may find no
  // core on a machine busy with other tests: the turn then gives it up.
  if (LastAheadAnswer() == AheadAnswer::GivenUp) GTEST_SKIP() << "no core for the idle priority";
  EXPECT_EQ(LastAheadAnswer(), AheadAnswer::Running);
  EXPECT_EQ(RecordText(), plainRecord);
  ASSERT_FALSE(ahead.shown.empty());
  // From the best move found before the take-over on (the headings stand
  // meanwhile), then as the plain search showed them.
  ASSERT_LT(ahead.shown.size(), plain.shown.size());
  const std::vector<Shown> suffix(plain.shown.end() - static_cast<std::ptrdiff_t>(ahead.shown.size()),
                                  plain.shown.end());
  EXPECT_TRUE(ahead.shown == suffix);
}

// The calling thread without CAP_SYS_NICE in its effective set, as a
// user's program runs: a thread at the idle priority then stays there.
class WithoutNiceCapability {
 public:
  WithoutNiceCapability() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    // Without the capabilities read, nothing is changed and nothing put back.
    read_ = syscall(SYS_capget, &header_, saved_.data()) == 0;
    if (!read_) return;
    std::array<__user_cap_data_struct, 2> lowered = saved_;
    lowered[CAP_SYS_NICE / 32].effective &= ~(1u << (CAP_SYS_NICE % 32));
    syscall(SYS_capset, &header_, lowered.data());
  }
  ~WithoutNiceCapability() {
    if (read_) syscall(SYS_capset, &header_, saved_.data());
  }
  WithoutNiceCapability(const WithoutNiceCapability&) = delete;
  WithoutNiceCapability& operator=(const WithoutNiceCapability&) = delete;

 private:
  __user_cap_header_struct header_{};
  std::array<__user_cap_data_struct, 2> saved_{};
  bool read_ = false;
};

// Every thread of the test on one core, and eight threads of work at the
// normal priority that keep that core busy until `until` holds: a machine
// whose cores all have other work, where a thread at the idle priority gets
// a thousandth of a core. The work ends after ten seconds whatever happens,
// so that a turn that would wait for a core fails the test instead of
// hanging it.
class BusyCore {
 public:
  explicit BusyCore(bool (*until)()) {
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    PinEveryThread(one);
    for (std::thread& thread : busy_) {
      thread = std::thread([this] {
        while (!done_) {
        }
      });
    }
    watch_ = std::thread([this, until] {
      const auto deadline = steady_clock::now() + seconds(10);
      while (!done_ && !until()) {
        if (steady_clock::now() > deadline) {
          expired_ = true;
          break;
        }
        std::this_thread::sleep_for(milliseconds(1));
      }
      done_ = true;
    });
  }
  ~BusyCore() {
    done_ = true;
    watch_.join();
    for (std::thread& thread : busy_) thread.join();
    PinEveryThread(before_);
  }
  BusyCore(const BusyCore&) = delete;
  BusyCore& operator=(const BusyCore&) = delete;
  bool Expired() const { return expired_; }

 private:
  static void PinEveryThread(const cpu_set_t& cores) {
    DIR* tasks = opendir("/proc/self/task");
    ASSERT_NE(tasks, nullptr);
    while (const dirent* entry = readdir(tasks)) {
      const int tid = std::atoi(entry->d_name);
      if (tid > 0) sched_setaffinity(tid, sizeof cores, &cores);
    }
    closedir(tasks);
  }
  cpu_set_t before_{};
  std::array<std::thread, 8> busy_;
  std::thread watch_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> expired_ = false;
};

// A search taken over at the idle priority on a machine with no core to
// spare would hardly move on; the turn gives it up and searches as it would
// without thinking ahead, at the normal priority: the same move, every
// refresh of the plain search.
TEST_F(ThinkAheadTest, ATakenOverSearchThatGetsNoCoreIsGivenUpForThePlainSearch) {
  constexpr std::int32_t TheLevel = 8;
  Recorder plain;
  const auto [reply, plainRecord] = PlainTurn(TheLevel, plain);
  ASSERT_FALSE(plain.shown.empty());

  Recorder ahead;
  Use(ahead);
  HalfwayHold hold(AfterTheReply(TheLevel, reply).occupied, 1);
  ASSERT_TRUE(ThinkAheadUntilHeld());
  {
    WithoutNiceCapability user;
    // The other work ends once the turn has given the search up.
    BusyCore busy([] { return LastAheadAnswer() == AheadAnswer::GivenUp; });
    HalfwayHold::Release();
    HumanMove(reply);
    EXPECT_FALSE(busy.Expired());
  }
  if (LastAheadAnswer() == AheadAnswer::Running && AdoptedAtNormalPriority())
    GTEST_SKIP() << "this process may give a thread the normal priority back";
  EXPECT_EQ(LastAheadAnswer(), AheadAnswer::GivenUp);
  EXPECT_EQ(RecordText(), plainRecord);
  // Whatever the given-up search showed first, the plain one then showed all.
  ASSERT_GE(ahead.shown.size(), plain.shown.size());
  const std::vector<Shown> suffix(ahead.shown.end() - static_cast<std::ptrdiff_t>(plain.shown.size()),
                                  ahead.shown.end());
  EXPECT_TRUE(suffix == plain.shown);
}


// A person who chooses "Mode Edition" twice at the turn's first wait for
// its search, then lets the held search go on.
class EditModeTwiceInTheSearch : public Recorder {
 public:
  void WaitForSearch() override {
    Act();
    Recorder::WaitForSearch();
  }
  void WaitForSearchAtMost(int milliseconds) override {
    Act();
    Recorder::WaitForSearchAtMost(milliseconds);
  }
  bool acted = false;

 private:
  void Act() {
    if (acted) return;
    acted = true;
    ToggleEditMode();
    ToggleEditMode();
    HalfwayHold::Release();
  }
};

// A turn that would wait for ever is woken after five seconds, again and
// again, so that the test fails instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(GameView& view) {
    thread_ = std::thread([this, &view] {
      const auto deadline = steady_clock::now() + seconds(5);
      while (!done_) {
        if (steady_clock::now() > deadline) {
          expired_ = true;
          WakeSearchWaiter();
        }
        std::this_thread::sleep_for(milliseconds(10));
      }
    });
  }
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  bool Expired() const { return expired_; }

 private:
  std::thread thread_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> expired_ = false;
};

// The search a turn took over is the turn's: "Mode Edition" chosen twice
// while it runs (a command allowed meanwhile) neither stops it nor leaves
// the turn waiting for a wake that never comes, whether or not the process
// may give the search the normal priority back.
TEST_F(ThinkAheadTest, EditModeTwiceDuringATakenOverSearchLeavesTheTurnToEndIt) {
  constexpr std::int32_t TheLevel = 7;
  struct Case {
    const char* name;
    bool mayRaisePriority;
  };
  for (const Case c : {Case{"may raise the priority", true}, Case{"may not", false}}) {
    SCOPED_TRACE(c.name);
    Recorder plain;
    const auto [reply, plainRecord] = PlainTurn(TheLevel, plain);

    EditModeTwiceInTheSearch person;
    Use(person);
    const AfterReply after = AfterTheReply(TheLevel, reply);
    HalfwayHold hold(after.occupied, after.computerMoves + 1);
    ASSERT_TRUE(ThinkAheadUntilHeld());
    {
      std::optional<WithoutNiceCapability> user;
      if (!c.mayRaisePriority) user.emplace();
      Watchdog watchdog(person);
      HumanMove(reply);
      EXPECT_FALSE(watchdog.Expired()) << "the turn waited for a search nobody ran";
    }
    if (c.mayRaisePriority && !AdoptedAtNormalPriority())
      GTEST_SKIP() << "this process may not give a thread the normal priority back";
    EXPECT_TRUE(person.acted);
    EXPECT_FALSE(EditMode);
    // The turn ended the search it took over (or, starved of a core at the
    // idle priority, gave it up for the plain search) and played its move.
    const AheadAnswer answer = LastAheadAnswer();
    EXPECT_TRUE(answer == AheadAnswer::Running || (!c.mayRaisePriority && answer == AheadAnswer::GivenUp))
        << static_cast<int>(answer);
    EXPECT_EQ(RecordText(), plainRecord);
    EXPECT_EQ(SideToMove, HumanColour);
    Use(view);
  }
}


// Every command of the game, as the windows and the tool issue it.
struct GameCommand {
  const char* name;
  void (*issue)();
};

std::string CommandFile() {
  return (std::filesystem::temp_directory_path() / "virelle-commands-during-a-search.vir").string();
}

constexpr GameCommand GameCommands[] = {
    {"new game", [] { NewGame(); }},
    {"colour", [] { ChooseColour(3 - HumanColour); }},
    {"two players", [] { ChooseTwoPlayers(); }},
    {"level", [] { ChooseLevel(3); }},
    {"move", [] {
       for (Square s : StandardSquareOrder)
         if (IsLegalMove(s, SideToMove)) return HumanMove(s);
     }},
    {"undo", [] { Undo(); }},
    {"redo", [] { Redo(); }},
    {"save", [] { SaveGame(); }},
    {"load", [] { LoadGame(); }},
    {"press", [] { PressBoard(PointerButton::Left, 250, 150, 400, 400); }},
    {"pointer", [] { TrackBoardPointer(250, 150, 400, 400); }},
    {"side to move", [] { ChooseSideToMove(3 - SideToMove); }},
    {"indicator pointer", [] { TrackIndicatorPointer(); }},
    {"edit mode", [] { ToggleEditMode(); }},
    {"edit mode twice", [] {
       ToggleEditMode();
       ToggleEditMode();
     }},
    {"advanced options", [] {
       AdvancedOptions options;
       options.level = 2;
       ApplyAdvancedOptions(options);
     }},
};

// Issues one command at the turn's first wait for its search, then lets a
// held search go on.
class CommandInTheSearch : public SilentView {
 public:
  explicit CommandInTheSearch(void (*command)()) : command_(command) {
    fileToOpen = fileToSave = CommandFile();
  }
  void WaitForSearch() override {
    Act();
    SilentView::WaitForSearch();
  }
  void WaitForSearchAtMost(int milliseconds) override {
    Act();
    SilentView::WaitForSearchAtMost(milliseconds);
  }
  bool acted = false;

 private:
  void Act() {
    if (acted) return;
    acted = true;
    command_();
    HalfwayHold::Release();
    SearchHold::Release();
  }
  void (*command_)();
};

// Whatever the command left, the game is played on to its end: out of edit
// mode, against the computer at level 1, the person playing the first legal
// square. A game that would wait for ever fails instead.
void PlayToTheEnd(GameView& view) {
  Watchdog watchdog(view);
  if (EditMode) ToggleEditMode();
  ChooseLevel(1);
  ChooseColour(PlayerChoice == White ? White : Black);
  for (int moves = 0; !IsGameOver() && moves < 80; ++moves) {
    ASSERT_FALSE(Busy);
    ASSERT_EQ(SideToMove, HumanColour);
    Square square = NoMove;
    for (Square s : StandardSquareOrder)
      if (square == NoMove && IsLegalMove(s, SideToMove)) square = s;
    ASSERT_NE(square, NoMove);
    HumanMove(square);
  }
  EXPECT_TRUE(IsGameOver());
  EXPECT_FALSE(watchdog.Expired());
  EXPECT_FALSE(Busy);
}

// Every command, issued while the computer searches on its turn, while it
// searches a reply ahead on the person's time, and while its turn has taken
// over that ahead-search: it acts or is refused as the table says, and the
// game then plays on to its end.
TEST_F(ThinkAheadTest, EveryCommandDuringEverySearchLeavesAGameThatPlaysToItsEnd) {
  enum class During { PlainSearch, AheadSearch, TakenOverSearch };
  for (const During during : {During::PlainSearch, During::AheadSearch, During::TakenOverSearch}) {
    for (const GameCommand& command : GameCommands) {
      SCOPED_TRACE(std::string(command.name) + (during == During::PlainSearch   ? " during a plain search"
                                                : during == During::AheadSearch ? " during an ahead-search"
                                                                                : " during a taken-over search"));
      CommandInTheSearch person(command.issue);
      Use(person);
      constexpr std::int32_t TheLevel = 7;
      const Square reply = [] {
        MiddleGame(TheLevel);
        return FirstReply();
      }();
      const AfterReply after = AfterTheReply(TheLevel, reply);
      if (during == During::PlainSearch) {
        ThinkAheadEnabled = false;
        SearchHold hold;
        HumanMove(reply);
      } else {
        HalfwayHold hold(after.occupied, after.computerMoves + 1);
        ASSERT_TRUE(ThinkAheadUntilHeld());
        if (during == During::AheadSearch) {
          person.WaitForSearchAtMost(0);  // the command, on the person's time
        } else {
          HumanMove(reply);
        }
      }
      EXPECT_TRUE(person.acted);
      PlayToTheEnd(person);
      StopThinkingAhead();
      Use(view);
    }
  }
  std::filesystem::remove(CommandFile());
}

}  // namespace
}  // namespace virelle::testing
