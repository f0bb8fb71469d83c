#pragma once
// A step rig with the sample device and provider databases installed and an identified device
// of a sample model as the current device; language texts answer "<KEY>".

#include <QDir>
#include <QFile>
#include <memory>
#include <string>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/BuildPaths.h"

struct SampleStoresRig : StepRig {
  TDev device;
  std::unique_ptr<TXMLDevice> devices;
  std::unique_ptr<TXMLProvider> providers;

  explicit SampleStoresRig(const std::string& model) {
    for (const char* file : {"device.xml", "provider.xml"})
      QFile::copy(QString(build_paths::kProgramDir) + "/" + file, ProgramDir() + file);
    devices = std::make_unique<TXMLDevice>(Setup());
    providers = std::make_unique<TXMLProvider>(Setup(), *devices);
    Devices().models = devices.get();
    Devices().providers = providers.get();
    device.IP = "127.0.0.1";
    device.Model = model;
    device.Status = 0;
    devices->GetDevice(model, device.Device);
    Setup().CurrentDevice = &device;
    Services().languageText = [](const QString& key) { return "<" + key + ">"; };
  }
  // Appends a channel with the next ID to the provider database's channel list.
  TPVC& AddChannel(const std::string& mode, const std::string& encapsulation,
                   const std::string& vpi = "0", const std::string& vci = "33") {
    auto c = std::make_unique<TPVC>();
    c->ID = std::to_string(providers->ChannelList.size() + 1);
    c->MODE = mode;
    c->ENCAPSULATION = encapsulation;
    c->VPI = vpi;
    c->VCI = vci;
    providers->ChannelList.push_back(std::move(c));
    return *providers->ChannelList.back();
  }
  void ChooseTariff(const QString& tariff) {
    Setup().Country = "Россия";
    Setup().Town = "Москва";
    Setup().Provider = "Example ISP";
    Setup().Tariff = tariff;
  }
};
