#include "TStepText.h"

#include <QFile>
#include <QTextEdit>
#include <stdexcept>

#include "TfmMAIN.h"

void TStepText::Execute() {
  TStep::Execute();
  auto* main = dynamic_cast<TfmMAIN*>(Services().view);
  if (!main || !main->TextView()) throw std::logic_error("text page without the main window's text area");
  const QString path = main->ProgramDir() + QString::fromStdString(FileName).replace('\\', '/');
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot open the text file " + path.toStdString());
  main->TextView()->setPlainText(QString::fromUtf8(file.readAll()));
  main->TextPanel()->show();
  main->TextPanel()->raise();
  main->TextView()->show();
  main->TextView()->raise();
}
