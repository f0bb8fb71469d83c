/*
 * Maps a title placeholder key to its text by exact comparison, reading the setup's flags and, for
 * the network key, the registry; the first key that matches wins, and any other key gives an empty
 * text.
 */
#include "Ordana/engine/TitlePlaceholders.h"

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"

QString TitlePlaceholderValue(const TSetup& setup, const QString& key, bool subTitle,
                              platform::win::Registry& registry) {
  // DeviceName comes from the model database once the device layer is built in.
  if (subTitle) return QString();
  if (key == "ERR_WORD") return QStringLiteral("Сообщение") + QChar(0x00A0);
  if (key == "MES_OPEND_OPTIONS") {
    if (setup.WlanStatusOpen) return QStringLiteral("Необходимо настроить беспроводную сеть Wi-Fi");
    // Wi-Fi comes first; a HpavMode of 2 skips the HomePlug message, the same mode that
    // HPAV_STATUS reports as off.
    if (setup.HpavStatusOpen && setup.HpavMode != 2)
      return QStringLiteral("Необходимо настроить сеть HomePlug AV");
    return QStringLiteral("Добро пожаловать в Интернет!");
  }
  if (key == "NMK_KEY") {
    std::string nmk;
    RegReadPowerlineNmk(nmk, setup.DefaultNmk, registry);
    return QString::fromStdString(nmk);
  }
  if (key == "HPAV_STATUS")
    return setup.HpavMode == 2 ? QStringLiteral("Сеть HomePlug AV выключена")
                               : QStringLiteral("Сеть HomePlug AV включена");
  if (key == "DIAG_FILENAME") return QString::fromStdString(setup.DiagFileName);
  if (key == "IPTV_STATUS")
    return setup.IptvConnector != 0 ? QStringLiteral("Режим TVdock включен")
                                    : QStringLiteral("Режим TVdock выключен");
  return QString();
}
