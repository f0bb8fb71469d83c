/*
 * Check refuses a blank field, then a login or password with a word break, then a server that
 * IsServer rejects. Decide stores 0 for OK and 1 otherwise in VpnInputError.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_VPN.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AccountRules.h"

namespace {

bool IsWholeNumber(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsBlank(const std::string& text) {
  // An empty text counts as blank too, since all_of holds when there are no characters.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::string> Split(const std::string& text, char at) {
  // Starts with one empty part, so each separator adds exactly one: "a..b" gives a, an empty part
  // and b, and a trailing dot leaves an empty last part.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == at)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

bool TSA_WAN_WLAN_CHECK_VPN::IsServer(const std::string& server) {
  // What the set-ups would refuse is refused here, before anything is written.
  if (!accountrules::TunnelServerFits(server)) return false;
  const std::vector<std::string> parts = Split(server, '.');
  // Only the first three parts decide that the text is an address. "10.0.0.x" is then refused
  // rather than taken as a name with a dot.
  const bool address =
      parts.size() == 4 && std::all_of(parts.begin(), parts.begin() + 3, IsWholeNumber);
  if (address) {
    const std::string& last = parts[3];
    return IsWholeNumber(last) && last.find_first_not_of('0') != std::string::npos;
  }
  const auto dot = server.find('.');
  // "vpn." fails because its only dot is last; "vpn.example" passes.
  return dot != std::string::npos && dot + 1 != server.size();
}

std::string TSA_WAN_WLAN_CHECK_VPN::Check(const TWLAN_PPTP& account) {
  if (IsBlank(account.Server) || IsBlank(account.Login) || IsBlank(account.Password))
    return "Error";
  if (accountrules::WordBreak(account.Login) || accountrules::WordBreak(account.Password))
    return "Error";
  return IsServer(account.Server) ? "OK" : "Error";
}

std::string TSA_WAN_WLAN_CHECK_VPN::Decide(TSetup& state, const DecisionStores&) const {
  const std::string outcome = Check(state.WanVpn);
  state.VpnInputError = outcome == "OK" ? 0 : 1;
  return outcome;
}
