#pragma once
// The dial plan of the VoIP gateway: the user's dialling choices for the whole run (the wizard
// state's VoipSip), the records chosen from the dial-code database and the dial rules of the
// chosen plan. The chosen records are copies, so the dial-code pages may replace their
// TTelecomList whenever they are built.

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/dialplan/DialExpansion.h"
#include "Ordana/steps/dialplan/DialRecords.h"
#include "Ordana/steps/dialplan/TDialRulesList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TSetup;

class TVOGSIP {
 public:
  uint8_t DialType = 0;      // the city line's dialling: 0 auto, 1 pulse, 2 tone
  int32_t CountryCode = 0;   // the country code of a typed city code
  std::string CityCode;      // the typed city code
  bool ManualCodes = false;  // the codes were typed, not chosen from the lists
  bool CountryFromList = true;
  uint8_t LocalRoute = 0;  // local calls: 0 the city line, 1 the Internet
  bool LocalReserve = true;
  uint8_t LongRoute = 1;  // long-distance calls, the same
  bool LongReserve = false;
  int32_t CityCodeCheck = 0;    // the typed code: 0 valid, 1 empty, 2 not a number
  int32_t AccessCodeCheck = 0;  // the typed access codes: 0 valid, 1-4 the fault
  TCountryRec Country;
  TAreaRec Area;
  TCityRec City;
  TDialRulesList Rules;
  std::string PlanVariant;  // "_" and the chosen variant; empty for a country of one plan
  // The long-distance carrier pages: whether access codes are typed (the carrier page offers no
  // box for them and leaves it false, as no dial rule would take them), and the codes typed.
  bool AccessCodesManual = false;
  std::string LongDistanceCode;
  std::string InternationalCode;

  // The typed code, or the chosen city's.
  std::string GetCityCode() const;
  // The plan of the chosen country and variant, as the file names it.
  std::string PlanName() const { return Country.Name + PlanVariant; }
  dialplan::RouteChoice Routes() const;
  // The placeholders' values, with the SIP provider's codes p8 and p (both empty when unknown).
  dialplan::PlanValues Values(const std::string& p8, const std::string& p) const;
  // Expands the loaded rules in place, the SIP provider's codes read from the registry;
  // loadedCities is the city list the dial-code pages loaded last. Throws
  // dialplan::DialRuleError naming the rule.
  void ExpandRules(const std::vector<TCityRec>& loadedCities,
                   platform::win::Registry& registry = platform::win::DefaultRegistry());
};

// Why the chosen plan cannot go to the gateway: the rule (empty for the file) and the reason.
struct DialRulesProblem {
  std::string rule;
  std::string reason;
};

// The problem for the log: the reason, after `rule "<rule>": ` where a rule is named.
std::string ProblemText(const DialRulesProblem& problem);

// Reads the chosen plan's rules from `file` and expands them all, before anything is sent: a
// file that cannot be read, a rule that cannot be expanded or a rule that would carry a control
// character into a console line gives the problem, and the plan's rules stay as they were.
// Otherwise the plan holds the expanded rules.
std::optional<DialRulesProblem> LoadAndExpandRules(
    TVOGSIP& plan, const std::filesystem::path& file, const std::vector<TCityRec>& loadedCities,
    platform::win::Registry& registry = platform::win::DefaultRegistry());

// DialCodes.xml of the program folder.
std::filesystem::path DialCodesFileOf(const TSetup& state);

// The wizard state's maker of its dial plan (TSetup::VoipSipFactory).
std::shared_ptr<TVOGSIP> MakeVoipPlan();
