#pragma once
// The HTML page: the step's page file, filled with what the wizard knows, shown in
// the main window's browser area. Steps 401 and 347 are shown as they are.

#include <functional>

#include "Ordana/shell/TStepPage.h"

class TStepWeb : public TStepPage {
 public:
  // The value of one placeholder of a page; "-" when the key is unknown.
  using TemplateFill = std::function<QString(const QString& key)>;
  static void SetTemplateFill(TemplateFill fill);

  using TStepPage::TStepPage;
  void ShowPage(const QString& path);

  // The object name of a panel a page puts on the web panel for controls of its own under the
  // HTML; the next HTML page removes it.
  static constexpr const char* kPageControls = "webPageControls";

 protected:
  // Shown in the host's browser area, not on page panels.
  bool UsesPagePanels() const override { return false; }
  void Build(QWidget* inner) override;

 private:
  // The host, with its browser.
  IPageHost& BrowserHost() const;
};
