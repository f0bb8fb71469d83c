/*
 * Answers "Yes" only when the current channel's GET_VPI_VCI field, trimmed, parses as true. A
 * missing channel, a blank field or a parse that throws all give "No".
 */
#include "Ordana/steps/adsl/TSA_IS_NEED_GET_VPI_VCI.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/ManualChannels.h"

std::string TSA_IS_NEED_GET_VPI_VCI::Decide(TSetup& state, const DecisionStores& stores) const {
  const TPVC* channel = manualchannel::Current(state, stores.Providers().ChannelList);
  // Blank is tested first, so ParseBool never sees an empty value.
  if (!channel || devicetext::Trim(channel->GET_VPI_VCI).empty()) return "No";
  try {
    return devicetext::ParseBool(devicetext::Trim(channel->GET_VPI_VCI), "GET_VPI_VCI") ? "Yes"
                                                                                        : "No";
  } catch (const std::exception&) {
    // A hand-edited provider file: anything but a clear yes keeps the provider's address.
    return "No";
  }
}
