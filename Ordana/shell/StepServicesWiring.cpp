#include "StepServicesWiring.h"

#include <QThread>

#include "StepServices.h"
#include "TSetup.h"
#include "TitlePlaceholders.h"
#include "WriteLog.h"

void ConnectStepServices(StepServices& services) {
  services.writeLog = [](const std::string& text) { WriteLog(QString::fromStdString(text)); };
  services.sleepNoPump = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
  services.titleValue = [](const QString& key, bool subTitle) {
    return Setup ? TitlePlaceholderValue(*Setup, key, subTitle) : QString();
  };
  services.actionStarting = [] {
    if (Setup) Setup->CancelRequested = false;
  };
  services.requestEnd = [] {
    if (Setup) Setup->EndRequested = true;
  };
}
