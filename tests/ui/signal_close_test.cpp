// The game ends on a termination signal as it does when its window is closed:
// exit status 0, the settings written once, no box, no file left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the game with its profile in the given folder.
pid_t StartGame(const fs::path& config) {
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
  std::string program = VIRELLE_GAME_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

// Whether the process has its own handler for the signal yet.
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigCgt:")) {
      const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
      return (caught >> (signal - 1)) & 1;
    }
  }
  return false;
}

// The exit status once it ended, or -1 when it did not end normally in time.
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

TEST(SignalClose, ATerminationSignalClosesTheGameAsTheCloseBoxDoes) {
  const char* home = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(home, nullptr);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    std::string pattern = std::string(home) + "/signal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path config = pattern;
    std::ofstream(config / "virelle.ini", std::ios::binary) << "[Autre]\r\nA=1\r\n[Virelle Windows]\r\nTrace=2\r\n";

    const pid_t game = StartGame(config);
    ASSERT_GT(game, 0);
    bool ready = false;
    for (auto waited = 0ms; !ready && waited < 60s; waited += 10ms) {
      ready = Catches(game, SIGTERM) && Catches(game, SIGINT) && Catches(game, SIGHUP);
      if (!ready) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(ready);
    kill(game, signal);

    EXPECT_EQ(WaitForEnd(game), 0);
    EXPECT_EQ(Text(config / "virelle.ini"), "[Autre]\r\nA=1\r\n[Virelle Windows]\r\nTrace=2\r\nNiveau=4\r\n");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(config)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"virelle.ini", "virelle.ini.lock"}));
    fs::remove_all(config);
  }
}

}  // namespace
