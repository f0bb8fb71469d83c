/*
 * Loads the step's text file (its name may use backslashes) from the program folder as UTF-8 into
 * the host's read-only text view, then shows and raises the text panel and view. A host without a
 * text area is a logic error; an unreadable file throws a runtime error naming the path.
 */
#include "Ordana/shell/TStepText.h"

#include <QFile>
#include <QTextEdit>
#include <stdexcept>

void TStepText::Build(QWidget*) {
  IPageHost& host = Host();
  if (!host.TextView()) throw std::logic_error("text page without the main window's text area");
  const QString path = host.ProgramDir() + QString::fromStdString(FileName).replace('\\', '/');
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("Cannot open the text file " + path.toStdString());
  host.TextView()->setPlainText(QString::fromUtf8(file.readAll()));
  host.TextPanel()->show();
  host.TextPanel()->raise();
  host.TextView()->show();
  host.TextView()->raise();
}
