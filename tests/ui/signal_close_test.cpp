// The game ends on a termination signal as it does when its window is closed:
// exit status 0, the settings written once, no box, no file left behind; no
// handler runs, and however many signals come during a save, the save ends
// whole before the game closes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::vector<int> TerminationSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
const std::string SettingsAfterClose = "[Autre]\r\nA=1\r\n[Virelle Windows]\r\nTrace=2\r\nNiveau=4\r\n";

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A new folder below the tests' home.
fs::path NewFolder(const char* stem) {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  std::string pattern = std::string(home != nullptr ? home : "/tmp") + "/" + stem + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// A profile holding a key of another program and one of the game's.
fs::path NewProfile() {
  const fs::path config = NewFolder("signal");
  std::ofstream(config / "virelle.ini", std::ios::binary) << "[Autre]\r\nA=1\r\n[Virelle Windows]\r\nTrace=2\r\n";
  return config;
}

// Starts a program with its profile in the given folder and, when given,
// its input and output on those descriptors.
pid_t Start(std::vector<std::string> arguments, const fs::path& config, int input = -1, int output = -1) {
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string variable = *v;
    if (!variable.starts_with("XDG_CONFIG_HOME=") && !variable.starts_with("QT_QPA_PLATFORM=")) {
      variables.push_back(variable);
    }
  }
  variables.push_back("XDG_CONFIG_HOME=" + config.string());
  variables.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// One of the process's threads, as /proc shows it.
struct ThreadSignals {
  unsigned long long blocked = 0;
  unsigned long long caught = 0;
};

std::vector<ThreadSignals> ThreadsOf(pid_t pid) {
  std::vector<ThreadSignals> threads;
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    ThreadSignals thread;
    bool read = false;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigBlk:")) thread.blocked = std::stoull(line.substr(7), nullptr, 16);
      if (line.starts_with("SigCgt:")) {
        thread.caught = std::stoull(line.substr(7), nullptr, 16);
        read = true;
      }
    }
    // A thread that ended meanwhile is no longer there to take anything.
    if (read) threads.push_back(thread);
  }
  return threads;
}

bool Has(unsigned long long set, int signal) { return (set >> (signal - 1)) & 1; }

// The threads that may take a termination signal: that have one unblocked
// or a handler for one. None should.
int ThreadsTakingSignals(pid_t pid) {
  int taking = 0;
  for (const ThreadSignals& thread : ThreadsOf(pid)) {
    bool takes = false;
    for (int signal : TerminationSignals) takes = takes || !Has(thread.blocked, signal) || Has(thread.caught, signal);
    taking += takes ? 1 : 0;
  }
  return taking;
}

bool MainThreadHolds(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigBlk:")) {
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      for (int signal : TerminationSignals) {
        if (!Has(blocked, signal)) return false;
      }
      return true;
    }
  }
  return false;
}

// The exit status once it ended normally; -1 when a signal ended it (a core
// dump included) or it did not end in time.
int WaitForEnd(pid_t pid) {
  for (auto waited = 0ms; waited < 60s; waited += 20ms) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

void Send(pid_t pid, const std::vector<int>& signals) {
  for (int signal : signals) kill(pid, signal);
}

struct Burst {
  std::vector<int> signals;
  bool whileStarting;  // sent as soon as the signals are blocked
};

TEST(SignalClose, TerminationSignalsCloseTheGameAsTheCloseBoxDoes) {
  const Burst bursts[] = {
      {{SIGTERM}, false},
      {{SIGINT}, false},
      {{SIGHUP}, false},
      {{SIGQUIT}, false},
      {{SIGQUIT, SIGQUIT, SIGQUIT}, false},
      {{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTERM}, false},
      {{SIGTERM, SIGTERM}, true},
  };
  for (const Burst& burst : bursts) {
    SCOPED_TRACE(strsignal(burst.signals.front()) + std::string(" and ") +
                 std::to_string(burst.signals.size() - 1) + " more" + (burst.whileStarting ? " while starting" : ""));
    const fs::path config = NewProfile();
    const pid_t game = Start({VIRELLE_GAME_PROGRAM}, config);
    ASSERT_GT(game, 0);
    bool ready = false;
    for (auto waited = 0ms; !ready && waited < 60s; waited += 5ms) {
      ready = MainThreadHolds(game);
      if (!ready) std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(ready);
    if (!burst.whileStarting) {
      std::this_thread::sleep_for(300ms);
      EXPECT_EQ(ThreadsTakingSignals(game), 0);
    }
    Send(game, burst.signals);

    EXPECT_EQ(WaitForEnd(game), 0);
    EXPECT_EQ(Text(config / "virelle.ini"), SettingsAfterClose);
    EXPECT_EQ(Names(config), (std::set<std::string>{"virelle.ini", "virelle.ini.lock"}));
    fs::remove_all(config);
  }
}

// The saving program, driven through its pauses.
class SlowSave {
 public:
  SlowSave(const fs::path& target, const fs::path& config) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return;
    pid_ = Start({SIGNAL_SAVE_PROGRAM, target.string()}, config, input[0], output[1]);
    close(input[0]);
    close(output[1]);
    go_ = input[1];
    said_ = output[0];
  }
  SlowSave(const SlowSave&) = delete;
  SlowSave& operator=(const SlowSave&) = delete;
  ~SlowSave() {
    if (go_ >= 0) close(go_);
    if (said_ >= 0) close(said_);
  }

  pid_t pid() const { return pid_; }
  int said() const { return said_; }

  // Whether the program paused again before it ended its output.
  bool Paused() {
    std::string line;
    char c = 0;
    pollfd waiting{said_, POLLIN, 0};
    while (poll(&waiting, 1, 60000) == 1 && read(said_, &c, 1) == 1) {
      if (c == '\n') return line == "pause";
      line += c;
    }
    return false;
  }
  void GoOn() {
    const char go = 1;
    [[maybe_unused]] const ssize_t written = write(go_, &go, 1);
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  int said_ = -1;
};

// What a save writes when nothing comes in its way: the game file of a new
// game, as the program saves it at once. The game is closed once the file is
// in place.
std::string UndisturbedSave() {
  const fs::path folder = NewFolder("save");
  const fs::path config = NewProfile();
  const fs::path target = folder / "partie.vir";
  std::string bytes;
  {
    SlowSave save(target, config);
    for (auto waited = 0ms; !fs::exists(target) && waited < 60s; waited += 5ms) {
      pollfd said{save.said(), POLLIN, 0};
      if (poll(&said, 1, 5) == 1 && save.Paused()) save.GoOn();
    }
    kill(save.pid(), SIGTERM);
    while (save.Paused()) save.GoOn();
    if (WaitForEnd(save.pid()) == 0) bytes = Text(target);
  }
  fs::remove_all(folder);
  fs::remove_all(config);
  return bytes;
}

enum class Existing { None, OneName, TwoNames };

struct SaveCase {
  const char* name;
  Existing existing;
};

TEST(SignalClose, SignalsDuringASaveWaitUntilTheFileIsWhole) {
  const std::string saved = UndisturbedSave();
  ASSERT_FALSE(saved.empty());
  const std::string old(saved.size() + 3, 'o');
  const SaveCase cases[] = {
      {"a new file, put in place by rename", Existing::None},
      {"a file replaced by rename", Existing::OneName},
      {"a file with another hard link, written in place", Existing::TwoNames},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = NewFolder("save");
    const fs::path config = NewProfile();
    const fs::path target = folder / "partie.vir";
    const fs::path other = folder / "autre.vir";
    std::set<std::string> names;
    if (c.existing != Existing::None) {
      std::ofstream(target, std::ios::binary) << old;
      names.insert("partie.vir");
    }
    if (c.existing == Existing::TwoNames) {
      fs::create_hard_link(target, other);
      names.insert("autre.vir");
    }

    SlowSave save(target, config);
    ASSERT_GT(save.pid(), 0);
    int pauses = 0;
    bool newFileSeen = false;
    bool halfWrittenSeen = false;
    for (; save.Paused(); ++pauses) {
      if (pauses == 0) {
        // Qt's threads, a QThread and a std::thread besides the window's.
        EXPECT_GE(ThreadsOf(save.pid()).size(), 3u);
        EXPECT_EQ(ThreadsTakingSignals(save.pid()), 0);
      }
      for (const std::string& name : Names(folder)) newFileSeen = newFileSeen || name.starts_with(".");
      const std::string now = Text(target);
      halfWrittenSeen = halfWrittenSeen || (fs::exists(target) && now != old && now != saved);
      for (int i = 0; i < 3; ++i) Send(save.pid(), TerminationSignals);
      save.GoOn();
    }

    // The save itself, then the settings written on closing, each paused.
    EXPECT_GE(pauses, 3);
    EXPECT_TRUE(newFileSeen);
    EXPECT_EQ(halfWrittenSeen, c.existing == Existing::TwoNames);
    EXPECT_EQ(WaitForEnd(save.pid()), 0);
    EXPECT_EQ(Text(target), saved);
    if (c.existing == Existing::TwoNames) {
      EXPECT_EQ(Text(other), saved);
    }
    names.insert("partie.vir");
    EXPECT_EQ(Names(folder), names);
    EXPECT_EQ(Text(config / "virelle.ini"), SettingsAfterClose);
    EXPECT_EQ(Names(config), (std::set<std::string>{"virelle.ini", "virelle.ini.lock"}));
    fs::remove_all(folder);
    fs::remove_all(config);
  }
}

// A save under way when a second signal comes goes on to its end, however
// long it takes: the program never ends inside it.
TEST(SignalClose, ASecondSignalWaitsForTheSaveUnderWay) {
  const std::string saved = UndisturbedSave();
  ASSERT_FALSE(saved.empty());
  const fs::path folder = NewFolder("save");
  const fs::path config = NewProfile();
  const fs::path target = folder / "partie.vir";
  SlowSave save(target, config);
  ASSERT_GT(save.pid(), 0);
  ASSERT_TRUE(save.Paused());  // halfway through the new file
  Send(save.pid(), {SIGTERM, SIGTERM});
  // Longer than a stuck window is given.
  std::this_thread::sleep_for(2500ms);
  int status = 0;
  EXPECT_EQ(waitpid(save.pid(), &status, WNOHANG), 0) << "ended inside the save";
  do save.GoOn();
  while (save.Paused());
  EXPECT_EQ(WaitForEnd(save.pid()), 0);
  EXPECT_EQ(Text(target), saved);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"partie.vir"}));
  fs::remove_all(folder);
  fs::remove_all(config);
}

// The window thread stuck for good (in a system call that never returns):
// the first signal cannot close the window, a second one ends the program
// all the same, with 128 plus its number, and nothing written.
TEST(SignalClose, ASecondSignalEndsTheGameWhoseWindowIsStuck) {
  const std::vector<int> pairs[] = {{SIGTERM, SIGTERM}, {SIGINT, SIGQUIT}, {SIGHUP, SIGINT}};
  for (const std::vector<int>& signals : pairs) {
    SCOPED_TRACE(strsignal(signals[0]) + std::string(", then ") + strsignal(signals[1]));
    const fs::path config = NewProfile();
    int input[2];
    int output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t game = Start({SIGNAL_STUCK_PROGRAM}, config, input[0], output[1]);
    close(input[0]);
    close(output[1]);
    ASSERT_GT(game, 0);
    char said[6] = {};
    pollfd stuck{output[0], POLLIN, 0};
    ASSERT_EQ(poll(&stuck, 1, 60000), 1);
    ASSERT_EQ(read(output[0], said, sizeof said), 6);
    EXPECT_EQ(std::string(said, 6), "stuck\n");

    Send(game, {signals[0]});
    std::this_thread::sleep_for(200ms);
    Send(game, {signals[1]});

    int status = 0;
    bool ended = false;
    for (auto waited = 0ms; !ended && waited < 15s; waited += 20ms) {
      ended = waitpid(game, &status, WNOHANG) == game;
      if (!ended) std::this_thread::sleep_for(20ms);
    }
    if (!ended) {
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signals[1]) << status;
    EXPECT_EQ(Text(config / "virelle.ini"), "[Autre]\r\nA=1\r\n[Virelle Windows]\r\nTrace=2\r\n");
    EXPECT_EQ(Names(config), (std::set<std::string>{"virelle.ini"}));
    close(input[1]);
    close(output[0]);
    fs::remove_all(config);
  }
}

}  // namespace
