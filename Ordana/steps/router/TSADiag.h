#pragma once
// The diagnostic archive: reports about the PC's network, the device's files and console
// reports, and the program's logs, gathered in a private folder of this run and packed into
// "LX<yyMMddhhmmss>.ZIP" in the folder the user chose. Every part that fails is logged and left
// out; the archive is still made. The device password never enters the archive, and the logs are
// cut of every secret the wizard knows once more as they are packed.

#include <string>
#include <vector>

#include "Ordana/engine/TStepAlgoritm.h"

class QDateTime;
class TDev;

class TSADiag : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

  static std::string ArchiveName(const QDateTime& now);
  // The powerline adapters' addresses in the reply to the device's list command.
  static std::vector<std::string> ParsePowerlineList(const std::string& reply);

  // This run's private folder (removed once the archive is written).
  std::string WorkFolder;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 100; }

 private:
  void FetchDeviceFiles(const TDev& device);
  void WriteArchive();
  void ReportFailure(const std::string& reason);
  std::string WorkFile(const std::string& name) const;
  void Log(const std::string& text);
};
