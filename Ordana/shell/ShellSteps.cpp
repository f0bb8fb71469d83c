/*
 * Registers the shell's step classes with the step factory by kind number. It also points the step
 * services' callbacks at the log, at a blocking sleep and at the global Setup.
 */
#include "ShellSteps.h"

#include <QThread>
#include <memory>

#include "StepFactory.h"
#include "TStepAlgoritmExit.h"
#include "TStepText.h"
#include "TStepWeb.h"
#include "TSetup.h"
#include "TitlePlaceholders.h"
#include "WriteLog.h"

namespace {

template <class T>
StepCreator Creator() {
  // Each call builds a new step of type T from the services and the step id.
  return [](StepServices& s, int32_t id) { return std::make_unique<T>(s, id); };
}

}  // namespace

void RegisterShellSteps(StepFactory& factory) {
  factory.Register(0, Creator<TStepWeb>());
  factory.Register(1, Creator<TStepText>());
  factory.Register(3, Creator<TStepAlgoritmExit>());
}

void ConnectStepServices(StepServices& services) {
  services.writeLog = [](const std::string& text) { WriteLog(QString::fromStdString(text)); };
  // Blocks the calling thread without processing events.
  services.sleepNoPump = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
  services.titleValue = [](const QString& key, bool subTitle) {
    // Every Setup callback checks for null, so the services can be used before Setup exists;
    // titles are then empty.
    return Setup ? TitlePlaceholderValue(*Setup, key, subTitle) : QString();
  };
  services.actionStarting = [] {
    if (Setup) Setup->CancelRequested = false;
  };
  services.requestEnd = [] {
    if (Setup) Setup->EndRequested = true;
  };
}
