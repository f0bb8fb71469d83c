/*
 * Builds set-up scripts as model commands with values and turns them into console lines.
 * ScriptWriter holds the state, the result page's texts and the script under construction; a maker
 * calls Begin first, then adds lines through Line and Optional. The free functions add route-slot
 * and account lines to a line list. RenderScript looks each line's text up in the model, expands
 * it and appends the value to its last console line.
 */
#include "Ordana/steps/shared/ScriptLines.h"

#include "Ordana/steps/shared/AccountRules.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/net/ConsoleText.h"

namespace wan {

// Only references are kept: the state and texts must outlive the writer.
ScriptWriter::ScriptWriter(const TSetup& state, const WanTexts& texts) : s_(state), t_(texts) {}

// A false result leaves the script without lines and marked unknownType.
bool ScriptWriter::Begin(bool knownType) {
  if (!knownType) {
    out_.plan.unknownType = true;
    return false;
  }
  WanSummary& sum = out_.plan.summary;
  // The chained assignment gives all six summary fields the same "not used" text.
  sum.vpnServer = sum.serviceName = sum.login = sum.password = sum.authType = sum.encryption =
      t_.notUsed;
  return true;
}

void ScriptWriter::Line(const char* section, const std::string& key,
                        std::optional<std::string> value, ShownValues shows) {
  // Lines added here are never optional, so a command missing from the model is named by
  // RenderScript.
  out_.lines.push_back({section, key, std::move(value), false, shows});
}

void ScriptWriter::Optional(const char* section, const std::string& key) {
  out_.lines.push_back({section, key, std::nullopt, true});
}

bool ScriptWriter::Manual() const { return s_.ManualMode; }

// Example: slot 3 gives STROUTE LOAD "3", then ACTIVE_NO and SAVE without values.
std::vector<ScriptLine> ClearSlotLines(int slot) {
  return {{"STROUTE", "LOAD", std::to_string(slot), false, shown::kRoutesCleared},
          {"STROUTE", "ACTIVE_NO", std::nullopt, false, shown::kRoutesCleared},
          {"STROUTE", "SAVE", std::nullopt, false, shown::kRoutesCleared}};
}

void AddRouteSlotLines(std::vector<ScriptLine>& lines, std::vector<std::string>& leftOut,
                       const TSetup& state, const std::string& gate, int firstSlot) {
  // A gate that is no gateway address drops every route, with the gateway's reason as the only
  // entry.
  if (std::optional<std::string> refused = GatewayRefused(gate)) {
    leftOut.push_back(std::move(*refused));
    return;
  }
  // The slot is counted before the null and refusal checks, so with firstSlot 5 a refused second
  // route leaves slot 6 unused and the third still goes to slot 7.
  int slot = firstSlot - 1;
  for (const auto& route : state.Routes) {
    ++slot;
    if (!route) continue;
    if (std::optional<std::string> refused = RouteRefused(route->Net, route->Bits)) {
      leftOut.push_back(std::move(*refused));
      continue;
    }
    const int bits = TXMLProvider::MaskToBits(route->Bits);
    // A mask bit count of 0 is taken as a mask that is no prefix.
    if (bits == 0) {
      leftOut.push_back("A static route whose mask is no prefix is left out: " + route->Net + " " +
                        route->Bits);
      continue;
    }
    const std::string n = std::to_string(slot);
    const auto line = [&](const char* key, std::optional<std::string> value = std::nullopt,
                          std::string listed = {}) {
      lines.push_back({"STROUTE", key, std::move(value), false, shown::kRoutes, std::move(listed)});
    };
    // LOAD and NAME both take the slot number as their value.
    line("LOAD", n);
    line("NAME", n);
    line("ACTIVE_YES");
    line("DEST", route->Net + "/" + std::to_string(bits) + " " + gate, wan::ListedRoute(*route));
    line("SAVE");
  }
}

void AddAccountLines(std::vector<ScriptLine>& lines, WanPlan& plan, const TSetup& state,
                     const std::string& manualLogin, const std::string& manualPassword) {
  const bool manual = state.ManualMode;
  const std::string login = manual ? manualLogin : state.ChannelLogin;
  const std::string password = manual ? manualPassword : state.ChannelPassword;
  accountrules::CheckWord("login", login);
  accountrules::CheckWord("password", password);
  accountrules::CheckAccountGiven(login, password);
  lines.push_back({"WAN", "PPP_USER", login, false, shown::kLogin});
  lines.push_back({"WAN", "PPP_PASS", password, false, shown::kPassword});
  plan.summary.login = login;
  // The result page is written to a file and may be shown to others: never the password.
  plan.summary.password = password.empty() ? std::string() : kPasswordMask;
  // Only a manual set-up records the account in the plan; the tariff's account is left as it is.
  if (manual) {
    plan.login = login;
    plan.password = password;
  }
}

RenderedPlan RenderScript(const std::vector<ScriptLine>& lines, const CommandLookup& lookup) {
  RenderedPlan out;
  for (const ScriptLine& line : lines) {
    const std::optional<std::string> text = lookup(line.section, line.key);
    // An empty model text counts as absent.
    if (!text || text->empty()) {
      if (!line.optional) out.missing.push_back(line.section + "/" + line.key);
      continue;
    }
    // The value names only its command, never itself: it may be a password.
    if (line.value && platform::net::HasControlCharacter(*line.value))
      throw CommandValueError("the value of " + line.section + "/" + line.key +
                              " holds a control character and cannot go into a console command");
    TComX command;
    command.AddLine(*text);
    std::vector<std::string> parts = command.Expand();
    // An expansion without parts still gets one empty line, so the value becomes " value".
    if (parts.empty()) parts.emplace_back();
    // Example: a text expanding to {"wan ppp", "user"} with value "bob" gives "wan ppp" and "user
    // bob".
    if (line.value) parts.back() += " " + *line.value;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      out.lines.push_back(std::move(parts[i]));
      out.shows.push_back(line.shows);
      // Only the last console line, which holds the value, carries the route.
      out.routes.push_back(i + 1 == parts.size() ? line.route : std::string());
    }
  }
  return out;
}

}  // namespace wan
