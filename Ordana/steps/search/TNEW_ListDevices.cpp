#include "Ordana/steps/search/TNEW_ListDevices.h"

#include <QLabel>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/WizardLook.h"

namespace {

// "<class> <model> (<address>)", the parts the record lacks left out.
QString KnownDeviceCaption(const std::string& deviceClass, const std::string& model,
                           const QString& ip) {
  QString caption = QString::fromStdString(deviceClass).trimmed();
  const QString name = QString::fromStdString(model).trimmed();
  if (!name.isEmpty()) caption += (caption.isEmpty() ? "" : " ") + name;
  return caption + (caption.isEmpty() ? "" : " ") + "(" + ip + ")";
}

}  // namespace

QString TNEW_ListDevices::RowCaption(const TDev& device, TXMLDevice& database) {
  const QString ip = QString::fromStdString(device.IP);
  switch (device.Status) {
    case 0:
      return KnownDeviceCaption(device.Device.DEVICE_CLASS, device.Model, ip);
    case 8: {
      if (device.Model.empty()) return ip + QStringLiteral(" - неизвестный пароль");
      TDevice record;
      database.GetDevice(device.Model, record);
      return KnownDeviceCaption(record.DEVICE_CLASS, device.Model, ip);
    }
    case 50:
      return (device.Model.empty() ? ip : QString::fromStdString(device.Model)) +
             QStringLiteral(" - неизвестное устройство");
    default:
      return ip;
  }
}

void TNEW_ListDevices::Build(QWidget* inner) {
  chosen_ = false;
  items_.clear();
  IPageHost& host = Host();
  if (FindProviderPresetFile(host.ProgramDir()).isEmpty())
    if (QLabel* logo = host.ProviderLogo()) logo->hide();
  CreateNotePanel(inner, 10, inner->height() - 100, 453, 90, kTextColour);
  TDevList& devices = Devices().Search().Devices();
  devices.SortByAddress();
  for (int i = 0; i < devices.Count(); ++i) AddDeviceItem(inner, i, *devices.GetDevice(i));
}

void TNEW_ListDevices::AddDeviceItem(QWidget* inner, int index, const TDev& device) {
  items_.emplace_back(new TDevMenuItem(*this, inner, index, RowCaption(device, Devices().Models()),
                                       QString::fromStdString(device.Device.DEVICE_FULL_NAME)));
}

void TNEW_ListDevices::ItemClick(int index) {
  if (chosen_) return;
  TDevList& devices = Devices().Search().Devices();
  if (index < 0 || index >= devices.Count()) return;
  TDev& device = *devices.GetDevice(index);
  TSetup& state = *Services().setup;
  state.CurrentDevice = &device;
  state.CurrentDeviceIndex = index;
  state.Model = device.Model;
  // A device neither identified nor refusing the login leads nowhere.
  if (device.Status != 0 && device.Status != 8) return;
  chosen_ = true;
  if (device.Status == 8) {
    state.TargetFirmware.clear();
    RunTransitionLater("GetPassword");
    return;
  }
  TXMLDevice& database = Devices().Models();
  database.FindModel(device.Model, state.ModelNode);
  database.NewestFirmware(state.ModelNode, state.TargetFirmware);
  // The version an update installs; the firmware steps read it under both names.
  database.PreviousFirmware(state.ModelNode, state.UpdateFirmware);
  // The rows go with the page once the next step builds its own; the click that chose one is
  // still being handled, so the transition runs after it.
  RunTransitionLater("MenuItemClick");
}
