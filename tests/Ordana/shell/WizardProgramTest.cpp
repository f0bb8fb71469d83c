// The whole wizard built in-process on a copy of the sample program folder: the device layer and
// every family's own stores wired into the step context in one place, and let go in one place.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/shell/WizardProgram.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

// A step of some family; what it reaches is all through the context it was made with.
class ContextStep : public TStep {
 public:
  using TStep::TStep;
};

struct BuiltWizard {
  QTemporaryDir dir;
  QString programDir = dir.path() + "/program/";
  std::vector<QString> messages;
  std::unique_ptr<WizardProgram> program = std::make_unique<WizardProgram>();

  QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");

  BuiltWizard() {
    App();
    qputenv("ROUTELYNX_REGISTRY", (dir.path() + "/registry").toUtf8());
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8());  // its own single-instance lock
    MakeProgramFolder(programDir);
  }
  ~BuiltWizard() {
    program.reset();
    qunsetenv("ROUTELYNX_REGISTRY");
    if (runtimeDir.isNull())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", runtimeDir);
  }
  bool Build() {
    WizardProgram::Options options;
    options.message = [this](const QString&, const QString& text) { messages.push_back(text); };
    options.ask = [](const QString&, const QString&, const QString&, const QString&, int, int) {
      return false;
    };
    QString reason;
    const bool built = program->Build(programDir, {"Ordana"}, options, reason);
    EXPECT_TRUE(built) << reason.toStdString();
    return built;
  }
};

TEST(WizardProgram, FamilyStoresAreMadeAtBuildAndReachAStepThroughTheContext) {
  BuiltWizard w;
  ASSERT_TRUE(w.Build());
  StepServices& services = w.program->Services();
  ContextStep step(services, 1);

  PowerlineStores& powerline = step.FamilyStoresOf<PowerlineStores>();
  EXPECT_EQ(&powerline, &services.familyStores.Of<PowerlineStores>());
  EXPECT_EQ(powerline.XmlPw.FileName(), ::Setup->ProgramFile("PW.xml"));

  PortForwardingStores& portForwarding = step.FamilyStoresOf<PortForwardingStores>();
  EXPECT_EQ(portForwarding.ServicesList.GetCount(), TServicesList().GetCount())
      << "the built-in services";

  SipAdapterStores& voip = step.FamilyStoresOf<SipAdapterStores>();
  EXPECT_TRUE(voip.XmlSip.NotYetRead) << "the provider page reads SIP.xml once per run";
  EXPECT_EQ(::Setup->SipProviderIndex, -1) << "no SIP provider chosen yet";

  // The account file names its provider from the device layer's SIP provider list, which the
  // store reaches through the context: saved and read back, the choice comes back.
  TXMLProviderSIP& sipProviders = step.Devices().SipProviders();
  sipProviders.Load();  // as the SIP provider page does
  ASSERT_FALSE(sipProviders.Providers.empty());
  const int32_t chosen = sipProviders.Providers.back()->NUM_PP;
  ::Setup->SipProviderIndex = chosen;
  ::Setup->SipPhone = "+7 495 000-00-00";
  voip.XmlSip.Save(false);
  ::Setup->SipProviderIndex = -1;
  EXPECT_TRUE(voip.XmlSip.LoadOncePerRun());
  EXPECT_EQ(::Setup->SipProviderIndex, chosen);
  EXPECT_FALSE(voip.XmlSip.LoadOncePerRun()) << "once per run";
}

// The context and the program's globals point at the same objects while the wizard runs; when
// it ends none of them is left pointing at an object that is gone.
TEST(WizardProgram, DeviceContextAndGlobalsAreWiredAndClearedInOnePlace) {
  BuiltWizard w;
  ASSERT_TRUE(w.Build());
  ASSERT_NE(w.program->Services().device, nullptr);
  const DeviceContext& context = *w.program->Services().device;
  EXPECT_EQ(&context.Models(), XMLDevice);
  EXPECT_EQ(&context.Providers(), XMLProvider);
  EXPECT_EQ(&context.Channels(), XMLChannel);
  EXPECT_EQ(&context.SipProviders(), XMLProviderSIP);
  EXPECT_EQ(&context.Commands(), ComList);
  EXPECT_EQ(&context.Wlan(), XmlWlan);
  // The sessions go out through the console scope only: the wiring itself is checked.
  ASSERT_NE(context.blocking, nullptr);
  ASSERT_NE(context.events, nullptr);
  EXPECT_EQ(context.blocking, Telnet3R);
  EXPECT_EQ(context.events, Telnet2);

  w.program.reset();
  const void* left[] = {XMLDevice, XMLProvider, XMLChannel, XMLProviderSIP, ComList, XmlWlan,
                        ADS4,      FTP,         OvTel,      Telnet3R,       Telnet2, ::Setup};
  for (const void* global : left) EXPECT_EQ(global, nullptr);
}

}  // namespace
