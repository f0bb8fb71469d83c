#pragma once
// The modal window in which the wizard opens the local files that its HTML pages link to.

#include <QDialog>

#include <functional>

class QTextBrowser;

class TfmWEB : public QDialog {
  Q_OBJECT
 public:
  static TfmWEB& Instance();
  // Modal. Links to further local files open in the window itself; web addresses go to openUrl.
  void ShowFile(const QString& path, std::function<void(const QString&)> openUrl = {});
  // Null until the window first opens a file.
  QTextBrowser* WebBrowser() const { return WebBrowser_; }

 private:
  TfmWEB();
  QTextBrowser& Browser();
  QTextBrowser* WebBrowser_ = nullptr;
  std::function<void(const QString&)> openUrl_;
};
