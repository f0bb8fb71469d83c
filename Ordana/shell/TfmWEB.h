#pragma once
// The modal window in which the wizard opens the local files that its HTML pages link to.

#include <QDialog>

class QTextBrowser;

class TfmWEB : public QDialog {
  Q_OBJECT
 public:
  static TfmWEB& Instance();
  void ShowFile(const QString& path);  // modal
  QTextBrowser* WebBrowser() const { return WebBrowser_; }

 private:
  TfmWEB();
  QTextBrowser* WebBrowser_;
};
