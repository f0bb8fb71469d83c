#pragma once
// The device list page: one row per device the search found, ordered by the last number of the
// address. A click on an identified device makes it the current device with its model's
// firmware and runs "MenuItemClick"; a click on a device that refused the login runs
// "GetPassword". The page's buttons are the scenario's.

#include <QPointer>
#include <QString>
#include <vector>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/search/TDevMenuItem.h"

class TDev;
class TXMLDevice;

class TNEW_ListDevices : public TStepPage {
 public:
  using TStepPage::TStepPage;

  // The caption of a device's row by its status: for a known model its device class, the model and
  // the address ("ADSL-маршрутизатор R-5300 (192.168.1.1)"), so that two devices of one class
  // are told apart; else the address (or model) with a note that the password or the device is
  // unknown.
  static QString RowCaption(const TDev& device, TXMLDevice& database);

  // The rows of the page on the screen, in list order.
  const std::vector<QPointer<TDevMenuItem>>& Items() const { return items_; }
  // The user chose the device of row `index`.
  void ItemClick(int index);

 protected:
  void Build(QWidget* inner) override;

 private:
  void AddDeviceItem(QWidget* inner, int index, const TDev& device);

  std::vector<QPointer<TDevMenuItem>> items_;
  // Set by the click that runs a transition: a second click before it ran is ignored.
  bool chosen_ = false;
};
