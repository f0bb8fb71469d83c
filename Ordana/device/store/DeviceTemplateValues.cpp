#include "Ordana/device/store/DeviceTemplateValues.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/AdviceTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TXMLLang.h"

namespace {

// A value that is text (what the device answered, a name or version of the model database) as
// page markup: escaped, so a device's tags and links show as the characters it sent. The
// language texts are the scenario's markup and stay as they are.
QString Text(const std::string& text) { return HtmlEscape(QString::fromStdString(text)); }
QString LangText(const char* key) { return Lang ? Lang->GetText(key) : QString(); }
// The project's own words, by the same rule.
QString Words(const AddedText& text) { return HtmlEscape(ProjectText(text)); }

QString FullName(TDev& device, TXMLDevice& database) {
  const QString ip = "IP: " + Text(device.IP) + ", ";
  if (device.Status == 50) return ip + LangText("DEVICE_NOT_IDENTED");
  if (database.FindModel(device.Model)) return Text(device.Device.DEVICE_FULL_NAME);
  return ip + LangText("PASSWORD_ERROR") + ".";
}

// The SIP adapter's console password as its result page says it.
const AddedText kSipAdapterPasswordFactory{
    "SIP_ADAPTER_PASSWORD_FACTORY",
    "Пароль адаптера — заводской. Задайте свой в пункте «Пароль устройства» главного меню, чтобы "
    "никто в вашей сети не мог изменить настройки адаптера.",
    "The adapter's password is the factory one. Set your own with \"Device password\" in the main "
    "menu, so that nobody on your network can change the adapter's settings."};
const AddedText kSipAdapterPasswordOwn{"SIP_ADAPTER_PASSWORD_OWN",
                                       "Адаптер защищён вашим паролем, не заводским.",
                                       "The adapter is protected by your own password, not the "
                                       "factory one."};

QString FirmwareUpdate(TDev& device, TSetup& state, TXMLDevice& database) {
  QString value;
  if (device.CheckFirmware(state, database) == 2) value = LangText("FIRMWARE_UPDATE1");
  std::string newest;
  if (device.CheckFirmware(state, database) == 0)
    value = device.GetNewestFirmware(database, newest)
                ? LangText("FIRMWARE_UPDATE2") + "<br>" + Text(newest)
                : QString();
  return value;
}

}  // namespace

std::optional<QString> DeviceTemplateValue(TSetup& state, TXMLDevice& database,
                                           const QString& key) {
  TDev* device = state.CurrentDevice;
  if (!device) return std::nullopt;
  const TDevice& record = device->Device;
  if (key == "SETUP_WLAN")
    return record.NUM_WIFI > 0 ? std::optional<QString>(QString()) : std::nullopt;
  // What the Internet result page says the set-up left as it was and advises next: Wi-Fi only
  // for a model that has it.
  if (key == "MENU_ADVICE")
    return Words(record.NUM_WIFI > 0 ? addedtexts::kAdvicePasswordAndWifi
                                     : addedtexts::kAdvicePassword);
  if (key == "UNCHANGED_SETTINGS")
    return Words(record.NUM_WIFI > 0 ? addedtexts::kUnchangedPasswordAndWifi
                                     : addedtexts::kUnchangedPassword);
  // The SIP adapter's result page: whether its console still takes the factory password.
  if (key == "SIP_ADAPTER_PASSWORD")
    return Words(device->Password == state.FactoryPassword ? kSipAdapterPasswordFactory
                                                           : kSipAdapterPasswordOwn);
  if (key == "SETUP_HPAV")
    return record.NUM_PW > 0 ? std::optional(LangText("SETUP_HPAV")) : std::nullopt;
  if (key == "FIRMWARE_UPDATE1") return FirmwareUpdate(*device, state, database);
  // The update the Internet set-up made on its way, from the version before to the one now.
  if (key == "FIRMWARE_UPDATED") {
    if (state.FirmwareUpdatedFrom.empty() || state.FirmwareUpdatedFrom == device->Firmware)
      return QString();
    return "<p>" +
           HtmlEscape(ProjectText(addedtexts::kFirmwareUpdatedFromTo)
                          .arg(QString::fromStdString(state.FirmwareUpdatedFrom),
                               QString::fromStdString(device->Firmware))) +
           "</p>";
  }
  if (key == "PRODUCT_MODEL")
    return Text(record.OfficialName.empty() ? device->Model : record.OfficialName);
  if (key == "PRODUCT_MODEL_SECOND") return Text(record.OfficialName);
  if (key == "RAS_VERSION" || key == "RAS_VERSION_SECOND") {
    // After a transfer the device did not confirm, the version it runs is not known.
    if (!device->FirmwareUnconfirmed.empty())
      return HtmlEscape(ProjectText(addedtexts::kFirmwareUnconfirmed)
                            .arg(QString::fromStdString(device->FirmwareUnconfirmed)));
    return Text(device->Firmware);
  }
  // What the failed update did: an image that never went out, or files the device did not take.
  if (key == "FIRMWARE_FAILURE") {
    if (!device->FirmwareNotSent.empty())
      return Words(addedtexts::kFirmwareNotSent).arg(Text(device->FirmwareNotSent));
    return Words(addedtexts::kFirmwareFilesNotTaken)
        .arg(Text(record.OfficialName.empty() ? device->Model : record.OfficialName));
  }
  // Whether the web update reset the device to factory before its image.
  if (key == "FIRMWARE_RESET")
    return device->ResetForFirmware
               ? Words(addedtexts::kFirmwareResetForUpdate).arg(Text(device->IP))
               : Words(addedtexts::kFirmwareNotResetForUpdate);
  // The firmware the device ran before an update (the usage report's first firmware).
  if (key == "RAS_VERSION_OLD") return Text(device->SearchFirmware);
  if (key == "DEVICE_FULL_NAME" || key == "DEVICE_FULL_NAME_SECOND")
    return FullName(*device, database);
  if (key == "CURRENT_IP_ADDRESS" || key == "MODEM_IP" || key == "SIP_PHONE_IP")
    return Text(device->IP);
  if (key == "NOT_SUPPORTED_DEVICE_IP")
    return Text(device->IP.empty() ? state.UnsupportedDeviceIp : device->IP);
  if (key == "RAS_VERSION_NEW") {
    std::string newest;
    device->GetNewestFirmware(database, newest);
    return Text(newest);
  }
  return std::nullopt;
}
