#include "Ordana/steps/gateway/TSA_SIP_RUN_WEB.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/net/Ipv4Address.h"

StepResult TSA_SIP_RUN_WEB::Work() {
  const TDev* device = Services().setup->CurrentDevice;
  if (!device) {
    Services().writeLog("No device is chosen: its web interface is not opened");
    return StepResult::Outcome("Next");
  }
  if (!platform::net::Ipv4Address::Parse(device->IP)) {
    Services().writeLog("The device's address is no IPv4 address: its web interface is not opened");
    return StepResult::Outcome("Next");
  }
  // The address is only checked by Parse; the URL uses the record's text as it stands.
  const QString url = QString::fromStdString("http://" + device->IP);
  if (!Services().openUrl(url)) {
    Services().writeLog("The browser did not open " + url.toStdString());
    // The user is told the address to open by hand: otherwise nothing at all would happen.
    if (Services().messages)
      Services().messages->Show(QString(),
                                Services().addedText(addedtexts::kWebNotOpened).arg(url));
  }
  return StepResult::Outcome("Next");
}
