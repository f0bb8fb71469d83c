#pragma once
// The manual editor's channel list. Its own Add, Edit and Delete buttons run the scenario's
// hidden transitions "_Add", "_Edit" and "_Del" with the chosen row as the current channel.

#include <array>

#include "Ordana/shell/TStepPage.h"

class QPushButton;
class QTableWidget;

class TStepMChannelList : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QTableWidget* sgCHANNEL_LIST = nullptr;
  std::array<QPushButton*, 3> Buttons{};

 private:
  void ButtonClick(int position);
  // The channel of the selected row; 0 when none is selected.
  int SelectedChannel() const;

 protected:
  void Build(QWidget* inner) override;
};
