#include "ui/file_icons.h"

#include <QMimeDatabase>

namespace virelle {

QIcon NameIconProvider::icon(const QFileInfo& info) const {
  if (info.isRoot()) return icon(Drive);
  if (info.isDir()) return icon(Folder);
  return icon(File);
}

QString NameIconProvider::type(const QFileInfo& info) const {
  // A folder's kind is told from what the system says of it.
  if (info.isDir()) return QFileIconProvider::type(info);
  const QMimeType kind = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

}  // namespace virelle
