#pragma once
// Logs in to the device and reads its identification lines (firmware, bootbase, ROM file and
// checksums). Over the blocking console session the session stays open for the device set-up
// that follows; the SALVANTO family is read over the Kestrum session, which is closed again.

#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/device/search/TDev.h"

#include <string>

class TSetup;

struct ReplyLabelTexts;

class TSAGetParams : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // The text after the label up to the end of its line, blanks trimmed; empty when no CR LF
  // follows the label. False, with value untouched, when the reply lacks the label.
  static bool ExtractLabelValue(const std::string& reply, const std::string& label,
                                std::string& value);
  // Stores the labelled values of a "sys atsh" reply in the device and the state; a value that
  // is missing or empty leaves the field as it was.
  static void ReadIdentification(const std::string& reply, const ReplyLabelTexts& labels,
                                 TDev& device, TSetup& state);

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "GetParamsError"; }

 private:
  std::string ReadByTelnet3();
  std::string ReadByOvTel();

  std::string exitCommand_;
};
