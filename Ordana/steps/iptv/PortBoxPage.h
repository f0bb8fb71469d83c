#pragma once
// What the two IPTV port pages share: their check boxes, ticked from the stored choice and kept
// to the port rule (iptv::PortBoxes) on every click and key press.

#include <QString>
#include <vector>

#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/iptv/IptvPorts.h"

class QCheckBox;

class PortBoxPage : public TStepPage {
 public:
  using TStepPage::TStepPage;

  // The boxes in their order; empty before the page is built.
  const std::vector<QCheckBox*>& Boxes() const { return boxes_; }

 protected:
  // Places the boxes named by names, top to bottom, and ticks them from the choice.
  void PlaceBoxes(QWidget* inner, const std::vector<QString>& names, int left, int top, int step,
                  int width, uint8_t port, bool fifthOnFourth);
  // The choice the ticks make.
  uint8_t Choice(bool fourthIsFifth) const;

 private:
  std::vector<QCheckBox*> boxes_;
  iptv::PortBoxes rule_{4};
};
