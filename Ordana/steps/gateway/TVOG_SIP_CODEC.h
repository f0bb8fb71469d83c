#pragma once
// Which codec the gateway puts first, G.729 or G.711, each with a note on what it means. Coming
// from a final menu the page shows the gateway's current order; a set-up always starts on G.729.
// A click takes effect at once.

#include "Ordana/shell/TStepPage.h"

class QRadioButton;

class TVOG_SIP_CODEC : public TStepPage {
 public:
  using TStepPage::TStepPage;

  QRadioButton* rbG729 = nullptr;
  QRadioButton* rbG711 = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
