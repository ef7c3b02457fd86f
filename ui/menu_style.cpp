#include "ui/menu_style.h"

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

#include "ui/insert_key.h"

namespace virelle {

namespace {

// The application's style in every other respect: the menus look the same.
class MenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled && AssistiveTechnologyActive()) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void LetArrowsReachDisabledItems(QMenuBar* bar) {
  auto* style = new MenuStyle;
  style->setParent(bar);
  for (QMenu* menu : bar->findChildren<QMenu*>()) menu->setStyle(style);
}

}  // namespace virelle
