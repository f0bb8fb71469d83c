/*
 * Builds the list of unconfigured items shown by a final menu's EXIT button, and recognises those
 * menus by step name.
 */
#include "Ordana/engine/ExitSummary.h"

#include <array>
#include <string>

QString BuildExitSummary(const ExitSummaryInput& in) {
  QString text;
  const bool bridgeModel =
      in.deviceModel && (*in.deviceModel == "R-5301VL-Q1" || *in.deviceModel == "R-5301V-Q1");
  // For the two listed models, the Internet line is shown only while bridgeMode is 0; for example,
  // an R-5301V-Q1 with bridgeMode 1 and no Internet adds no line.
  if (!in.internetOk && (!bridgeModel || in.bridgeMode == 0))
    text = QStringLiteral("Подключение к Интернету отсутствует или ограничено.");
  if (in.wlanStatusOpen) text += QStringLiteral("\nБеспроводная сеть Wi-Fi не защищена.");
  // hpavMode 2 suppresses the HomePlug line even when the network is open.
  if (in.hpavStatusOpen && in.hpavMode != 2)
    text += QStringLiteral("\nСеть HomePlug AV не защищена.");
  if (!in.sipStatusOpen)
    text += QStringLiteral("\nПодключение к оператору IP-телефонии отсутствует.");
  if (!in.dialRulesSet) text += QStringLiteral("\nАвтоматический выбор соединения не настроен.");
  return text;
}

bool IsFinalMenuForExit(const std::string& stepName) {
  static const std::array<const char*, 5> names = {"HQL_Menu", "724_Menu", "VOG_Menu_Bridge",
                                                   "VOG_Menu_PFA", "VOG_Menu_Router"};
  // The names must match exactly, case included.
  for (const char* n : names)
    if (stepName == n) return true;
  return false;
}
