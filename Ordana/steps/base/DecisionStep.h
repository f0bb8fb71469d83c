#pragma once
// Base of a decision: an action whose whole work is one rule over the wizard state and the
// device layer's stores, naming the outcome at once. The action frame does the rest: the
// progress panel, the gauge (GaugeSeconds), the skip in service mode (RunsInServiceMode), and
// an error escaping Decide() turned into the failure outcome (FailureOutcome). A decision may
// record what it found in the state or a store; it never opens a console session, so it sees
// the stores alone.
//
//     class TSAManualIsNeedNAT : public DecisionStep {
//      public:
//       using DecisionStep::DecisionStep;
//
//      protected:
//       int GaugeSeconds() const override { return 15; }
//       std::string Decide(TSetup& state, const DecisionStores& stores) const override {
//         const TPVC c = manualchannel::CurrentOrEmpty(state, stores.Providers().ChannelList);
//         return manualchannel::IsRouting(c) ? "ManualNAT" : "AlgoritmIsNeedConnection";
//       }
//     };

#include <string>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/TStepAlgoritm.h"

class TSetup;

// The stores of the device context, without its sessions. A store that is not wired is an
// error naming it, raised where the decision asks for it.
class DecisionStores {
 public:
  explicit DecisionStores(const DeviceContext& devices) : devices_(devices) {}
  TXMLDevice& Models() const { return devices_.Models(); }
  TXMLProvider& Providers() const { return devices_.Providers(); }
  TXMLChannel& Channels() const { return devices_.Channels(); }
  TXMLProviderSIP& SipProviders() const { return devices_.SipProviders(); }
  TComList& Commands() const { return devices_.Commands(); }
  TXML_WLAN& Wlan() const { return devices_.Wlan(); }
  ReplyLabelTexts& ReplyLabels() const { return devices_.ReplyLabels(); }
  // The current model's command text (DeviceContext::ModelCommand).
  std::optional<std::string> ModelCommand(const std::string& section,
                                          const std::string& key) const {
    return devices_.ModelCommand(section, key);
  }

 private:
  const DeviceContext& devices_;
};

class DecisionStep : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  // The outcome the state leads to; empty names none, and the chain ends at the decision.
  virtual std::string Decide(TSetup& state, const DecisionStores& stores) const = 0;

 private:
  StepResult Work() final;
};
