#include "Ordana/shell/TfmWEB.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "Ordana/shell/WizardLook.h"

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
  connect(WebBrowser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const QUrl target = WebBrowser_->source().resolved(url);
    if (target.isLocalFile() && QFileInfo::exists(target.toLocalFile()))
      WebBrowser_->setSource(target);
    else if ((target.scheme() == "http" || target.scheme() == "https") && openUrl_)
      openUrl_(target.toString());
  });
}

void TfmWEB::ShowFile(const QString& path, std::function<void(const QString&)> openUrl) {
  openUrl_ = std::move(openUrl);
  WebBrowser_->setGeometry(rect());
  WebBrowser_->setSource(QUrl::fromLocalFile(path));
  exec();
}
