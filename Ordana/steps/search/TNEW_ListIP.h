#pragma once
// The node grid page: the grid of the last search's nodes moves onto the page, hidden or shown
// as the search left it, above a note on how to connect to a model that carries IPTV over USB.
// The scenario's buttons lead on.

#include "Ordana/shell/TStepPage.h"

class TNEW_ListIP : public TStepPage {
 public:
  using TStepPage::TStepPage;

 protected:
  void Build(QWidget* inner) override;
};
