/*
 * Creates menu bar pieces that their Qt parent owns; captions are read as UTF-8, so accents
 * survive, and object names as Latin-1.
 */
#include "ui/menu_items.h"

#include <QMenu>
#include <QMenuBar>

namespace virelle {

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

void SetMark(QAction* item, bool on) {
  // Checkable comes first, since a check only shows on a checkable item.
  item->setCheckable(on);
  item->setChecked(on);
}

}  // namespace virelle
