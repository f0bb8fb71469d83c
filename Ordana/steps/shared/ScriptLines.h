#pragma once
// A set-up script as commands of the model database, each with the value that follows it.
//
// A line is a command of the model ("wan ppp user") with, for most, a value after it ("bob"). The
// value goes onto the command's last console line as it is, after a blank: a "$" in a password
// makes no second command and "<x>" in it is no placeholder. Only the model's own text is split at
// "$" and has its placeholders filled (none are given, so they go).

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

namespace wan {

// One command of a script: the model's text (section, key), the value that follows it after a
// blank, the result page's values it writes and the static route it adds, as the page lists it
// (ListedRoute; empty for none). An optional line without a text in the model is left out
// quietly; any other is named as missing.
struct ScriptLine {
  std::string section, key;
  std::optional<std::string> value;
  bool optional = false;
  ShownValues shows = shown::kNothing;
  std::string route;
  bool operator==(const ScriptLine&) const = default;
};

// A connection script: its lines in order and, beside them, the plan with the result page's texts
// and what the set-up settles in the state.
struct Script {
  std::vector<ScriptLine> lines;
  WanPlan plan;
};

// What a set-up decided before its script is made: whether it writes the static routes, and
// through which gateway.
struct ScriptRoutes {
  bool write = false;
  std::string gate;
};

// The ground the router lines' script makers stand on: the state read, the texts of the result
// page, the script being written and its lines added in order.
class ScriptWriter {
 protected:
  ScriptWriter(const TSetup& state, const WanTexts& texts);

  // Whether the script goes on for a connection type the line takes (knownType): else it is
  // marked unknownType and gets no line. Until the connection writes its own, the summary's
  // server, service, account, authentication and encryption read "not used".
  bool Begin(bool knownType);
  // shows: the result page's values the line writes.
  void Line(const char* section, const std::string& key,
            std::optional<std::string> value = std::nullopt, ShownValues shows = shown::kNothing);
  // A line left out quietly where the model has no text for it.
  void Optional(const char* section, const std::string& key);
  bool Manual() const;

  const TSetup& s_;
  const WanTexts& t_;
  Script out_;
};

// The route slot commands (STROUTE) that clear slot n, each marked as clearing the router's
// routes (shown::kRoutesCleared).
std::vector<ScriptLine> ClearSlotLines(int slot);

// Adds the lines that write the state's static routes to the route slots from firstSlot on, each
// through gate: load the slot, name it, switch it on, its destination and gateway, save; each of
// them writes the page's routes (shown::kRoutes), the destination line names its route. Each
// route keeps its slot by its place in the list; a route that is no address and mask, or whose
// mask is no prefix, is left out, and with a gate that is no gateway address no route is added;
// each is named in leftOut.
void AddRouteSlotLines(std::vector<ScriptLine>& lines, std::vector<std::string>& leftOut,
                       const TSetup& state, const std::string& gate, int firstSlot);

// Adds the account lines of a PPP connection (WAN/PPP_USER, WAN/PPP_PASS): the type's own
// fields in manual mode (kept then as the channel's login), the tariff's otherwise; the result
// page gets the login and, in place of the password, its mask, each written by its own line.
void AddAccountLines(std::vector<ScriptLine>& lines, WanPlan& plan, const TSetup& state,
                     const std::string& manualLogin, const std::string& manualPassword);

// The console lines of script lines, by the rule above; a line's route goes beside the console
// line that carries its value (the last of its command). Throws CommandValueError for a value
// with a control character: no console line can take it.
RenderedPlan RenderScript(const std::vector<ScriptLine>& lines, const CommandLookup& lookup);

}  // namespace wan
