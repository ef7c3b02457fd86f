#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/sides.h"
#include "game/profile.h"
#include "game/settings.h"
#include "game/state.h"

namespace virelle {
namespace {

namespace fs = std::filesystem;

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "virelle-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadConfig = old != nullptr;
    if (hadConfig) oldConfig = old;
    // A folder that does not exist yet: the first write creates it.
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    Level = 4;
    TraceEnabled = false;
  }
  void TearDown() override {
    if (hadConfig) {
      setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    fs::remove_all(folder);
  }

  std::string Profile() const {
    std::ifstream in(folder / "config" / "virelle.ini");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void SetProfile(const std::string& text) {
    fs::create_directories(folder / "config");
    std::ofstream(folder / "config" / "virelle.ini") << text;
  }
  // A run of the program as far as the profile goes: defaults, then the profile.
  void StartRun() {
    Level = 4;
    TraceEnabled = false;
    ReadSettings();
  }

  fs::path folder;
  bool hadConfig = false;
  std::string oldConfig;
};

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

  StartRun();
  TraceEnabled = false;
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=5\nTrace=0\n");
}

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
  WriteSettings();
  EXPECT_EQ(Profile(), "[Virelle Windows]\nNiveau=6\n");
}

TEST_F(Settings, WritingAKeyKeepsTheRestOfTheFile) {
  SetProfile("; the user's own notes\n[Other]\nNiveau=1\n\n[virelle windows]\nTrace=0\nKey = kept\n\n[Last]\nA=1");
  StartRun();
  EXPECT_EQ(Level, 4);  // the other section's key is not ours
  WriteSettings();
  EXPECT_EQ(Profile(),
            "; the user's own notes\n[Other]\nNiveau=1\n\n[virelle windows]\nTrace=0\nKey = kept\n"
            "Niveau=4\n\n[Last]\nA=1\n");
}

TEST_F(Settings, KeysAndSectionsAreFoundWhateverTheirCaseAndBlanks) {
  SetProfile("[ VIRELLE WINDOWS ]\r\n  niveau = 8 \r\n");
  StartRun();
  EXPECT_EQ(Level, 8);
}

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
  for (const Case c : {Case{"12", 12}, Case{"  5", 5}, Case{"+4", 4}, Case{"-2", -2}, Case{"7x", 7},
                       Case{"abc", 0}, Case{"", 0}, Case{"- 3", 0}}) {
    EXPECT_EQ(ProfileIntOf(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST_F(Settings, ANewSectionIsWrittenWithItsNameAsItIs) {
  SetProfile("[Other]\nA=1\n");
  ASSERT_TRUE(WriteProfileString("Virelle Windows", "Niveau", "3"));
  EXPECT_EQ(Profile(), "[Other]\nA=1\n\n[Virelle Windows]\nNiveau=3\n");
  ASSERT_TRUE(WriteProfileString("Virelle Windows", "Niveau", "12"));
  EXPECT_EQ(Profile(), "[Other]\nA=1\n\n[Virelle Windows]\nNiveau=12\n");
}

TEST_F(Settings, TheProfileLivesInTheConfigurationFolder) {
  EXPECT_EQ(ProfilePath(), (folder / "config" / "virelle.ini").string());
  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(ProfilePath(), std::string(home) + "/.config/virelle.ini");
}

}  // namespace
}  // namespace virelle
