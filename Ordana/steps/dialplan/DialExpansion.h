#pragma once
// The expansion of the dial-code file's rule templates into the gateway's dial rules, as pure
// functions of the chosen plan's values.
//
// A template holds macros, "%name(argument)%" with the names "query", "xnum" and "xor" (only
// the first of each name is expanded in one pass), and the placeholders {KG1} (the plan's city
// code), {KG2} (the city's first further code), {P8} and {P} (the SIP provider's codes), {KS}
// (the country code), {KZ1} (the first two digits of the city code) and {KG3} (a substitution
// that also reshapes the rule, see FinishRule). A rule that cannot be expanded raises
// DialRuleError; nothing of the plan is sent then.

#include "Ordana/steps/dialplan/DialRecords.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dialplan {

// A rule that cannot be expanded: its template (once known) and why.
class DialRuleError : public std::runtime_error {
 public:
  explicit DialRuleError(const std::string& reason, const std::string& rule = {});
  const std::string& Rule() const { return rule_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string rule_;
  std::string reason_;
};

// The values the placeholders stand for.
struct PlanValues {
  std::string kg1;  // the plan's city code
  std::string kg2;  // the chosen city's first further code; empty when typed by hand or none
  std::string p8;   // the SIP provider's codes; p8 falls back to the country code
  std::string p;
  std::string ks;   // the country code in decimal
  std::string kz1;  // the first two characters of kg1
};

// How local and long-distance calls go: route 0 the city line, 1 the Internet; with or without
// the other one as reserve.
struct RouteChoice {
  uint8_t localRoute = 0;
  bool localReserve = true;
  uint8_t longRoute = 1;
  bool longReserve = false;
};

// Everything the expansion reads besides the rules.
struct ExpansionContext {
  PlanValues values;
  std::string areaName;  // the chosen area and city
  std::string cityName;
  bool manualCodes = false;   // the city code was typed, not chosen
  bool cityHasCodes = false;  // the chosen city has further codes
  RouteChoice routes;
  std::vector<TCityRec> cities;  // the city list loaded last, for the digit query
};

// A number written in digits only, as country codes and typed codes must be: no sign, no blank,
// no overflow.
bool ParseDigits(std::string_view text, int32_t& value);

// The city whose numbers are dialled with all eleven digits: its rules keep no city code and
// its substitutions lose their waits ("w").
bool ElevenDigitMoscow(std::string_view cityName);

// "xnum": the run of "x" that fills the number up to the length before the first "-" of the
// argument, less the named code ({KG1} or {KG2}) and a further 1 or 2 ("-1", "-2").
std::string XnumMacro(std::string_view argument, const PlanValues& values);
// "xor": what the longer of kg1 and kg2 holds beyond the length of the shorter one.
std::string XorMacro(const PlanValues& values);
// "query": the argument's digit ranges ("2-9") written out, less the digits that follow `code`
// in the listed cities' codes (so that a number of another city is not taken for a local one);
// the argument as it is when no listed code continues `code`.
std::string DigitQuery(std::string_view argument, std::string_view code,
                       const std::vector<TCityRec>& cities);

// The first macro `name` of text replaced by value(argument); text as it is without one.
std::string ExpandMacro(const std::string& text, std::string_view name,
                        const std::function<std::string(std::string_view)>& value);
// Every occurrence of `placeholder`, in any case, replaced by value.
std::string ReplacePlaceholder(const std::string& text, std::string_view placeholder,
                               std::string_view value);
// A substitution (Pr_subst, Sec_subst): "xor", then {P8}, {P}, {KS}, {KG1}, {KG2} and {KZ1}.
std::string ExpandSubstitution(const std::string& text, const PlanValues& values);

// Switches off the rules that do not apply to the chosen place and expands the others, in order;
// each then goes through FinishRule. A DialRuleError names the rule's template.
void ExpandRules(std::vector<TRuleRec>& rules, const ExpansionContext& context);

// The last stage of one rule: a {KG1} left in the rule becomes the city code; a {KG3}
// substitution becomes the first two digits of the city code and the rule's "x" become one run
// (as many as it had) after its fixed digits; the local kinds and the long-distance kind take
// the chosen route first and drop the reserve when it is not wanted. Kinds 0 and 4 keep their
// routes.
void FinishRule(TRuleRec& rule, const std::string& cityCode, const RouteChoice& routes);

}  // namespace dialplan
