/*
 * Derives the expansion inputs of the dial plan, namely city code, route choice and placeholder
 * values, and applies them to the loaded rules. LoadAndExpandRules loads, expands and checks the
 * rules on a copy of the plan. It moves the rules back only when every step succeeds, so any
 * failure leaves plan.Rules as it was.
 */
#include "Ordana/steps/dialplan/TVOGSIP.h"

#include "Ordana/engine/TSetup.h"
#include "Platform/net/ConsoleText.h"

std::string TVOGSIP::GetCityCode() const { return ManualCodes ? CityCode : City.CityCode; }

dialplan::RouteChoice TVOGSIP::Routes() const {
  return {LocalRoute, LocalReserve, LongRoute, LongReserve};
}

dialplan::PlanValues TVOGSIP::Values(const std::string& p8, const std::string& p) const {
  dialplan::PlanValues values;
  values.kg1 = GetCityCode();
  // kg2 is the chosen city's first further code; it is empty for typed codes or a city with none.
  values.kg2 = ManualCodes || City.Codes.empty() ? std::string() : City.Codes.front();
  values.ks = std::to_string(Country.CountryCode);
  // Without a provider p8 the country code stands in. Example: an empty p8 with CountryCode 7
  // gives "7".
  values.p8 = p8.empty() ? values.ks : p8;
  values.p = p;
  // Takes the first two characters of kg1: "495" gives "49", and a shorter code is kept whole.
  values.kz1 = values.kg1.substr(0, 2);
  return values;
}

void TVOGSIP::ExpandRules(const std::vector<TCityRec>& loadedCities,
                          platform::win::Registry& registry) {
  std::string p8, p;
  RegReadSipProviderCodes(p8, p, registry);
  dialplan::ExpansionContext context;
  context.values = Values(p8, p);
  context.areaName = Area.Name;
  context.cityName = City.Name;
  context.manualCodes = ManualCodes;
  context.cityHasCodes = !City.Codes.empty();
  context.routes = Routes();
  context.cities = loadedCities;
  dialplan::ExpandRules(Rules.Items(), context);
}

std::string ProblemText(const DialRulesProblem& problem) {
  // Example: rule "8xxx" with reason "r" gives `rule "8xxx": r`. An empty rule gives the reason
  // alone.
  return (problem.rule.empty() ? "" : "rule \"" + problem.rule + "\": ") + problem.reason;
}

std::optional<DialRulesProblem> LoadAndExpandRules(TVOGSIP& plan, const std::filesystem::path& file,
                                                   const std::vector<TCityRec>& loadedCities,
                                                   platform::win::Registry& registry) {
  // The copy carries the rules, so the load and expansion below change only the trial.
  TVOGSIP trial = plan;
  trial.Rules.LoadRules(file, plan.PlanName(), plan.City.Name);
  // A file error names no rule.
  if (!trial.Rules.LastError().empty()) return DialRulesProblem{{}, trial.Rules.LastError()};
  try {
    trial.ExpandRules(loadedCities, registry);
  } catch (const dialplan::DialRuleError& e) {
    return DialRulesProblem{e.Rule(), e.Reason()};
  }
  for (const auto& rule : trial.Rules.Items()) {
    // Switched-off rules are skipped; they never go into a console line.
    if (rule.Rtype == kRuleOff) continue;
    for (const std::string* text : {&rule.Rule, &rule.Pr_subst, &rule.Sec_subst})
      if (platform::net::HasControlCharacter(*text))
        return DialRulesProblem{rule.Rule, "a control character cannot go into a console line"};
  }
  // Reached only when every rule passed, so the plan takes the new rules whole.
  plan.Rules = std::move(trial.Rules);
  return std::nullopt;
}

std::filesystem::path DialCodesFileOf(const TSetup& state) {
  return state.ProgramFile("DialCodes.xml");
}

std::shared_ptr<TVOGSIP> MakeVoipPlan() { return std::make_shared<TVOGSIP>(); }
