// The reasons of failed file operations in French, whatever the system's
// language; a rare error keeps the system's own text.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/file_errors.h"
#include "game/save_file.h"

namespace virelle {
namespace {

TEST(FileErrors, TheCommonErrorsInFrench) {
  struct Case {
    int error;
    const char* text;
  } cases[] = {
      {ENOENT, "Aucun fichier ou dossier de ce nom"},
      {ENOTDIR, "Une partie du chemin n'est pas un dossier"},
      {EISDIR, "C'est un dossier"},
      {EACCES, "Permission refusée"},
      {EPERM, "Opération non permise"},
      {EROFS, "Système de fichiers en lecture seule"},
      {ENOSPC, "Plus de place sur le disque"},
      {EDQUOT, "Quota de disque dépassé"},
      {ENAMETOOLONG, "Nom de fichier trop long"},
      {ELOOP, "Trop de liens symboliques"},
      {EIO, "Erreur d'entrée-sortie"},
      {EOPNOTSUPP, "Opération non prise en charge"},  // a FIFO or a device where a game file goes
      {EMFILE, "Trop de fichiers ouverts"},
      {EFBIG, "Fichier trop grand"},
  };
  // The system's language is not French here: the texts are ours all the same.
  std::setlocale(LC_ALL, "C");
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorText(c.error), c.text) << std::strerror(c.error);
    EXPECT_EQ(FileErrorText(std::error_code(c.error, std::generic_category())), c.text);
  }
  // A rare one: the system's own text rather than nothing.
  EXPECT_EQ(FileErrorText(EBADMSG), std::strerror(EBADMSG));
}

TEST(FileErrors, AFailedReadOfTheSaveFileSaysItsReasonInFrench) {
  const std::string folder = testing::TempDir() + "file-errors-folder";
  std::filesystem::create_directories(folder);
  for (auto [name, text] : {std::pair{testing::TempDir() + "no-such-game.vir", "Aucun fichier ou dossier de ce nom"},
                            std::pair{folder, "C'est un dossier"}}) {
    GameFileRecord record;
    try {
      ReadGameFile(name, record);
      ADD_FAILURE() << name << " was read";
    } catch (const std::system_error& error) {
      EXPECT_EQ(FileErrorText(error.code()), text) << name;
    }
  }
}

}  // namespace
}  // namespace virelle
