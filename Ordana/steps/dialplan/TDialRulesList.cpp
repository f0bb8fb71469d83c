/*
 * Reads one plan's rules out of DialCodes.xml and turns the file's route and kind words into
 * codes. Both readers find the country by the plan name's text before the first "_", then walk the
 * plans it contains at depth 1. Any std::exception from reading discards the result, stores the
 * message in lastError_ and logs it.
 */
#include "Ordana/steps/dialplan/TDialRulesList.h"

#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/dialplan/DialCodesFile.h"

#include <QString>

using dialcodes::DialCodesFile;

namespace {

std::string CountryOf(const std::string& planName) {
  // With no "_", find returns npos and substr keeps the whole name. Example: "Russia_2" gives
  // "Russia".
  return planName.substr(0, planName.find('_'));
}

}  // namespace

uint8_t RouteOfWord(const std::string& word) {
  // The comparisons are case-sensitive, so "sip" falls through to kRouteDrop.
  if (word == "PSTN") return kRoutePstn;
  if (word == "SIP") return kRouteSip;
  return kRouteDrop;
}

uint8_t KindOfWord(const std::string& word) {
  if (word == "LOCAL") return kRuleLocal;
  if (word == "LONG") return kRuleLong;
  if (word == "LOCAL_KG1_L_KG2") return kRuleLocalShorter;
  if (word == "LOCAL_KG1_GE_KG2") return kRuleLocalNotShorter;
  // Any word other than the four above gives kRuleConst.
  return kRuleConst;
}

std::vector<std::string> TDialRulesList::ListPlanVariants(const std::filesystem::path& file,
                                                          const std::string& name) {
  std::vector<std::string> plans;
  lastError_.clear();
  try {
    const DialCodesFile codes(file);
    // An unknown country gives an empty list with LastError empty.
    if (const auto country = codes.Country(CountryOf(name)))
      for (const auto& plan : DialCodesFile::Contained(country, 1))
        plans.push_back(codes.Attribute(plan, "Country"));
  } catch (const std::exception& e) {
    // A failure part way through discards the plans collected before it.
    plans.clear();
    lastError_ = e.what();
    WriteLog(QString::fromStdString(lastError_));
  }
  return plans;
}

void TDialRulesList::LoadRules(const std::filesystem::path& file, const std::string& planName,
                               const std::string& cityName) {
  Clear();
  lastError_.clear();
  const bool noWaits = dialplan::ElevenDigitMoscow(cityName);
  const auto withoutWaits = [noWaits](std::string subst) {
    // Removes every 'w'. Example: "8w10" becomes "810".
    if (noWaits) std::erase(subst, 'w');
    return subst;
  };
  try {
    const DialCodesFile codes(file);
    const auto country = codes.Country(CountryOf(planName));
    // As in ListPlanVariants, an unknown country is not an error: the list stays empty.
    if (!country) return;
    for (const auto& plan : DialCodesFile::Contained(country, 1)) {
      // The plan's Country attribute must equal the full plan name, variant suffix included.
      if (codes.Attribute(plan, "Country") != planName) continue;
      for (const auto& element : plan.Children()) {
        const auto read = [&](std::string_view name) { return codes.Attribute(element, name); };
        TRuleRec rule;
        rule.Rule = read("Rule");
        rule.Pr_route = RouteOfWord(read("Pr_route"));
        rule.Pr_subst = withoutWaits(read("Pr_subst"));
        rule.Sec_route = RouteOfWord(read("Sec_route"));
        rule.Sec_subst = withoutWaits(read("Sec_subst"));
        rule.Rtype = KindOfWord(read("Rtype"));
        rule.AreaName = read("AreaName");
        rule.NotAreaName = read("NotAreaName");
        Add(std::move(rule));
      }
      // Only the first plan of that name is read.
      return;
    }
  } catch (const std::exception& e) {
    // Drops the rules added before the failure, so the list is never left half loaded.
    Clear();
    lastError_ = e.what();
    WriteLog(QString::fromStdString(lastError_));
  }
}
