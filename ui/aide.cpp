/*
 * Builds the help window once, in its constructor: a text browser filled with the HTML from
 * HelpText, in a layout that keeps it as large as the window.
 */
#include "ui/aide.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/help_text.h"

namespace virelle {

TAide::TAide(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Aide"));
  setWindowTitle(QStringLiteral("Aide de Virelle Windows"));
  setModal(false);
  Texte = new QTextBrowser(this);
  Texte->setObjectName(QStringLiteral("Texte"));
  Texte->setAccessibleName(QStringLiteral("Aide"));
  // A click on a link does not replace the help text.
  Texte->setOpenLinks(false);
  Texte->setHtml(QString::fromStdString(HelpText()));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Texte);
  resize(560, 520);
}

}  // namespace virelle
