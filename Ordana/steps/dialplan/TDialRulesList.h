#pragma once
// The dial rules of one plan of DialCodes.xml (see DialCodesFile.h), with a cursor. A plan is
// named by its country, alone or followed by "_" and the plan's variant. A load clears the
// list first; a missing or malformed file leaves it empty and LastError naming the file.

#include "Ordana/steps/dialplan/DialExpansion.h"
#include "Ordana/steps/dialplan/DialRecords.h"

#include <filesystem>
#include <string>
#include <vector>

class TDialRulesList : public RecordList<TRuleRec> {
 public:
  // The plan names of the country that `name` names (its text before the first "_").
  std::vector<std::string> ListPlanVariants(const std::filesystem::path& file,
                                            const std::string& name);
  // The rules of the plan `planName` as written. For the chosen city `cityName` dialled with all
  // eleven digits, the substitutions lose their waits ("w").
  void LoadRules(const std::filesystem::path& file, const std::string& planName,
                 const std::string& cityName);
  static void FinishRule(TRuleRec& rule, const std::string& cityCode,
                         const dialplan::RouteChoice& routes) {
    dialplan::FinishRule(rule, cityCode, routes);
  }

  // Why the last read failed; empty after a good one.
  const std::string& LastError() const { return lastError_; }

 private:
  std::string lastError_;
};

// The route a rule's word names: "PSTN" 1, "SIP" 2, "DROP" and any other word 0.
uint8_t RouteOfWord(const std::string& word);
// The kind a rule's Rtype word names; an unknown word gives 0.
uint8_t KindOfWord(const std::string& word);
