/*
 * Walks the PC's interfaces and logs each one's description, name, every address with its mask,
 * MAC, PnP id and gateway. It stops at the first wireless, operational interface whose last listed
 * address is set.
 */
#include "Ordana/steps/adapters/TNEW_A_CHECK_WIFI_ADAPTERS.h"

#include "Ordana/steps/adapters/PelixCalls.h"

using adapters::Checked;

StepResult TNEW_A_CHECK_WIFI_ADAPTERS::Work() {
  auto log = [this](const std::string& text) { Services().writeLog(text); };
  PelixIface iface;
  adapters::RequireCreated(iface, "Pelix.Iface");
  for (Checked(iface.IFACE_First()); !Checked(iface.IFACE_EOF()); Checked(iface.IFACE_Next())) {
    log(Checked(iface.IFACE_Description()));
    log(Checked(iface.IFACE_Name()));
    std::string lastAddress;
    for (Checked(iface.ADDRESS_First()); !Checked(iface.ADDRESS_EOF());
         Checked(iface.ADDRESS_Next())) {
      lastAddress = Checked(iface.ADDRESS_IP());
      log(lastAddress + " - " + Checked(iface.ADDRESS_Mask()));
    }
    log(Checked(iface.IFACE_MAC()));
    log(Checked(iface.IFACE_PnPDeviceID()));
    log(Checked(iface.IFACE_GATE()));
    // An interface without any address is not connected.
    if (Checked(iface.IFACE_MediaSubType()) == adapters::kMediaWireless &&
        Checked(iface.IFACE_OperStatus()) == adapters::kOperational && !lastAddress.empty() &&
        lastAddress != "0.0.0.0")
      return StepResult::Outcome("WIFIAdapterOn");
  }
  // Reached only when nothing matched; a match returns at once, so the interfaces after it are not
  // logged.
  return StepResult::Outcome("Next");
}
