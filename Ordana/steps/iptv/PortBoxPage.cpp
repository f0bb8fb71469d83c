/*
 * PlaceBoxes rebuilds the rule for as many boxes as there are names and ticks them from the stored
 * port. It routes each click through the rule and back to every box. Choice reads the boxes' own
 * states into a fresh PortBoxes, not the rule's.
 */
#include "Ordana/steps/iptv/PortBoxPage.h"

#include <QCheckBox>

void PortBoxPage::PlaceBoxes(QWidget* inner, const std::vector<QString>& names, int left, int top,
                             int step, int width, uint8_t port, bool fifthOnFourth) {
  boxes_.clear();
  // The count of names sets the rule: only four boxes let the third and fourth go together.
  rule_ = iptv::PortBoxes(static_cast<int>(names.size()));
  rule_.Show(port, fifthOnFourth);
  for (std::size_t i = 0; i < names.size(); ++i) {
    QCheckBox* box = AddCheckBox(inner, names[i], top + static_cast<int>(i) * step, left);
    box->resize(width, box->height());
    box->setChecked(rule_.Ticked(static_cast<int>(i)));
    // clicked comes from the mouse and the space key alike, never from setChecked.
    QObject::connect(box, &QCheckBox::clicked, box, [this, i](bool ticked) {
      rule_.Clicked(static_cast<int>(i), ticked);
      // Every box is re-set because the rule may clear others; setChecked emits no clicked, so
      // this cannot loop.
      for (std::size_t other = 0; other < boxes_.size(); ++other)
        boxes_[other]->setChecked(rule_.Ticked(static_cast<int>(other)));
    });
    boxes_.push_back(box);
  }
}

uint8_t PortBoxPage::Choice(bool fourthIsFifth) const {
  iptv::PortBoxes ticks(static_cast<int>(boxes_.size()));
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    ticks.Set(static_cast<int>(i), boxes_[i]->isChecked());
  return ticks.Choice(fourthIsFifth);
}
