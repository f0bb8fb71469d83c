/*
 * Makes two passes over the Pelix enumerators, and every call goes through Checked. The adapter
 * pass counts wired adapters and stops the step when there are none. The interface pass then looks
 * only at wired interfaces that are operational and notes any with DHCP off.
 */
#include "Ordana/steps/adapters/TNEW_A_CHECK_ADAPTERS.h"

#include "Ordana/steps/adapters/PelixCalls.h"

using adapters::Checked;

StepResult TNEW_A_CHECK_ADAPTERS::Work() {
  int wiredAdapters = 0;
  {
    // The adapter object is released at the end of this block, before the interface object is
    // created.
    PelixAdap adap;
    adapters::RequireCreated(adap, "Pelix.Adap");
    for (Checked(adap.ADAP_First()); !Checked(adap.ADAP_EOF()); Checked(adap.ADAP_Next()))
      if (Checked(adap.ADAP_MediaSubType()) == adapters::kMediaWired) ++wiredAdapters;
  }
  if (wiredAdapters == 0) return StepResult::Outcome("NoAdapters");

  int activeWired = 0;
  bool fixedAddress = false;
  PelixIface iface;
  adapters::RequireCreated(iface, "Pelix.Iface");
  for (Checked(iface.IFACE_First()); !Checked(iface.IFACE_EOF()); Checked(iface.IFACE_Next())) {
    if (Checked(iface.IFACE_OperStatus()) != adapters::kOperational ||
        Checked(iface.IFACE_MediaSubType()) != adapters::kMediaWired)
      continue;
    ++activeWired;
    if (!Checked(iface.IFACE_DHCP_Enabled())) fixedAddress = true;
  }
  // Two active wired interfaces with DHCP off on only one of them still give ManyAdaptersStaticIP:
  // activeWired counts every active wired interface.
  if (fixedAddress && activeWired == 1) return StepResult::Outcome("OneAdapterStaticIP");
  if (fixedAddress && activeWired > 1) return StepResult::Outcome("ManyAdaptersStaticIP");
  return StepResult::Outcome("Next");
}
