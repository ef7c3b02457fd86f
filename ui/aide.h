// The help window: the rules, the pointer and the keys, the levels, the
// advanced options and the aids, in French. Not modal.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace virelle {

class TAide : public QDialog {
 public:
  explicit TAide(QWidget* parent);

  QTextBrowser* Texte;
};

}  // namespace virelle
