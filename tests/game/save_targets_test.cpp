// What a save makes of the name the user chose, and what a load makes of a
// name that is no regular file: links, hard links, permissions, special files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/select.h"
#include "game/file_access.h"
#include "game/flow.h"
#include "game/save_file.h"
#include "game/state.h"
#include "file_test_support.h"
#include "game_test_support.h"

namespace virelle::testing {
namespace {

namespace fs = std::filesystem;

const Bytes OldGame(50, 1);

bool MakeSocket(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const bool made = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

class SaveTargets : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder = MakeTemporaryFolder("virelle-targets");
    ASSERT_FALSE(folder.empty());
    PlayerChoice = White;
    NewGame();
    for (int turn = 0; turn < 2; ++turn) {
      ASSERT_GT(CollectMoves(), 0);
      HumanMove(MoveList[1]);
    }
  }
  void TearDown() override {
    fs::remove_all(folder);
    GameTest::TearDown();
  }

  // The bytes a save of the current game writes.
  static Bytes GameBytes() {
    GameFileRecord record;
    FillGameRecord(record);
    std::array<unsigned char, GameFileSize> bytes{};
    EncodeGameFile(record, bytes);
    return Bytes(bytes.begin(), bytes.end());
  }

  // Saves through the command, as the user does; the report, "" when none.
  std::string SaveAs(const fs::path& path) {
    view.Clear();
    view.fileToSave = path.string();
    SaveGame();
    EXPECT_LE(view.errorReportCount, 1);
    EXPECT_FALSE(Busy);
    return view.errorReportCount > 0 ? view.errorReport : "";
  }

  fs::path folder;
};

// Each case: what stands at the chosen name, and what it must become. A save
// that must fail leaves every name exactly as it was; one that succeeds adds
// no name but the file it creates.
TEST_F(SaveTargets, TheGameGoesIntoTheFileTheNameLeadsTo) {
  struct Case {
    const char* what;
    const char* chosen;
    std::function<bool(const fs::path&)> make;  // false: not possible here
    const char* report;                         // the error report, or "" when saved
    const char* created;                        // a name the save adds, or ""
    std::function<void(const fs::path&, const Bytes&)> check;
  };
  // An old game in game.vir with these permissions.
  const auto oldGameWithMode = [](mode_t mode) {
    return [mode](const fs::path& at) {
      WriteBytes(at / "game.vir", OldGame);
      fs::permissions(at / "game.vir", fs::perms(mode));
      return true;
    };
  };
  // The game in game.vir, with these permissions.
  const auto gameWithMode = [](mode_t mode) {
    return [mode](const fs::path& at, const Bytes& game) {
      EXPECT_EQ(ReadBytes(at / "game.vir"), game);
      EXPECT_EQ(fs::status(at / "game.vir").permissions(), fs::perms(mode));
    };
  };
  const Case cases[] = {
      {"no file yet", "game.vir", [](const fs::path&) { return true; }, "", "game.vir",
       gameWithMode(NewFileMode())},
      {"plain file", "game.vir", oldGameWithMode(0640), "", "", gameWithMode(0640)},
      {"private file", "game.vir", oldGameWithMode(0600), "", "", gameWithMode(0600)},
      {"links to a file, the second one relative to its own folder", "game.vir",
       [](const fs::path& at) {
         fs::create_directory(at / "sub");
         WriteBytes(at / "sub" / "real.vir", OldGame);
         fs::create_symlink("real.vir", at / "sub" / "link.vir");
         fs::create_symlink("sub/link.vir", at / "game.vir");
         return true;
       },
       "", "",
       [](const fs::path& at, const Bytes& game) {
         EXPECT_EQ(fs::read_symlink(at / "game.vir"), "sub/link.vir");
         EXPECT_EQ(fs::read_symlink(at / "sub" / "link.vir"), "real.vir");
         EXPECT_EQ(ReadBytes(at / "sub" / "real.vir"), game);
       }},
      {"dangling link", "game.vir",
       [](const fs::path& at) {
         fs::create_symlink("real.vir", at / "game.vir");
         return true;
       },
       "", "real.vir",
       [](const fs::path& at, const Bytes& game) {
         EXPECT_EQ(fs::read_symlink(at / "game.vir"), "real.vir");
         EXPECT_EQ(ReadBytes(at / "real.vir"), game);
       }},
      {"file with a second hard link", "game.vir",
       [](const fs::path& at) {
         WriteBytes(at / "other.vir", OldGame);
         fs::create_hard_link(at / "other.vir", at / "game.vir");
         return true;
       },
       "", "",
       [](const fs::path& at, const Bytes& game) {
         EXPECT_TRUE(fs::equivalent(at / "game.vir", at / "other.vir"));
         EXPECT_EQ(fs::hard_link_count(at / "game.vir"), 2u);
         EXPECT_EQ(ReadBytes(at / "other.vir"), game);
       }},
      {"FIFO", "game.vir", [](const fs::path& at) { return mkfifo((at / "game.vir").c_str(), 0644) == 0; },
       "Opération non prise en charge", "", nullptr},
      {"socket", "game.vir", [](const fs::path& at) { return MakeSocket(at / "game.vir"); },
       "Opération non prise en charge", "", nullptr},
      {"character device", "game.vir",
       [](const fs::path& at) { return mknod((at / "game.vir").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "Opération non prise en charge", "", nullptr},
      {"link to a FIFO", "game.vir",
       [](const fs::path& at) {
         fs::create_symlink("pipe", at / "game.vir");
         return mkfifo((at / "pipe").c_str(), 0644) == 0;
       },
       "Opération non prise en charge", "", nullptr},
      {"directory", "game.vir",
       [](const fs::path& at) {
         fs::create_directory(at / "game.vir");
         return true;
       },
       "C'est un dossier", "", nullptr},
      {"missing folder", "no such folder/game.vir", [](const fs::path&) { return true; },
       "Aucun fichier ou dossier de ce nom", "", nullptr},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = folder / std::to_string(++number);
    fs::create_directory(at);
    if (!c.make(at)) {
      std::printf("[  SKIPPED ] saving over a %s: cannot be made here\n", c.what);
      continue;
    }
    const FolderState before = StateOf(at);
    const GameSnapshot game = GameSnapshot::Take();

    EXPECT_EQ(SaveAs(at / c.chosen), c.report);

    EXPECT_TRUE(GameSnapshot::Take() == game);
    FolderState after = StateOf(at);
    if (*c.report != '\0') {
      EXPECT_TRUE(after == before) << "before:\n" << NamesOf(before) << "after:\n" << NamesOf(after);
      continue;
    }
    c.check(at, GameBytes());
    if (*c.created != '\0') {
      EXPECT_EQ(after.erase(c.created), 1u);
    }
    // The same names as before, and kind by kind the same files: nothing left beside them.
    ASSERT_EQ(after.size(), before.size()) << "before:\n" << NamesOf(before) << "after:\n" << NamesOf(after);
    for (const auto& [name, entry] : before) {
      ASSERT_EQ(after.count(name), 1u) << name;
      EXPECT_EQ(after.at(name).kind, entry.kind) << name;
    }
  }
}

TEST_F(SaveTargets, AFileTheUserMayNotWriteIsRefusedAndKept) {
  OpenToEveryone(folder);
  const fs::path path = folder / "game.vir";
  WriteBytes(path, OldGame);
  fs::permissions(path, fs::perms(0444));
  const FolderState before = StateOf(folder);

  const std::optional<std::string> report = AsOrdinaryUser([&] {
    const GameSnapshot game = GameSnapshot::Take();
    const std::string text = SaveAs(path);
    return text + (GameSnapshot::Take() == game ? "" : " (the game changed)");
  });
  if (!report) {
    GTEST_SKIP() << "no ordinary user to run as";
  }

  EXPECT_EQ(*report, "Permission refusée");
  EXPECT_TRUE(StateOf(folder) == before);
}

TEST_F(SaveTargets, TheOwnerIsKeptWhereTheSystemAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  // Root replaces another user's file and gives it back to its owner.
  const fs::path theirs = folder / "theirs.vir";
  WriteBytes(theirs, OldGame);
  ASSERT_EQ(chown(theirs.c_str(), OrdinaryUserId, OrdinaryUserId), 0);
  fs::permissions(theirs, fs::perms(0640));
  EXPECT_EQ(SaveAs(theirs), "");
  struct stat info {};
  ASSERT_EQ(stat(theirs.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, OrdinaryUserId);
  EXPECT_EQ(info.st_gid, OrdinaryUserId);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(theirs), GameBytes());

  // An ordinary user who may write root's file cannot give a new one to root:
  // the game goes into the file itself.
  OpenToEveryone(folder);
  const fs::path shared = folder / "shared.vir";
  WriteBytes(shared, OldGame);
  fs::permissions(shared, fs::perms(0666));
  struct stat old {};
  ASSERT_EQ(stat(shared.c_str(), &old), 0);
  const std::optional<std::string> report = AsOrdinaryUser([&] { return SaveAs(shared); });
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(*report, "");
  ASSERT_EQ(stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_ino, old.st_ino);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(ReadBytes(shared), GameBytes());
  EXPECT_EQ(StateOf(folder).size(), 2u) << NamesOf(StateOf(folder));
}

// The new content is written whole beside the file first: when that fails,
// neither name of a hard-linked file changes.
TEST_F(SaveTargets, AFailedWriteChangesNoNameOfAHardLinkedFile) {
  const fs::path path = folder / "game.vir";
  WriteBytes(path, OldGame);
  fs::create_hard_link(path, folder / "other.vir");
  const FolderState before = StateOf(folder);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 1000;
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string report = SaveAs(path);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(report, "Fichier trop grand");
  EXPECT_TRUE(StateOf(folder) == before) << NamesOf(StateOf(folder));
}

// The names in the folder while a save writes its new file.
std::vector<std::string> NamesDuringWrite;
fs::path FolderWritten;

ssize_t WriteNotingNames(int fd, const void* bytes, std::size_t length, off_t offset) {
  for (const auto& entry : fs::directory_iterator(FolderWritten)) {
    NamesDuringWrite.push_back(entry.path().filename().string());
  }
  return pwrite(fd, bytes, length, offset);
}

bool IsWholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Any name the file system takes is saved to, new or over an old game; the
// new file beside it is hidden, fits the folder, and cuts no character.
TEST_F(SaveTargets, TheLongestNamesAreSavedTo) {
  struct Case {
    std::string name;
    bool existing;
  };
  // 255 bytes, of "é" (two bytes each) but for the end: a cut name must not
  // split one.
  std::string accented;
  for (int i = 0; i < 125; ++i) accented += "\xC3\xA9";
  accented += "x.vir";
  const Case cases[] = {
      {std::string(243, 'a') + ".vir", false}, {std::string(244, 'a') + ".vir", false},
      {std::string(251, 'b') + ".vir", false}, {std::string(251, 'c') + ".vir", true},
      {std::string(248, 'd'), true},           {accented, false},
  };
  FolderWritten = folder;
  WriteToFile = &WriteNotingNames;
  const std::unique_ptr<void, void (*)(void*)> restore(&WriteToFile, [](void*) { WriteToFile = &::pwrite; });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + " bytes" + (c.existing ? ", over an old game" : ""));
    ASSERT_LE(c.name.size(), 255u);
    if (c.existing) WriteBytes(folder / c.name, OldGame);
    NamesDuringWrite.clear();

    EXPECT_EQ(SaveAs(folder / c.name), "");

    EXPECT_EQ(ReadBytes(folder / c.name), GameBytes());
    EXPECT_EQ(StateOf(folder).size(), 1u) << NamesOf(StateOf(folder));
    bool hidden = false;
    for (const std::string& name : NamesDuringWrite) {
      if (name == c.name) continue;
      hidden = true;
      EXPECT_EQ(name.front(), '.') << name;
      EXPECT_LE(name.size(), 255u) << name;
      EXPECT_TRUE(IsWholeUtf8(name)) << name;
    }
    EXPECT_TRUE(hidden);
    fs::remove(folder / c.name);
  }
}

// A termination signal that comes while the new file is being written waits
// until that file is in place: nothing is left beside the save.
TEST_F(SaveTargets, AnInterruptedSaveLeavesNoFileBehind) {
  const fs::path path = folder / "game.vir";
  WriteBytes(path, OldGame);
  for (int round = 0; round < 3; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGTERM, SIG_DFL);
      for (;;) WriteGameFile(path.string());
    }
    // Once the child has saved, it saves over and over: most of its time is
    // spent with a new file beside the old one.
    while (ReadBytes(path).size() != GameFileSize) usleep(1000);
    usleep(20000 + 7000 * round);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(StateOf(folder).size(), 1u) << NamesOf(StateOf(folder));
    EXPECT_EQ(ReadBytes(path), GameBytes());
  }
}

// Loading never waits on a FIFO or a device, and never opens one: such a
// name holds no saved game.
TEST_F(SaveTargets, ALoadOfASpecialFileReturnsAtOnce) {
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  ASSERT_TRUE(MakeSocket(folder / "socket"));
  alarm(60);  // a load that waits for ever ends the test run instead of hanging it
  for (const fs::path& name : {folder / "pipe", folder / "socket", fs::path("/dev/null"), fs::path("/dev/zero")}) {
    SCOPED_TRACE(name.string());
    const GameSnapshot game = GameSnapshot::Take();
    view.Clear();
    EXPECT_FALSE(LoadGameFile(name.string()));
    EXPECT_EQ(view.errorReportCount, 0);
    ASSERT_EQ(view.messageCount, 1);
    EXPECT_STREQ(view.messages[0].text, "Ce n'est pas un fichier Virelle");
    EXPECT_STREQ(view.messages[0].caption, "Fichier incorrect");
    EXPECT_TRUE(GameSnapshot::Take() == game);
    EXPECT_EQ(GameFileFormat(name.string()), 0);
  }
  alarm(0);
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

}  // namespace
}  // namespace virelle::testing
