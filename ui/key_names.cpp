/*
 * Adds a translator that answers for two shortcut key names and leaves every other text to the
 * translators installed before it.
 */
#include "ui/key_names.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cstring>

namespace virelle {

namespace {

// Qt names a shortcut's keys through its texts of the "QShortcut" context.
class KeyNames : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No translation file is loaded, so the base class would report itself empty and Qt would not
  // announce the language change.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (context == nullptr || source == nullptr || std::strcmp(context, "QShortcut") != 0) return {};
    if (std::strcmp(source, "Ins") == 0) return QStringLiteral("Ins");
    if (std::strcmp(source, "Del") == 0) return QStringLiteral("Suppr");
    // A null string makes Qt ask the next translator.
    return {};
  }
};

}  // namespace

void InstallKeyNames() {
  static KeyNames* names = nullptr;
  if (names != nullptr || QCoreApplication::instance() == nullptr) return;
  names = new KeyNames(QCoreApplication::instance());
  QCoreApplication::installTranslator(names);
}

}  // namespace virelle
