#pragma once
// Base of the actions that work over the event-driven console session and finish in its
// handlers. Every request is bounded: a reply without any of the labels, a silent device, a
// refused login or a dropped connection end the step with "DeviceNotResponse" where the scenario
// has it, else with the step's own outcome for a device that gave no answer, instead of leaving
// the wizard on the progress panel. The step's events leave the session with its outcome, so an
// ended step hears nothing more.
//
//   StepResult Work() override {
//     if (!SendBatch(lines, [this] { End("Next"); })) return StepResult::Outcome("Next");
//     return StepResult::Later();
//   }

#include <functional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"

class TTelnet2;

class EventConsoleAction : public ConsoleStep {
 public:
  using ConsoleStep::ConsoleStep;

 protected:
  std::string FailureOutcome() const override;
  // The step's own outcome that leads on when the device gives no usable answer.
  virtual std::string NoAnswerOutcome() const = 0;

  // The program's event-driven session; throws when it is not set up.
  TTelnet2& Session() const;
  // Sends command with the label list; onValues runs when a reply carries a label, onFinish
  // (when given) when the command has been answered.
  void Request(const std::string& command, const std::vector<std::string>& labels,
               std::function<void(bool found)> onValues, std::function<void()> onFinish = {});
  // Sends the lines one prompt after another; onFinish once the device has answered the last.
  // False when the session would not take them.
  bool SendBatch(std::vector<std::string> lines, std::function<void()> onFinish);
  // Detaches the step from the session and names the outcome.
  void End(const std::string& outcome);
  // Runs work from the event loop after waiting milliseconds, so a next request never starts
  // inside the session's own event.
  void After(int milliseconds, std::function<void()> work);

 private:
  // A silent device, a refused login or a dropped connection end the step.
  void WatchFailures(TTelnet2& session);
  void Failed(const std::string& why);
  // The batch under way ended, whole or not, for the chain's record.
  void BatchEnds(bool whole);
  bool batchOut_ = false;
};
