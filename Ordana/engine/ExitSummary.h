#pragma once
// What the EXIT button of a final menu lists as not configured before it asks
// whether to quit.

#include <QString>
#include <optional>

struct ExitSummaryInput {
  bool internetOk = true;
  std::optional<QString> deviceModel;  // nullopt: no current device
  int bridgeMode = 0;
  bool wlanStatusOpen = false;
  bool hpavStatusOpen = false;
  int hpavMode = 0;
  bool sipStatusOpen = true;
  bool dialRulesSet = true;
};

// Lines joined by a line feed; every later line is appended as line feed + text,
// even while the text before it is still empty. Empty when everything is in order.
QString BuildExitSummary(const ExitSummaryInput& in);

// The final menus whose EXIT button asks first.
bool IsFinalMenuForExit(const std::string& stepName);
