// The file dialogs' icons and kinds of file, told from the names alone.
#pragma once

#include <QFileIconProvider>

namespace virelle {

// A folder, a drive or a file, and a file's kind from its name's extension:
// nothing is ever read from a file to draw it. Guessing a kind from the
// bytes would open every file listed, and some never answer (/proc/kmsg
// blocks a reader until the kernel speaks) or do something when read.
class NameIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;
};

}  // namespace virelle
