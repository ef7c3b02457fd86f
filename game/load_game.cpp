// Loading: the whole file is read and checked before the game changes, so a
// file that cannot be read or is not a sound game leaves the game as it was.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/board.h"
#include "game/analysis.h"
#include "game/commands.h"
#include "game/file_access.h"
#include "game/file_errors.h"
#include "game/flow.h"
#include "game/guards.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

namespace {

constexpr int ReplayPause = 10;
// Enough to tell every length that matters: from here on a file is no game.
constexpr std::size_t ReadLimit = 2 * GameFileSize;

struct FileBytes {
  std::array<unsigned char, ReadLimit> bytes;
  std::size_t length = 0;
};

// The file's first ReadLimit bytes, and its length up to that limit. A FIFO,
// a device or a socket holds no saved game: it reads as empty, unopened.
void ReadFileStart(const std::string& name, FileBytes& file) {
  file.length = 0;
  int fd = -1;
  int error = 0;
  const OpenOutcome outcome = OpenRegularFile(name, fd, error);
  if (outcome == OpenOutcome::NotRegular) return;
  if (outcome == OpenOutcome::Failed) ThrowSystemError(error);
  const ssize_t n = ReadUpTo(fd, file.bytes.data(), ReadLimit);
  if (n < 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ThrowSystemError(error);
  file.length = static_cast<std::size_t>(n);
}

void PutStartPosition(const GameFileRecord& record) {
  ResetBoard();
  InitTables();
  for (int i = 0; i < BoardCells; ++i) Board[i] = record.StartBoard[i];
  RecountDiscs();
  for (int k = 0; k < RecordsInSaveFile; ++k) History[k + 1] = record.Moves[k];
  HumanColour = record.HumanColour;
  ComputerColour = 3 - HumanColour;
  SideToMove = record.StartSide;
}

// The game is replayed before the user's eyes, move by move.
void Replay(std::int32_t records) {
  MoveCount = 0;
  PassCount = 0;
  View().RefreshBoard();
  ShowStatus();
  ShowAnalysis(SearchFigures(true));
  while (MoveCount < records && !Closing) {
    if (ReplayNextRecord()) {
      Pause(ReplayPause);
      View().RefreshBoard();
    }
    SwitchSides();
    ShowStatus();
  }
}

void TakeModeAndLevel(const GameFileRecord& record) {
  PlayerChoice = HumanColour;
  GameMode = record.LevelAndMode % 256;
  if (GameMode != AgainstComputer) PlayerChoice = 3;
  View().UpdatePlayerMenu();
  // Levels 10 to 12 come from the advanced options only and are not restored.
  const std::int32_t level = record.LevelAndMode / 256;
  if (level >= 1 && level <= 9) Level = level;
  View().UpdateLevelMenu();
}

void TellNotAGame() {
  View().ShowMessage("Ce n'est pas un fichier Virelle", "Fichier incorrect", MessageIcon::Error);
}

void LoadSoundRecord(const GameFileRecord& record) {
  PutStartPosition(record);
  EditMode = false;
  View().UpdatePlayerMenu();
  Replay(record.MoveCount);
  TakeModeAndLevel(record);
  RedoLimit = MoveCount;
}

}  // namespace

std::int32_t GameFileFormat(const std::string& name) {
  FileBytes file;
  ReadFileStart(name, file);
  return GameFileFormatOfLength(file.length);
}

bool ReadGameFile(const std::string& name, GameFileRecord& record) {
  FileBytes file;
  ReadFileStart(name, file);
  return DecodeGameFile(file.bytes.data(), file.length, record);
}

namespace {

// The commands' bodies, run inside the gate.
bool LoadBytes(const unsigned char* bytes, std::size_t length) {
  GameFileRecord record;
  if (!DecodeGameFile(bytes, length, record) || !IsSoundGameRecord(record)) {
    TellNotAGame();
    return false;
  }
  LoadSoundRecord(record);
  return true;
}

bool LoadFile(const std::string& name) {
  FileBytes file;
  std::string failure;
  {
    HourglassScope hourglass;
    try {
      ReadFileStart(name, file);
    } catch (const std::system_error& e) {
      failure = FileErrorText(e.code());
    }
  }
  if (!failure.empty()) {
    View().ShowErrorReport(failure);
    return false;
  }
  if (!LoadBytes(file.bytes.data(), file.length)) return false;
  SaveFileName = name;
  return true;
}

}  // namespace

bool LoadGameBytes(const unsigned char* bytes, std::size_t length) {
  bool loaded = false;
  RunCommand(Command::LoadGame, [&] { loaded = LoadBytes(bytes, length); });
  return loaded;
}

bool LoadGameFile(const std::string& name) {
  bool loaded = false;
  RunCommand(Command::LoadGame, [&] { loaded = LoadFile(name); });
  return loaded;
}

void LoadGame() {
  RunCommand(Command::LoadGame, [] {
    std::string name;
    if (View().ChooseFileToOpen(name)) LoadFile(name);
  });
}

}  // namespace virelle
