#include "TfmWEB.h"

#include <QTextBrowser>
#include <QUrl>

#include "WizardLook.h"

TfmWEB& TfmWEB::Instance() {
  static TfmWEB* form = new TfmWEB();  // lives until the program ends
  return *form;
}

TfmWEB::TfmWEB() {
  setObjectName("fmWEB");
  setWindowTitle("Orvek Routelynx");
  resize(585, 357);
  WebBrowser_ = new QTextBrowser(this);
  WebBrowser_->setGeometry(rect());
  WebBrowser_->setOpenLinks(false);
  WebBrowser_->setFrameShape(QFrame::NoFrame);
  SetBackground(WebBrowser_, kPageColour);
}

void TfmWEB::ShowFile(const QString& path) {
  WebBrowser_->setGeometry(rect());
  WebBrowser_->setSource(QUrl::fromLocalFile(path));
  exec();
}
