/*
 * Turns dial-rule templates into gateway rules. ExpandRules passes each rule through ExpandRule in
 * order. Rules that do not fit the chosen place or codes become kRuleOff and stop there. The
 * expanded kinds get their query, xnum and xor macros and their KG placeholders filled. Every rule
 * that stays on gets its substitutions expanded and goes through FinishRule, which orders its
 * routes. An error at any stage is rethrown with the rule's template as it was written.
 */
#include "Ordana/steps/dialplan/DialExpansion.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace dialplan {

namespace {

constexpr auto npos = std::string_view::npos;
// The longest number a dial rule may describe; a count beyond it is a broken template.
constexpr int kMaxDigits = 64;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Macro names and placeholders are ASCII, so folding ASCII letters is the whole of "any case".
std::size_t FindAnyCase(std::string_view text, std::string_view part, std::size_t from = 0) {
  // An empty part or one longer than the text never matches; the scan starts at from.
  if (part.empty() || part.size() > text.size()) return npos;
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && Lower(text[i + k]) == Lower(part[k])) ++k;
    if (k == part.size()) return i;
  }
  return npos;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != npos; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Macro {
  std::string text;  // from its "%" to the closing one
  std::string argument;
};

std::optional<Macro> FindMacro(std::string_view text, std::string_view name) {
  const std::string head = "%" + std::string(name) + "(";
  const std::size_t start = text.find(head);
  if (start == npos) return std::nullopt;
  // The closing '%' is the first one after the opening, so an argument cannot hold '%'.
  const std::size_t end = text.find('%', start + 1);
  if (end == npos) return std::nullopt;
  Macro macro{std::string(text.substr(start, end + 1 - start)), {}};
  const std::size_t open = macro.text.find('(');
  const std::size_t close = macro.text.find(')');
  // "%query(2-9)%" gives open 6 and close 10, so the argument is "2-9"; without ')' the argument
  // runs to the character before the closing '%'.
  macro.argument = close == npos ? macro.text.substr(open + 1, macro.text.size() - open - 2)
                                 : macro.text.substr(open + 1, close - open - 1);
  return macro;
}

// The digits of a text that must be a count.
int Count(std::string_view digits, std::string_view argument) {
  // Digits are the argument's text before its first '-'; with no '-' that is the whole argument,
  // so "{KG1}" alone fails here.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit))
    throw DialRuleError("the xnum argument \"" + std::string(argument) +
                        "\" does not start with a number");
  // The size test keeps stoi from overflowing; "65" passes it but exceeds the limit.
  if (digits.size() > 2 || std::stoi(std::string(digits)) > kMaxDigits)
    throw DialRuleError("the xnum argument \"" + std::string(argument) + "\" asks for more than " +
                        std::to_string(kMaxDigits) + " digits");
  return std::stoi(std::string(digits));
}

// "2-5" becomes "2345" wherever it stands; a falling range gives nothing.
std::string WriteOutRanges(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A digit, '-' and digit are read as one range; "5-2" adds nothing, and a '-' without digits
    // on both sides is copied as text.
    if (i + 2 < text.size() && IsDigit(text[i]) && text[i + 1] == '-' && IsDigit(text[i + 2])) {
      for (char d = text[i]; d <= text[i + 2]; ++d) out += d;
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

void Collect(std::string_view code, std::string_view listed, std::string& digits) {
  // Takes the digit right after code in a longer listed code that starts with it: code "49" and
  // "495" give '5'; an equal-length code gives nothing.
  if (listed.size() > code.size() && listed.substr(0, code.size()) == code)
    digits += listed[code.size()];
}

bool SwitchedOffByPlace(const TRuleRec& rule, const ExpansionContext& context) {
  // A rule bound to a place applies only when it names the chosen area or city and the code was
  // not typed; NotAreaName switches it off for exactly that city.
  if (!rule.AreaName.empty() &&
      ((rule.AreaName != context.areaName && rule.AreaName != context.cityName) ||
       context.manualCodes))
    return true;
  return !rule.NotAreaName.empty() && rule.NotAreaName == context.cityName;
}

bool SwitchedOffByCodes(const TRuleRec& rule, const ExpansionContext& context) {
  const PlanValues& v = context.values;
  const bool usesCodes = Contains(rule.Rule, "{KG1}") || Contains(rule.Rule, "{KG2}");
  if (ElevenDigitMoscow(context.cityName) && usesCodes) return true;
  // kg1 "3" with kg2 "22": kg1 is shorter, so the not-shorter kind is switched off and the shorter
  // kind stays.
  if (rule.Rtype == kRuleLocalNotShorter && v.kg1.size() < v.kg2.size()) return true;
  if (rule.Rtype == kRuleLocalShorter && v.kg1.size() >= v.kg2.size()) return true;
  return Contains(rule.Rule, "{KG2}") && !context.cityHasCodes;
}

bool IsExpandedKind(uint8_t kind) {
  return kind == kRuleLocal || kind == kRuleLong || kind == kRuleLocalShorter ||
         kind == kRuleLocalNotShorter;
}

void ExpandRule(TRuleRec& rule, const ExpansionContext& context) {
  const PlanValues& v = context.values;
  if (SwitchedOffByPlace(rule, context)) {
    rule.Rtype = kRuleOff;
    return;
  }
  if (IsExpandedKind(rule.Rtype)) {
    if (SwitchedOffByCodes(rule, context)) {
      rule.Rtype = kRuleOff;
      return;
    }
    // The query checks digits against kg2 when the rule names {KG2}, otherwise against kg1.
    const std::string& queried = Contains(rule.Rule, "{KG2}") ? v.kg2 : v.kg1;
    rule.Rule = ExpandMacro(rule.Rule, "query", [&](std::string_view argument) {
      return DigitQuery(argument, queried, context.cities);
    });
    rule.Rule = ExpandMacro(rule.Rule, "xnum",
                            [&](std::string_view argument) { return XnumMacro(argument, v); });
    rule.Rule = ExpandMacro(rule.Rule, "xor", [&](std::string_view) { return XorMacro(v); });
    // Placeholders go last because XnumMacro reads {KG1} or {KG2} in its argument to pick the
    // code.
    rule.Rule = ReplacePlaceholder(ReplacePlaceholder(rule.Rule, "{KG1}", v.kg1), "{KG2}", v.kg2);
  }
  // Substitutions are expanded for every kind that stays on, not only the expanded kinds.
  rule.Pr_subst = ExpandSubstitution(rule.Pr_subst, v);
  rule.Sec_subst = ExpandSubstitution(rule.Sec_subst, v);
  FinishRule(rule, v.kg1, context.routes);
}

// Keeps the chosen route first: the sides change places when the reserve is the chosen one.
void ChooseRoute(TRuleRec& rule, uint8_t route, bool reserve) {
  // Route 0 wants kRoutePstn first and route 1 wants kRouteSip first; when the secondary side
  // holds the wanted route, the sides swap with their substitutions.
  if ((route == 0 && rule.Sec_route == kRoutePstn) || (route == 1 && rule.Sec_route == kRouteSip)) {
    std::swap(rule.Pr_route, rule.Sec_route);
    std::swap(rule.Pr_subst, rule.Sec_subst);
  }
  if (!reserve) {
    rule.Sec_route = kRouteDrop;
    rule.Sec_subst.clear();
  }
}

// The fixed digits before the first "x", then the rule's "x" as one run, then the rest without
// "x" and ".". The run keeps the rule's count, so the rule still describes numbers of the same
// length.
std::string OneRunOfX(const std::string& rule) {
  const std::size_t first = rule.find('x');
  if (first == std::string::npos) return rule;
  // "8x.x5x": first 'x' at 1, three 'x', rest ".x5x" keeps "5", giving "8xxx5".
  const auto count = std::count(rule.begin(), rule.end(), 'x');
  std::string rest = rule.substr(first + 1);
  std::erase_if(rest, [](char c) { return c == 'x' || c == '.'; });
  return rule.substr(0, first) + std::string(static_cast<std::size_t>(count), 'x') + rest;
}

}  // namespace

DialRuleError::DialRuleError(const std::string& reason, const std::string& rule)
    : std::runtime_error(rule.empty() ? reason : "rule \"" + rule + "\": " + reason),
      rule_(rule),
      reason_(reason) {}

bool ParseDigits(std::string_view text, int32_t& value) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return false;
  // from_chars reports a value beyond int32_t as an error, so an overlong number fails; the digit
  // check already rejects signs and blanks.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool ElevenDigitMoscow(std::string_view cityName) {
  return Contains(cityName, "Москва (11-значный набор)");
}

std::string XnumMacro(std::string_view argument, const PlanValues& values) {
  // Argument "7-{KG1}-1" with kg1 "812": total 7, further 1, so 7 - 3 - 1 = 3 gives "xxx".
  const int total = Count(argument.substr(0, argument.find('-')), argument);
  const int further = Contains(argument, "-1") ? 1 : Contains(argument, "-2") ? 2 : 0;
  const std::string* code = Contains(argument, "{KG1}")   ? &values.kg1
                            : Contains(argument, "{KG2}") ? &values.kg2
                                                          : nullptr;
  // An argument naming neither code, or a count of zero or less, gives no "x".
  if (!code) return {};
  const long count = total - static_cast<long>(code->size()) - further;
  return count > 0 ? std::string(static_cast<std::size_t>(count), 'x') : std::string();
}

std::string XorMacro(const PlanValues& values) {
  // kg1 "4951" and kg2 "49" give "51"; with equal lengths kg1 counts as longer and the result is
  // empty.
  const std::string& longer = values.kg1.size() >= values.kg2.size() ? values.kg1 : values.kg2;
  const std::string& shorter = &longer == &values.kg1 ? values.kg2 : values.kg1;
  return longer.substr(shorter.size());
}

std::string DigitQuery(std::string_view argument, std::string_view code,
                       const std::vector<TCityRec>& cities) {
  std::string taken;
  for (const auto& city : cities) {
    Collect(code, city.CityCode, taken);
    if (!city.Codes.empty()) Collect(code, city.Codes.front(), taken);
  }
  // The ranges are written out only when some digit must be removed.
  if (taken.empty()) return std::string(argument);
  std::string digits = WriteOutRanges(argument);
  for (const char c : taken)
    if (const std::size_t at = digits.find(c); at != std::string::npos) digits.erase(at, 1);
  return digits;
}

std::string ExpandMacro(const std::string& text, std::string_view name,
                        const std::function<std::string(std::string_view)>& value) {
  const auto macro = FindMacro(text, name);
  if (!macro) return text;
  std::string out = text;
  // The macro text found by FindMacro is located again and replaced in place.
  const std::size_t at = FindAnyCase(out, macro->text);
  return out.replace(at, macro->text.size(), value(macro->argument));
}

std::string ReplacePlaceholder(const std::string& text, std::string_view placeholder,
                               std::string_view value) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = FindAnyCase(text, placeholder, from)) != npos;
       from = at + placeholder.size()) {
    out.append(text, from, at - from);
    out += value;
  }
  out.append(text, from);
  return out;
}

std::string ExpandSubstitution(const std::string& text, const PlanValues& values) {
  std::string out = ExpandMacro(text, "xor", [&](std::string_view) { return XorMacro(values); });
  const std::pair<std::string_view, const std::string*> placeholders[] = {
      {"{P8}", &values.p8},   {"{P}", &values.p},     {"{KS}", &values.ks},
      {"{KG1}", &values.kg1}, {"{KG2}", &values.kg2}, {"{KZ1}", &values.kz1}};
  for (const auto& [placeholder, value] : placeholders)
    out = ReplacePlaceholder(out, placeholder, *value);
  return out;
}

void ExpandRules(std::vector<TRuleRec>& rules, const ExpansionContext& context) {
  for (auto& rule : rules) {
    // The template is kept before ExpandRule rewrites it, so the error names the rule as written.
    const std::string written = rule.Rule;
    try {
      ExpandRule(rule, context);
    } catch (const DialRuleError& e) {
      // Only the reason is kept; the rule is set to this template.
      throw DialRuleError(e.Reason(), written);
    }
  }
}

void FinishRule(TRuleRec& rule, const std::string& cityCode, const RouteChoice& routes) {
  if (Contains(rule.Rule, "{KG1}")) {
    // A kind not expanded earlier may still hold {KG1}; the first brace group in the rule becomes
    // the city code.
    const std::size_t open = rule.Rule.find('{');
    const std::size_t close = rule.Rule.find('}', open);
    if (close != std::string::npos) rule.Rule.replace(open, close - open + 1, cityCode);
  }
  if (Contains(rule.Pr_subst, "{KG3}")) {
    if (cityCode.size() < 2)
      throw DialRuleError("{KG3} needs a city code of two digits or more, not \"" + cityCode +
                          "\"");
    // Pr_subst "8{KG3}" with city code "812" becomes "881"; anything after the first '{' is
    // dropped.
    rule.Pr_subst = rule.Pr_subst.substr(0, rule.Pr_subst.find('{')) + cityCode.substr(0, 2);
    rule.Rule = OneRunOfX(rule.Rule);
  }
  // Only these kinds have their routes ordered; every other kind keeps the routes from the file.
  if (rule.Rtype == kRuleLocal || rule.Rtype == kRuleLocalShorter ||
      rule.Rtype == kRuleLocalNotShorter)
    ChooseRoute(rule, routes.localRoute, routes.localReserve);
  else if (rule.Rtype == kRuleLong)
    ChooseRoute(rule, routes.longRoute, routes.longReserve);
}

}  // namespace dialplan
