// Saving: the game goes into the file that the chosen name leads to, and
// only once the whole file is written, so a failed save never loses the game
// saved before (see StoreFile).
#include <string>
#include <system_error>

#include "game/commands.h"
#include "game/file_access.h"
#include "game/file_errors.h"
#include "game/guards.h"
#include "game/save_file.h"
#include "game/state.h"
#include "game/view.h"

namespace virelle {

std::string SaveFileName = "partie.vir";

void WriteGameFile(const std::string& name) {
  GameFileRecord record;
  FillGameRecord(record);
  std::array<unsigned char, GameFileSize> bytes{};
  EncodeGameFile(record, bytes);
  StoreFile(name, bytes.data(), bytes.size());
}

void SaveGame() {
  RunCommand(Command::SaveGame, [] {
    std::string name = SaveFileName;
    if (!View().ChooseFileToSave(name)) return;
    // The dialog proposes the name given last, whether or not the save succeeds.
    SaveFileName = name;
    std::string failure;
    {
      HourglassScope hourglass;
      try {
        WriteGameFile(name);
      } catch (const std::system_error& e) {
        failure = FileErrorText(e.code());
      }
    }
    if (!failure.empty()) View().ShowErrorReport(failure);
  });
}

}  // namespace virelle
