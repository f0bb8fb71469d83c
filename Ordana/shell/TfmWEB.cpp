/*
 * One modal dialog, made on first request and kept until the program ends, shows local HTML files:
 * ShowFile stores the web-link callback, fits the browser to the dialog and blocks in exec until
 * the dialog is closed.
 */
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
}

// The browser is made when the window first opens a file: pages hide the window on every run.
QTextBrowser& TfmWEB::Browser() {
  if (WebBrowser_) return *WebBrowser_;
  WebBrowser_ = new QTextBrowser(this);
  // The browser follows no link itself; the handler below decides each one.
  WebBrowser_->setOpenLinks(false);
  WebBrowser_->setFrameShape(QFrame::NoFrame);
  SetBackground(WebBrowser_, kPageColour);
  connect(WebBrowser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // Relative links resolve against the page shown; a missing local file or any other scheme does
    // nothing.
    const QUrl target = WebBrowser_->source().resolved(url);
    if (target.isLocalFile() && QFileInfo::exists(target.toLocalFile()))
      WebBrowser_->setSource(target);
    else if ((target.scheme() == "http" || target.scheme() == "https") && openUrl_)
      openUrl_(target.toString());
  });
  return *WebBrowser_;
}

void TfmWEB::ShowFile(const QString& path, std::function<void(const QString&)> openUrl) {
  // Replaced on every call, so an empty callback leaves web links inert.
  openUrl_ = std::move(openUrl);
  QTextBrowser& browser = Browser();
  browser.setGeometry(rect());
  browser.setSource(QUrl::fromLocalFile(path));
  exec();
}
