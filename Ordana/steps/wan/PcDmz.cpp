#include "Ordana/steps/wan/PcDmz.h"

#include <utility>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/shared/WanText.h"

namespace pcdmz {

Choice Choose(bool asked, bool modelHasCommand, const std::function<std::string()>& pcAddress) {
  if (!asked) return {};
  if (!modelHasCommand) return {Choice::Page::NotWritten, "", "The model has no command DMZ/ON"};
  std::string host = pcAddress();
  if (!wan::IsGatewayAddress(host))
    return {Choice::Page::NotWritten, "", "The PC has no address toward the router"};
  return {Choice::Page::On, std::move(host), ""};
}

const AddedText& Choice::Text() const {
  switch (page) {
    case Page::On:
      return addedtexts::kWanDmzOn;
    case Page::NotWritten:
      return addedtexts::kWanDmzNotWritten;
    case Page::Left:
      break;
  }
  return addedtexts::kWanDmzLeft;
}

std::string Choice::PageText(const QString& word) const {
  if (page != Page::On) return word.toStdString();
  return word.arg(QString::fromStdString(host)).toStdString();
}

}  // namespace pcdmz
