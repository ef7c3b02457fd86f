/*
 * Turns a system error number into the words shown to the user. FileErrorText looks the number up
 * in a constant table of number and text pairs and returns a copy of the matching text; a number
 * with no entry falls back to strerror. Nothing is changed between calls, so a new error needs
 * only a new row.
 */
#include "game/file_errors.h"

#include <cerrno>
#include <cstring>

namespace virelle {

namespace {

struct ErrorText {
  int error;
  const char* text;
};

// The errors a save or a load meets in practice: a name, a folder, rights,
// room, the disk itself, the system's limits.
constexpr ErrorText FileErrors[] = {
    {ENOENT, "Aucun fichier ou dossier de ce nom"},
    {ENOTDIR, "Une partie du chemin n'est pas un dossier"},
    {EISDIR, "C'est un dossier"},
    {EEXIST, "Le fichier existe déjà"},
    {ENAMETOOLONG, "Nom de fichier trop long"},
    {ELOOP, "Trop de liens symboliques"},
    {EACCES, "Permission refusée"},
    {EPERM, "Opération non permise"},
    {EROFS, "Système de fichiers en lecture seule"},
    {ETXTBSY, "Fichier occupé"},
    {EBUSY, "Périphérique occupé"},
    {ENOSPC, "Plus de place sur le disque"},
    {EDQUOT, "Quota de disque dépassé"},
    {EFBIG, "Fichier trop grand"},
    {EIO, "Erreur d'entrée-sortie"},
    {ENXIO, "Périphérique ou adresse inexistant"},
    {ENODEV, "Périphérique inexistant"},
    {EOPNOTSUPP, "Opération non prise en charge"},
    {EINVAL, "Argument non valable"},
    {EMFILE, "Trop de fichiers ouverts"},
    {ENFILE, "Trop de fichiers ouverts dans le système"},
    {ENOMEM, "Mémoire insuffisante"},
    {EAGAIN, "Indisponible pour l'instant"},
    {EINTR, "Appel interrompu"},
    {ESTALE, "Fichier NFS périmé"},
    {EXDEV, "Lien entre systèmes de fichiers différents"},
};

}  // namespace

std::string FileErrorText(int error) {
  // Scanned in table order, so if a number were listed twice, its first row would win.
  for (const ErrorText& known : FileErrors) {
    if (known.error == error) return known.text;
  }
  // The returned string is a copy, because a later strerror call may overwrite the text it points
  // to.
  return std::strerror(error);
}

}  // namespace virelle
