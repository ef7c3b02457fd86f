/*
 * Runs the profile code against a real INI file in a temporary folder and compares the text left
 * on disk, so a lost key, a changed line end or a moved blank line fails a test. Most tests put a
 * text in place, read it as a starting run would, change the global settings and write them back.
 * Level, TraceEnabled, ThinkAheadEnabled, ChosenAids and ReadFromFile are shared by the whole
 * process, so a test that changes one must leave it fit for the next. ReadSettings has to come
 * before WriteSettings, which writes once per run and compares some settings with what was read.
 * The later tests put other things at the profile's name, make reads fail and let several
 * processes write together.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/sides.h"
#include "file_test_support.h"
#include "game/aids.h"
#include "game/file_access.h"
#include "game/profile.h"
#include "game/settings.h"
#include "game/state.h"
#include "game/think_ahead.h"

namespace virelle {
namespace {

namespace fs = std::filesystem;
using testing::AsOrdinaryUser;
using testing::FolderState;
using testing::MakeTemporaryFolder;
using testing::NamesOf;
using testing::NewFileMode;
using testing::OpenToEveryone;
using testing::StateOf;

// Points XDG_CONFIG_HOME at a folder of its own for each test, so the profile of the person
// running the tests is neither read nor changed.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTemporaryFolder("virelle-profile");
    ASSERT_FALSE(folder.empty());
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig = old != nullptr;
    // Copied into a string, since the setenv below may invalidate the pointer that getenv
    // returned.
    if (hadConfig) oldConfig = old;
    // A folder that does not exist yet: the first write creates it.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Level = 4;
    TraceEnabled = false;
  }
  void TearDown() override {
    // Put back here as well as in the test that replaces it, so that leaving a test early cannot
    // hand a failing reader to the next one.
    ReadFromFile = &::read;
    if (hadConfig) {
      setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    } else {
      // A variable that was not set is removed again; setting it to an empty text would be a
      // different environment.
      unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(folder);
  }

  // Reads through a stream of its own and not through ReadFromFile, so it shows the true contents
  // even while a failing reader is installed. A missing file gives an empty text.
  std::string Profile() const {
    std::ifstream in(folder / "config" / "virelle.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void SetProfile(const std::string& text) {
    fs::create_directories(folder / "config");
    // The unnamed stream replaces any earlier contents and closes at the end of this statement, so
    // the text is in the file before the caller goes on.
    std::ofstream(folder / "config" / "virelle.ini") << text;
  }
  // A run of the program as far as the profile goes: defaults, then the profile.
  void StartRun() {
    // Without these defaults a value left by the run before could pass for one read from the
    // profile.
    Level = 4;
    TraceEnabled = false;
    ReadSettings();
  }

  fs::path folder;
  bool hadConfig = false;
  std::string oldConfig;
};

// The level is written even when it equals the default, while Trace is added only once it differs
// from what was read.
TEST_F(Settings, TheFirstRunStartsAtLevelFourAndWritesOnlyTheLevel) {
  StartRun();
  EXPECT_EQ(Level, 4);
  EXPECT_FALSE(TraceEnabled);
  EXPECT_FALSE(TraceAtStart);
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=4\n");
}

TEST_F(Settings, TheLevelIsTakenWhenItIsOneToNine) {
  struct Case {
    const char* text;
    int level;
  };
  // The number is read first and its range checked afterwards: "10" is ten and refused, not cut to
  // 1, and " 7x" gives 7 because blanks are skipped and reading stops at the x. Whatever falls
  // outside 1 to 9 leaves level 4.
  for (const Case c : {Case{"7", 7}, Case{"1", 1}, Case{"9", 9}, Case{"0", 4}, Case{"10", 4},
                       Case{"abc", 4}, Case{"-3", 4}, Case{"", 4}, Case{" 7x", 7}}) {
    SetProfile(std::string("[Virelle Windows]\nNiveau=") + c.text + "\n");
    StartRun();
    EXPECT_EQ(Level, c.level) << '"' << c.text << '"';
  }
}

TEST_F(Settings, TraceIsWrittenOnlyWhenItChanged) {
  SetProfile("[Virelle Windows]\nNiveau=5\nTrace=1\n");
  StartRun();
  EXPECT_TRUE(TraceEnabled);
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=5\nTrace=1\n");

  // A second run is needed before the second write, because WriteSettings does nothing more once
  // it has written.
  StartRun();
  TraceEnabled = false;
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=5\nTrace=0\n");
}

// Reflexion: thinking ahead on unless it says 0; written back as it was
// read, whatever it says, and never added.
TEST_F(Settings, ReflexionTurnsThinkingAheadOffAndGoesBackAsRead) {
  struct Case {
    const char* profile;
    bool on;
    const char* written;
  };
  // The value is judged as text and not by its leading digits: "0x1" would read as the number 0,
  // yet it leaves thinking ahead on. Blanks around a value are dropped on reading, so " 0 " counts
  // as 0 and goes back as "0".
  const Case cases[] = {
      {"[Virelle Windows]\nNiveau=4\n", true, "[Virelle Windows]\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion=0\nNiveau=4\n", false, "[Virelle Windows]\nReflexion=0\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion=1\nNiveau=4\n", true, "[Virelle Windows]\nReflexion=1\nNiveau=4\n"},
      // Anything but 0 leaves it on, and is kept as it stands.
      {"[Virelle Windows]\nReflexion=abc\nNiveau=4\n", true, "[Virelle Windows]\nReflexion=abc\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion=\nNiveau=4\n", true, "[Virelle Windows]\nReflexion=\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion=0x1\nNiveau=4\n", true, "[Virelle Windows]\nReflexion=0x1\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion=7\nNiveau=4\n", true, "[Virelle Windows]\nReflexion=7\nNiveau=4\n"},
      {"[Virelle Windows]\nReflexion= 0 \nNiveau=4\n", false, "[Virelle Windows]\nReflexion=0\nNiveau=4\n"},
  };
  for (const Case& c : cases) {
    SetProfile(c.profile);
    // Starts at the opposite of the expected value, so the check passes only if ReadSettings
    // really set it.
    ThinkAheadEnabled = !c.on;
    StartRun();
    EXPECT_EQ(ThinkAheadEnabled, c.on) << c.profile;
    WriteSettings();
    EXPECT_EQ(Profile(), c.written);
  }
  // The flag outlives the test; left on, it would let later tests start searches on the person's
  // time.
  ThinkAheadEnabled = false;
}

// Only 1 switches the trace on. While the flag stays off, nothing has changed and the 2 is kept;
// once it is on, it differs from the off that was read and 1 replaces the 2 in place.
TEST_F(Settings, ATraceOfTwoStartsOffAndIsWrittenWhenSwitchedOn) {
  SetProfile("[Virelle Windows]\nTrace=2\n");
  StartRun();
  EXPECT_FALSE(TraceEnabled);
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nTrace=2\nNiveau=4\n");

  StartRun();
  TraceEnabled = true;
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nTrace=1\nNiveau=4\n");
}

// Writing does not apply the range of one to nine that reading does, so 11 reaches the file and
// the next run falls back to 4.
TEST_F(Settings, ALevelOfTheAdvancedOptionsIsWrittenButNotTakenBack) {
  StartRun();
  Level = 11;
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=11\n");
  StartRun();
  EXPECT_EQ(Level, 4);
}

TEST_F(Settings, TheSettingsAreWrittenOncePerRun) {
  StartRun();
  Level = 6;
  WriteSettings();
  Level = 8;
  // The level 8 is dropped: the first write closed this run's turn to write, and only another
  // ReadSettings opens it again.
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=6\n");
}

TEST_F(Settings, WritingAKeyKeepsTheRestOfTheFile) {
  // Three things are tried at once: a key of the same name in another section, a section name in
  // another case, and a last line without a line end.
  SetProfile("; the user's own notes\n[Other]\nNiveau=1\n\n[virelle windows]\nTrace=0\nKey = kept\n\n[Last]\nA=1");
  StartRun();
  EXPECT_EQ(Level, 4);  // the other section's key is not ours
  WriteSettings();
  // The new key goes after the last key of its section and before the blank line that separates
  // the next one. The section name keeps its own spelling, and the last line gains a line end.
  EXPECT_EQ(Profile(),
            "; the user's own notes\n[Other]\nNiveau=1\n\n[virelle windows]\nTrace=0\nKey = kept\n"
            "Niveau=4\n\n[Last]\nA=1\n");
}

TEST_F(Settings, KeysAndSectionsAreFoundWhateverTheirCaseAndBlanks) {
  // Blanks stand inside the brackets, before the key and around the value, and each line ends in a
  // carriage return that must not become part of a name or number.
  SetProfile("[ VIRELLE WINDOWS ]\r\n  niveau = 8 \r\n");
  StartRun();
  EXPECT_EQ(Level, 8);
}

// The default answers for a missing key as well as for a missing section; the last check shows
// that the section itself was found.
TEST_F(Settings, AMissingKeyReadsAsItsDefault) {
  SetProfile("[Virelle Windows]\nOther=3\n");
  EXPECT_EQ(GetProfileInt("Virelle Windows", "Niveau", 42), 42);
  EXPECT_EQ(GetProfileInt("Elsewhere", "Other", -1), -1);
  EXPECT_EQ(GetProfileInt("Virelle Windows", "Other", -1), 3);
}

TEST_F(Settings, IntegersAreReadFromTheLeadingDigits) {
  struct Case {
    const char* text;
    int value;
  };
  // A sign counts only when a digit follows it directly, so "-2" is -2 but "- 3" is 0. Text
  // without leading digits gives 0 too, which the level's range then refuses.
  for (const Case c : {Case{"12", 12}, Case{"  5", 5}, Case{"+4", 4}, Case{"-2", -2}, Case{"7x", 7},
                       Case{"abc", 0}, Case{"", 0}, Case{"- 3", 0}}) {
    EXPECT_EQ(ProfileIntOf(c.text), c.value) << '"' << c.text << '"';
  }
}

// A new section is added at the end after one blank line. The second write must find it again and
// replace 3 by 12 in place, without a second key or section.
TEST_F(Settings, ANewSectionIsWrittenWithItsNameAsItIs) {
  SetProfile("[Other]\nA=1\n");
  ASSERT_TRUE(WriteProfileString("Virelle Windows", "Niveau", "3"));
  EXPECT_EQ(Profile(), "[Other]\nA=1\n\n[Virelle Windows]\nNiveau=3\n");
  ASSERT_TRUE(WriteProfileString("Virelle Windows", "Niveau", "12"));
  EXPECT_EQ(Profile(), "[Other]\nA=1\n\n[Virelle Windows]\nNiveau=12\n");
}

TEST_F(Settings, TheProfileLivesInTheConfigurationFolder) {
  EXPECT_EQ(ProfilePath(), (folder / "config" / "virelle.ini").string());
  // The path is worked out afresh at each call, so removing the variable in mid-test changes the
  // answer. TearDown puts the variable back.
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Stops the test here, since building a std::string from a null pointer is undefined.
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(ProfilePath(), std::string(home) + "/.config/virelle.ini");
}

// The section stands between two others, so a write that loses text on either side of it shows.
constexpr const char* Kept = "[Autre]\nA=1\n\n[Virelle Windows]\nNiveau=7\n\n[Fin]\nB=2\n";
constexpr const char* KeptAtFive = "[Autre]\nA=1\n\n[Virelle Windows]\nNiveau=5\n\n[Fin]\nB=2\n";
constexpr const char* FreshAtFive = "[Virelle Windows]\nNiveau=5\n";

// A run that reads the settings, changes the level to 5 and closes; the level
// it read.
std::string RunChangingTheLevel() {
  Level = 4;
  TraceEnabled = false;
  ReadSettings();
  // Kept before 5 overwrites it. A result of 4 means that the default stood, because the profiles
  // used here hold 7.
  const std::int32_t read = Level;
  Level = 5;
  WriteSettings();
  return std::to_string(read);
}

// Binary mode keeps carriage returns as they are; a missing file gives an empty text, which then
// fails the comparison.
std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each case: what stands at the profile's name, the level a run reads from it
// and what the file must become once the run has written level 5. A profile
// that cannot be read whole, or is no regular file, is left exactly as it is.
TEST_F(Settings, TheProfileIsKeptWhateverStandsAtItsName) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& config, const fs::path& dotfiles)> make;
    // Permission bits do not hold root back, so the cases that rest on mode 0444 or 0200 mean
    // something only when run as an ordinary user.
    bool asOrdinaryUser;
    const char* levelRead;
    std::function<void(const fs::path& config, const fs::path& dotfiles)> check;  // nullptr: left as it was
  };
  auto write = [](const fs::path& path, const char* text, int mode) {
    std::ofstream(path, std::ios::binary) << text;
    // Set explicitly after writing, because the mode of a newly created file depends on the umask,
    // and because a 0444 file could not be opened for writing by its ordinary owner.
    fs::permissions(path, fs::perms(mode));
    // The user's own file, when root plays the user.
    if (geteuid() == 0) {
      EXPECT_EQ(chown(path.c_str(), testing::OrdinaryUserId, testing::OrdinaryUserId), 0);
    }
  };
  const mode_t newMode = NewFileMode();
  // A link must stay a link and its target take the new text, even when the target has yet to be
  // created. The FIFO is there because a plain open for reading waits until somebody writes to it.
  const Case cases[] = {
      {"plain file",
       [&](const fs::path& config, const fs::path&) { write(config / "virelle.ini", Kept, 0644); }, false, "7",
       [](const fs::path& config, const fs::path&) {
         EXPECT_EQ(Text(config / "virelle.ini"), KeptAtFive);
         EXPECT_EQ(fs::status(config / "virelle.ini").permissions(), fs::perms(0644));
       }},
      {"private file",
       [&](const fs::path& config, const fs::path&) { write(config / "virelle.ini", Kept, 0600); }, false, "7",
       [](const fs::path& config, const fs::path&) {
         EXPECT_EQ(Text(config / "virelle.ini"), KeptAtFive);
         EXPECT_EQ(fs::status(config / "virelle.ini").permissions(), fs::perms(0600));
       }},
      {"link",
       [&](const fs::path& config, const fs::path& dotfiles) {
         write(dotfiles / "virelle.ini", Kept, 0644);
         fs::create_symlink("../dotfiles/virelle.ini", config / "virelle.ini");
       },
       false, "7",
       [](const fs::path& config, const fs::path& dotfiles) {
         EXPECT_EQ(fs::read_symlink(config / "virelle.ini"), "../dotfiles/virelle.ini");
         EXPECT_EQ(Text(dotfiles / "virelle.ini"), KeptAtFive);
       }},
      {"dangling link",
       [](const fs::path& config, const fs::path&) {
         fs::create_symlink("../dotfiles/virelle.ini", config / "virelle.ini");
       },
       false, "4",
       [newMode](const fs::path& config, const fs::path& dotfiles) {
         EXPECT_EQ(fs::read_symlink(config / "virelle.ini"), "../dotfiles/virelle.ini");
         EXPECT_EQ(Text(dotfiles / "virelle.ini"), FreshAtFive);
         EXPECT_EQ(fs::status(dotfiles / "virelle.ini").permissions(), fs::perms(newMode));
       }},
      {"hard-linked file",
       [&](const fs::path& config, const fs::path& dotfiles) {
         write(dotfiles / "virelle.ini", Kept, 0644);
         fs::create_hard_link(dotfiles / "virelle.ini", config / "virelle.ini");
       },
       false, "7",
       [](const fs::path& config, const fs::path& dotfiles) {
         // True only while both names lead to the same file. Writing a new file and renaming it
         // over the profile would leave the other name with the old text.
         EXPECT_TRUE(fs::equivalent(config / "virelle.ini", dotfiles / "virelle.ini"));
         EXPECT_EQ(Text(dotfiles / "virelle.ini"), KeptAtFive);
       }},
      {"missing folder", [](const fs::path& config, const fs::path&) { fs::remove(config); }, false, "4",
       [](const fs::path& config, const fs::path&) { EXPECT_EQ(Text(config / "virelle.ini"), FreshAtFive); }},
      {"FIFO", [](const fs::path& config, const fs::path&) { mkfifo((config / "virelle.ini").c_str(), 0644); },
       false, "4", nullptr},
      {"directory",
       [](const fs::path& config, const fs::path&) { fs::create_directory(config / "virelle.ini"); }, false,
       "4", nullptr},
      {"read-only file",
       [&](const fs::path& config, const fs::path&) { write(config / "virelle.ini", Kept, 0444); }, true, "7",
       nullptr},
      {"file that cannot be read (mode 0200)",
       [&](const fs::path& config, const fs::path&) { write(config / "virelle.ini", Kept, 0200); }, true, "4",
       nullptr},
  };
  const fs::path config = folder / "config";
  const fs::path dotfiles = folder / "dotfiles";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    fs::remove_all(dotfiles);
    fs::create_directories(config);
    fs::create_directories(dotfiles);
    // The folders are opened before the case is built, since the missing-folder case removes
    // config again.
    OpenToEveryone(folder);
    OpenToEveryone(config);
    OpenToEveryone(dotfiles);
    c.make(config, dotfiles);
    // Taken after the case is built and before the run, so any difference found later is the run's
    // doing.
    const FolderState before = StateOf(folder);

    alarm(60);  // a profile that makes the run wait ends the tests instead of hanging them
    const std::optional<std::string> level =
        c.asOrdinaryUser ? AsOrdinaryUser(RunChangingTheLevel) : RunChangingTheLevel();
    // Cancels the alarm; left pending, it would end a later case or test.
    alarm(0);
    // An empty result means that there was nobody to run as. The loop goes on, since skipping the
    // whole test would lose the cases that remain.
    if (!level) {
      std::printf("[  SKIPPED ] a profile that is a %s: no ordinary user to run as\n", c.what);
      continue;
    }

    EXPECT_EQ(*level, c.levelRead);
    if (c.check) {
      c.check(config, dotfiles);
    } else {
      const FolderState after = StateOf(folder);
      EXPECT_TRUE(after == before) << "before:\n" << NamesOf(before) << "after:\n" << NamesOf(after);
    }
  }
}

// The system's read stands in for one that fails; calls counts its calls.
int readCalls = 0;
// Sets errno as the real call does on failure.
ssize_t FailingAtOnce(int, void*, std::size_t) {
  errno = EIO;
  return -1;
}
// The first call hands over at most ten real bytes, which for Kept are "[Autre]\nA=", and the next
// one fails. The reader then holds a beginning that looks like a valid profile.
ssize_t FailingHalfway(int fd, void* buffer, std::size_t size) {
  if (readCalls++ > 0) return FailingAtOnce(fd, buffer, size);
  return read(fd, buffer, size < 10 ? size : 10);
}
// The same ten bytes followed by an end of file. No error is reported, so the loss shows only
// against the file's real length.
ssize_t EndingEarly(int fd, void* buffer, std::size_t size) {
  if (readCalls++ > 0) return 0;
  return read(fd, buffer, size < 10 ? size : 10);
}

TEST_F(Settings, AReadThatFailsLeavesTheProfileAsItIs) {
  for (auto* reader : {&FailingAtOnce, &FailingHalfway, &EndingEarly}) {
    SetProfile(Kept);
    readCalls = 0;
    ReadFromFile = reader;
    // The default of 4 shows that nothing was taken from the part that was read.
    EXPECT_EQ(RunChangingTheLevel(), "4");
    // Counted from zero again, so that this second reading also gets its ten bytes before it
    // stops.
    readCalls = 0;
    // A write starts by reading the file. It must refuse here, because writing back ten bytes and
    // a new key would destroy the rest.
    EXPECT_FALSE(WriteProfileString("Virelle Windows", "Trace", "1"));
    ReadFromFile = &::read;
    EXPECT_EQ(Profile(), Kept);
  }
}

TEST_F(Settings, LineEndsAndTheByteOrderMarkAreKept) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Added lines take the line end the file already uses, including the one that completes an
  // unfinished last line. The byte order mark stays in front and does not hide a section on the
  // first line.
  for (const Case c : {
           Case{"[Virelle Windows]\r\nNiveau=7\r\n[Fin]\r\nB=2\r\n", "[Virelle Windows]\r\nNiveau=5\r\n[Fin]\r\nB=2\r\n"},
           Case{"[Virelle Windows]\r\nTrace=1\r\n\r\n[Fin]\r\n",
                "[Virelle Windows]\r\nTrace=1\r\nNiveau=5\r\n\r\n[Fin]\r\n"},
           Case{"[Autre]\r\nA=1", "[Autre]\r\nA=1\r\n\r\n[Virelle Windows]\r\nNiveau=5\r\n"},
           Case{"[Autre]\nA=1", "[Autre]\nA=1\n\n[Virelle Windows]\nNiveau=5\n"},
           Case{"\xEF\xBB\xBF[Virelle Windows]\nNiveau=7\n", "\xEF\xBB\xBF[Virelle Windows]\nNiveau=5\n"},
           Case{"\xEF\xBB\xBF[Autre]\r\nA=1\r\n", "\xEF\xBB\xBF[Autre]\r\nA=1\r\n\r\n[Virelle Windows]\r\nNiveau=5\r\n"},
       }) {
    EXPECT_EQ(WithProfileValue(c.before, "Virelle Windows", "Niveau", "5"), c.after) << c.before;
  }
  // The section right after the mark is found, read and written back.
  SetProfile("\xEF\xBB\xBF[Virelle Windows]\r\nNiveau=7\r\n");
  EXPECT_EQ(RunChangingTheLevel(), "7");
  EXPECT_EQ(Profile(), "\xEF\xBB\xBF[Virelle Windows]\r\nNiveau=5\r\n");
}

// Runs of the game writing at the same moment each keep the others' keys.
TEST_F(Settings, TwoWritersNeverLoseEachOthersKeys) {
  // Four processes add 25 keys each to one section. Each write rewrites the file from what it
  // read, so two that read the same text would lose a key unless they take turns.
  constexpr int Writers = 4;
  constexpr int KeysEach = 25;
  SetProfile("[Virelle Windows]\nNiveau=7\n");
  pid_t children[Writers];
  for (int w = 0; w < Writers; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    if (children[w] == 0) {
      bool written = true;
      for (int k = 0; k < KeysEach; ++k) {
        const std::string key = "Key" + std::to_string(w) + "_" + std::to_string(k);
        // The call stands before the &&, so after one failure the remaining keys are still
        // written.
        written = WriteProfileString("Virelle Windows", key, std::to_string(k)) && written;
      }
      // Leaves at once: returning would run the remaining tests in the child too, and exit would
      // run the parent's exit handlers and flush its buffered output a second time.
      _exit(written ? 0 : 1);
    }
  }
  // The profile is read only after the last child has ended, when its contents are final.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string profile = Profile();
  EXPECT_EQ(GetProfileInt("Virelle Windows", "Niveau", 0), 7);
  for (int w = 0; w < Writers; ++w) {
    for (int k = 0; k < KeysEach; ++k) {
      const std::string key = "Key" + std::to_string(w) + "_" + std::to_string(k);
      // The default -1 cannot be mistaken for a stored value, since k starts at 0.
      EXPECT_EQ(GetProfileInt("Virelle Windows", key, -1), k) << key << " lost from\n" << profile;
    }
  }
}

// The aids live in "Aides", off unless a key says 1; each is written once it
// differs from what was read, so untouched aids leave the profile as it was.
TEST_F(Settings, TheAidsHaveTheirOwnSectionAndAreWrittenOnlyOnceChanged) {
  const std::string before = "[Virelle Windows]\nNiveau=5\nTrace=1\n";
  SetProfile(before);
  StartRun();
  EXPECT_EQ(ChosenAids, Aids{});
  WriteSettings();
  EXPECT_EQ(Profile(), before);

  StartRun();
  ChosenAids.lastMove = true;
  ChosenAids.moveList = true;
  WriteSettings();
  EXPECT_EQ(Profile(), before + "\n[Aides]\nDernierCoup=1\nListeCoups=1\n");

  StartRun();
  // The three values are lastMove, possibleMoves and moveList, in that order.
  EXPECT_EQ(ChosenAids, (Aids{true, false, true}));
  ChosenAids.lastMove = false;
  ChosenAids.possibleMoves = true;
  WriteSettings();
  // A changed key is replaced where it stands and a new one goes to the end of the section, so the
  // order in the file is that of their first writing.
  EXPECT_EQ(Profile(), before + "\n[Aides]\nDernierCoup=0\nListeCoups=1\nCoupsPossibles=1\n");

  // Anything but 1 is off.
  SetProfile("[Aides]\nDernierCoup=2\nCoupsPossibles=oui\nListeCoups=1\n");
  StartRun();
  EXPECT_EQ(ChosenAids, (Aids{false, false, true}));
  ChosenAids = Aids{};
}

}  // namespace
}  // namespace virelle
