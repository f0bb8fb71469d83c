// What the Internet result page names of the routes and the NAT line, by the one rule of every
// router WAN set-up: the routes the script's lines add and the NAT line it sends, each over the
// script of its family and the commands of that family's sample model (data/models); a route or
// NAT line the router left unanswered is named still, as not confirmed. With no route written the
// page says whether the router's routes were cleared (the clear lines answered) or left.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/line9108/Line9108Wan.h"
#include "Ordana/steps/shared/ScriptLines.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Platform/xml/XmlDocument.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/SkippedLines.h"

namespace WrittenRoutesTest {

using Commands = std::map<std::pair<std::string, std::string>, std::string>;

// The commands of a sample model's newest firmware, by section and key.
Commands ModelCommands(const std::string& file) {
  Commands texts;
  const auto doc = platform::xml::XmlDocument::LoadFile(std::string(build_paths::kSourceDir) +
                                                        "/data/models/" + file);
  platform::xml::XmlElement firmware;
  for (const auto& child : doc.Root().Children())
    if (child.LocalName() == "fw") firmware = child;
  for (const auto& group : firmware.Children())
    for (const auto& entry : group.Children())
      texts[{group.NamespaceUri(), entry.LocalName()}] = entry.NamespaceUri();
  return texts;
}

wan::CommandLookup LookupOf(const std::string& file) {
  return [commands = ModelCommands(file)](const std::string& section,
                                          const std::string& key) -> std::optional<std::string> {
    const auto found = commands.find({section, key});
    if (found == commands.end()) return std::nullopt;
    return found->second;
  };
}

constexpr const char* kGate = "10.64.0.1";

enum class Family { Ethernet, Hql, Line9108, Line720 };

// The script of a family's set-up for the state, rendered as its set-up renders it.
wan::RenderedPlan FamilyScript(Family family, const TSetup& state) {
  switch (family) {
    case Family::Ethernet:
      return wan::RenderWanPlan(wan::MakeWanPlan(state, true, {}), LookupOf("VRX724W_EE.xml"));
    case Family::Hql: {
      const wan::CommandLookup lookup = LookupOf("VRX960N_EE.xml");
      return wan::RenderScript(hqlwan::BuildScript(state, {true, kGate}, {}, lookup).lines, lookup);
    }
    case Family::Line9108:
      return wan::RenderScript(line9108::BuildScript(state, std::string(kGate), {}).lines,
                               LookupOf("SALVANTO.xml"));
    case Family::Line720:
      return line720::RenderPlan(wan::MakeWanPlan(state, true, {}), LookupOf("R-720W.xml"));
  }
  return {};
}

void AddRoute(TSetup& state, const char* net, const char* mask) {
  state.Routes.push_back(std::make_unique<TSRoute>());
  state.Routes.back()->Net = net;
  state.Routes.back()->Bits = mask;
}

struct WrittenCase {
  const char* name;
  Family family;
  // The routes of the state, in pairs of address and mask.
  std::vector<std::pair<const char*, const char*>> routes;
  // The script lines the router left unanswered.
  std::vector<std::string> skipped;
  std::vector<std::string> listed;
  std::string nat;
  std::vector<std::string> unconfirmed;
  // Whether the page says the router's routes were cleared; clearedBefore: the set-up's own clear
  // line, sent before the script, was answered.
  bool cleared = false;
  bool clearedBefore = false;
};

void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }

const std::pair<const char*, const char*> kTen = {"10.0.0.0", "255.0.0.0"};
const std::pair<const char*, const char*> kSixteen = {"172.16.0.0", "255.240.0.0"};
const std::vector<std::string> kBoth = {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0"};

class WrittenRoutes : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(WrittenRoutes, TheResultPageNamesWhatTheScriptWrites) {
  const WrittenCase& c = GetParam();
  TSetup state;
  state.ManualMode = true;
  state.WanType = 0;
  state.RouteGate = kGate;
  for (const auto& [net, mask] : c.routes) AddRoute(state, net, mask);
  const wan::RenderedPlan script = FamilyScript(c.family, state);
  EXPECT_EQ(script.routes.size(), script.lines.size());

  // What an earlier run wrote is not this one's.
  state.ResultRoutes = {"192.0.2.0/255.255.255.0"};
  state.ResultNat = "ip nat on";
  state.ResultRoutesCleared = true;
  wan::ForgetWrittenRoutes(state);
  if (c.clearedBefore) wan::KeepRoutesCleared(state);
  wan::MarkUnconfirmed(state, SkippedValuesOf(script, c.skipped));
  wan::KeepWrittenRoutes(state, script, SkippedIndicesOf(script, c.skipped));
  EXPECT_EQ(state.ResultRoutes, c.listed);
  EXPECT_EQ(state.ResultNat, c.nat);
  EXPECT_EQ(state.ResultUnconfirmed, c.unconfirmed);
  EXPECT_EQ(state.ResultRoutesCleared, c.cleared);

  const auto noted = [&](const char* key, const QString& value) {
    if (std::find(c.unconfirmed.begin(), c.unconfirmed.end(), key) == c.unconfirmed.end())
      return value;
    return value + " (" + ProjectText(addedtexts::kWanValueUnconfirmed) + ")";
  };
  QStringList listed;
  for (const std::string& route : c.listed) listed << QString::fromStdString(route);
  // Routes written are listed whether or not the router's were cleared before them.
  const QString none =
      ProjectText(c.cleared ? addedtexts::kWanRoutesRemoved : addedtexts::kWanRoutesNone);
  EXPECT_EQ(FillTemplate(state, "WAN_ROUTES", {}),
            listed.isEmpty() ? none : noted("WAN_ROUTES", listed.join(", ")));
  EXPECT_EQ(FillTemplate(state, "WAN_NAT", {}),
            c.nat.empty() ? ProjectText(addedtexts::kWanNatLeft)
                          : noted("WAN_NAT", ProjectText(addedtexts::kWanNatOn)));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, WrittenRoutes,
    ::testing::Values(
        // The Ethernet routers' closing commands switch the NAT on. Their script clears nothing:
        // the set-up's own clear line before it does, once answered.
        WrittenCase{
            "EthernetRoutesAndNat", Family::Ethernet, {kTen, kSixteen}, {}, kBoth, "ip nat on", {}},
        WrittenCase{"EthernetClearedAndRoutes",
                    Family::Ethernet,
                    {kTen, kSixteen},
                    {},
                    kBoth,
                    "ip nat on",
                    {},
                    true,
                    true},
        WrittenCase{
            "EthernetClearedNoRoutes", Family::Ethernet, {}, {}, {}, "ip nat on", {}, true, true},
        WrittenCase{"EthernetNothingCleared", Family::Ethernet, {}, {}, {}, "ip nat on", {}},
        WrittenCase{"EthernetSkippedNatLine",
                    Family::Ethernet,
                    {kTen},
                    {"ip nat on"},
                    {"10.0.0.0/255.0.0.0"},
                    "ip nat on",
                    {"WAN_NAT"}},
        // The HQL routers clear every route slot, then write each route to a slot; their script
        // has no NAT line.
        WrittenCase{"HqlRoutes", Family::Hql, {kTen, kSixteen}, {}, kBoth, "", {}, true},
        WrittenCase{"HqlNoRoutes", Family::Hql, {}, {}, {}, "", {}, true},
        // A slot the router did not clear may hold a route still.
        WrittenCase{"HqlSkippedSlotClear",
                    Family::Hql,
                    {kTen},
                    {"ip sroute active no"},
                    {"10.0.0.0/255.0.0.0"},
                    "",
                    {}},
        // A mask that is no prefix has no slot line: that route is not written.
        WrittenCase{"HqlRouteWithoutPrefixLeftOut",
                    Family::Hql,
                    {{"192.168.5.0", "255.0.255.0"}, kSixteen},
                    {},
                    {"172.16.0.0/255.240.0.0"},
                    "",
                    {},
                    true},
        // Any line of a route's slot left unanswered leaves the routes not confirmed.
        WrittenCase{"HqlSkippedDestination",
                    Family::Hql,
                    {kTen, kSixteen},
                    {"ip sroute dest 10.0.0.0/8 10.64.0.1"},
                    kBoth,
                    "",
                    {"WAN_ROUTES"},
                    true},
        WrittenCase{"HqlSkippedSlotName",
                    Family::Hql,
                    {kTen},
                    {"ip sroute name 2"},
                    {"10.0.0.0/255.0.0.0"},
                    "",
                    {"WAN_ROUTES"},
                    true},
        // The 9108 line clears the route list, then adds each route on a line of its own; no NAT
        // line.
        WrittenCase{"Line9108Routes", Family::Line9108, {kTen, kSixteen}, {}, kBoth, "", {}, true},
        WrittenCase{"Line9108NoRoutes", Family::Line9108, {}, {}, {}, "", {}, true},
        WrittenCase{"Line9108SkippedRoute",
                    Family::Line9108,
                    {kTen, kSixteen},
                    {"ip sroute add 172.16.0.0 255.240.0.0 10.64.0.1"},
                    kBoth,
                    "",
                    {"WAN_ROUTES"},
                    true},
        // Clearing the route list writes no route: its line skipped leaves the routes as they are,
        // and the router's earlier ones may be there still.
        WrittenCase{"Line9108SkippedClear",
                    Family::Line9108,
                    {kTen},
                    {"ip sroute clearall"},
                    {"10.0.0.0/255.0.0.0"},
                    "",
                    {}},
        WrittenCase{"Line9108SkippedClearNoRoutes",
                    Family::Line9108,
                    {},
                    {"ip sroute clearall"},
                    {},
                    "",
                    {}},
        // The R-720W's own route line, and the NAT switched on by its closing command; the
        // set-up clears the routes on a line before the plan.
        WrittenCase{
            "Line720RoutesAndNat", Family::Line720, {kTen, kSixteen}, {}, kBoth, "ip nat on", {}},
        WrittenCase{
            "Line720ClearedNoRoutes", Family::Line720, {}, {}, {}, "ip nat on", {}, true, true},
        WrittenCase{"Line720SkippedRoute",
                    Family::Line720,
                    {kTen},
                    {"ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1"},
                    {"10.0.0.0/255.0.0.0"},
                    "ip nat on",
                    {"WAN_ROUTES"}},
        WrittenCase{
            "Line720SkippedNat", Family::Line720, {}, {"ip nat on"}, {}, "ip nat on", {"WAN_NAT"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace WrittenRoutesTest
