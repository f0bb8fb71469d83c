/*
 * Simulates how the gateway treats a typed number. Prepare compiles the plan's rules, plus two
 * phone-book rules, into whole-number and beginning expressions. NumberChanged then runs on each
 * edit: it decides at once, waits on the ending timer while the number may still grow, or refuses
 * it. Evaluate picks the route from the rule, the lines up and the reserve, and ShowVerdict shows
 * PlayerVerdict's messages and locks input until LockedTimer clears it. Prepare must run first,
 * since with nothing prepared every number is refused.
 */
#include "Ordana/steps/dialplan/DialRulePlayer.h"

#include <algorithm>

#include "Ordana/steps/dialplan/DialPatterns.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Platform/regexpr/TRegExpr.h"

using platform::regexpr::TRegExpr;

namespace {

const char* const kFound = "Правило обнаружено.";
const char* const kNoCityLine = "Нет доступа к телефонной линии.";
const char* const kNoInternet = "Нет доступа к оператору IP-телефонии.";
const char* const kDropped = "Звонок сброшен.";

// The phone book of the gateway: "#10" and "#01" to "#09" go to the SIP provider as they are.
const char* const kPlayerRules[] = {"#10S0", "#0[1-9]S0"};

// Any text but digits, "*" and "#" is thrown away whole.
bool DialText(const std::string& text) {
  // An empty text also passes; NumberChanged handles it separately.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; });
}

// Only a rule with "." gets "{n,}" from Pattern, so ",}" marks a rule that takes longer numbers.
bool OpenEnded(const TRuleRec& rule) { return rule.Pattern.find(",}") != std::string::npos; }

std::string OverTheCityLine(const std::string& dialled) {
  return "Номер " + dialled + " будет направлен через телефонную линию.";
}

// The Internet text: a phone-book rule names the book's cell over two lines.
void OverTheInternet(const TRuleRec& rule, const std::string& dialled, bool fullStop,
                     PlayerMessages& messages) {
  if (rule.Rtype == kRulePlayer) {
    messages.line2 = "Номер, сохраненный в ячейке " + dialled + " внутренней";
    messages.line3 = "телефонной книги, будет направлен через Интернет.";
  } else {
    messages.line2 = "Номер " + dialled + " будет направлен через Интернет" + (fullStop ? "." : "");
  }
}

}  // namespace

PlayerMessages PlayerVerdict(const TRuleRec& rule, LinesUp lines, bool reserveAllowed,
                             const std::string& dialled) {
  const bool cityLineUp = lines != LinesUp::InternetOnly;
  const bool internetUp = lines != LinesUp::CityLineOnly;
  PlayerMessages m;
  // With a city-line primary and the city line down, the call is dropped unless reserve is allowed
  // and the secondary is SIP; then the Internet text, without a full stop, replaces the drop line.
  // A SIP primary mirrors this towards the city line.
  if (rule.Pr_route == kRoutePstn) {
    if (cityLineUp) return {kFound, OverTheCityLine(dialled), "", false};
    m = {kNoCityLine, kDropped, "", true};
    if (reserveAllowed && rule.Sec_route == kRouteSip) OverTheInternet(rule, dialled, false, m);
    return m;
  }
  if (rule.Pr_route == kRouteSip) {
    if (internetUp) {
      m = {kFound, "", "", false};
      OverTheInternet(rule, dialled, true, m);
      return m;
    }
    if (reserveAllowed && rule.Sec_route == kRoutePstn)
      return {kNoInternet, OverTheCityLine(dialled), "", true};
    return {kNoInternet, kDropped, "", true};
  }
  // A rule that refuses the call is a verdict too.
  return {kFound, kDropped, "", false};
}

struct DialRulePlayer::Prepared {
  TRuleRec rule;
  // whole matches a complete number; beginning, when set, matches a number that may still grow
  // into one.
  std::unique_ptr<TRegExpr> whole;
  std::unique_ptr<TRegExpr> beginning;  // none: no number is a beginning of the rule
};

DialRulePlayer::DialRulePlayer(Timers timers, Output output,
                               std::function<void(const std::string&)> log)
    : timers_(timers), output_(std::move(output)), log_(std::move(log)) {}

DialRulePlayer::~DialRulePlayer() = default;

void DialRulePlayer::Prepare(TVOGSIP& plan) {
  // Timers stop and matched_ is cleared before prepared_ is emptied, so no timer or pointer
  // reaches a destroyed entry.
  Stop();
  matched_ = nullptr;
  prepared_.clear();
  routes_ = plan.Routes();
  auto& rules = plan.Rules.Items();
  // Earlier player rules are erased first, so preparing again never doubles the phone-book rules;
  // they are kept in the plan's own list.
  std::erase_if(rules, [](const TRuleRec& rule) { return rule.Rtype == kRulePlayer; });
  for (const char* rule : kPlayerRules)
    rules.push_back(
        {.Rule = rule, .Pr_route = kRouteSip, .Sec_route = kRouteDrop, .Rtype = kRulePlayer});
  const std::string cityCode = plan.GetCityCode();
  // Rules are changed in place in the plan: each gets its Pattern, PrefixPattern and StripCount
  // before a copy is prepared.
  for (TRuleRec& rule : rules) {
    if (rule.Rtype == kRuleOff) continue;
    try {
      rule.Pattern = dialplan::Pattern(rule.Rule);
      rule.PrefixPattern = dialplan::PrefixPattern(rule.Pattern);
      rule.StripCount = dialplan::StripCount(rule.Rule);
      TDialRulesList::FinishRule(rule, cityCode, routes_);
      Prepared prepared{rule, std::make_unique<TRegExpr>(rule.Pattern), nullptr};
      if (!rule.PrefixPattern.empty())
        prepared.beginning = std::make_unique<TRegExpr>(rule.PrefixPattern);
      prepared_.push_back(std::move(prepared));
    } catch (const std::exception& e) {
      // A rule whose expression cannot be built or finished is logged and left out; the other
      // rules still play.
      if (log_) log_("Dial rule \"" + rule.Rule + "\" left out of the player: " + e.what());
    }
  }
  locked_ = false;
  if (output_.locked) output_.locked(false);
  number_.clear();
  hashEnded_ = false;
  usedRoute_ = kRouteDrop;
  Show({});
  SetText("");
}

void DialRulePlayer::Stop() {
  timers_.ending.Stop();
  timers_.more.Stop();
  timers_.locked.Stop();
}

void DialRulePlayer::SetText(const std::string& text) {
  if (output_.number) output_.number(text);
  NumberChanged(text);
}

void DialRulePlayer::NumberChanged(const std::string& text) {
  text_ = text;
  // Over-long or non-dial text is cleared through SetText, which calls back here with empty text
  // and so stops the timers.
  if (text.size() > kMaxNumberLength || !DialText(text)) {
    if (text.size() > kMaxNumberLength && log_)
      log_("A number of " + std::to_string(text.size()) + " characters is refused: at most " +
           std::to_string(kMaxNumberLength) + " are dialled");
    SetText("");
    return;
  }
  if (text.empty()) {
    timers_.ending.Stop();
    timers_.more.Stop();
    return;
  }
  hashEnded_ = false;
  number_ = text;
  // A trailing "#" ends dialling and is taken off the number; a lone "#" stays, as the phone-book
  // numbers start with it.
  if (text.size() > 1 && text.back() == '#') {
    number_.pop_back();
    text_ = number_;
    if (output_.number) output_.number(number_);
    hashEnded_ = true;
  }
  matched_ = FindRule();
  timers_.ending.Stop();
  if (matched_) {
    timers_.more.Stop();
    Evaluate();
    return;
  }
  // Without a full match, a number no rule can still take is refused. With a "#" end it is decided
  // now, which refuses it too; otherwise the player waits kEndingMs for more digits.
  const int beginnings = CountBeginnings();
  if (beginnings == 0) {
    ShowNoRule();
    SetText("");
  } else if (hashEnded_) {
    timers_.ending.Stop();
    timers_.more.Stop();
    Evaluate();
  } else {
    Show({"Ожидается окончание набора номера.",
          "Если номер набран полностью, подождите несколько секунд.", "", false});
    timers_.ending.Start(kEndingMs);
    timers_.more.Stop();
  }
}

void DialRulePlayer::DecideNow() {
  // Acts only on a non-empty number and decides without waiting for the ending timer.
  if (!text_.empty()) EndingTimer();
}

void DialRulePlayer::EndingTimer() { Evaluate(); }

void DialRulePlayer::Evaluate() {
  timers_.ending.Stop();
  matched_ = FindRule();
  if (!matched_) {
    ShowNoRule();
    return;
  }
  const TRuleRec& rule = matched_->rule;
  const bool reserve = ReserveAllowed(rule);
  const bool cityLineUp = lines_ != LinesUp::InternetOnly;
  const bool internetUp = lines_ != LinesUp::CityLineOnly;
  // The primary route is used when its line is up. When the primary's line is the one down and
  // reserve is allowed, the secondary is used, even a drop route. Otherwise the call is dropped.
  if (rule.Pr_route == kRoutePstn && cityLineUp)
    usedRoute_ = kRoutePstn;
  else if (rule.Pr_route == kRoutePstn && lines_ == LinesUp::InternetOnly && reserve)
    usedRoute_ = rule.Sec_route;
  else if (rule.Pr_route == kRouteSip && internetUp)
    usedRoute_ = kRouteSip;
  else if (rule.Pr_route == kRouteSip && lines_ == LinesUp::CityLineOnly && reserve)
    usedRoute_ = rule.Sec_route;
  else
    usedRoute_ = kRouteDrop;
  // An open-ended match without "#" waits kMoreMs for more digits; MoreTimer then shows the
  // verdict.
  if (OpenEnded(rule) && !hashEnded_) {
    timers_.more.Start(kMoreMs);
    return;
  }
  ShowVerdict();
}

void DialRulePlayer::MoreTimer() {
  timers_.more.Stop();
  matched_ = FindRule();
  ShowVerdict();
}

void DialRulePlayer::LockedTimer() {
  locked_ = false;
  if (output_.locked) output_.locked(false);
  timers_.locked.Stop();
  SetText("");
}

void DialRulePlayer::ShowVerdict() {
  if (!matched_) {
    ShowNoRule();
    return;
  }
  const TRuleRec& rule = matched_->rule;
  // The primary's substitution wins when both routes are the same; a used route that is neither
  // gives no substitution.
  const std::string& substitution = usedRoute_ == rule.Pr_route    ? rule.Pr_subst
                                    : usedRoute_ == rule.Sec_route ? rule.Sec_subst
                                                                   : std::string();
  Show(PlayerVerdict(rule, lines_, ReserveAllowed(rule),
                     dialplan::DialledNumber(number_, rule.StripCount, substitution)));
  // Each verdict locks input for kLockedMs; LockedTimer then unlocks it and clears the number.
  Lock();
}

void DialRulePlayer::ShowNoRule() {
  Show({"Номер набран не верно.", "Номер " + number_ + " не подходит ни под одно из правил.",
        kDropped, true});
  Lock();
}

void DialRulePlayer::Show(const PlayerMessages& messages) {
  messages_ = messages;
  if (output_.messages) output_.messages(messages_);
}

void DialRulePlayer::Lock() {
  locked_ = true;
  if (output_.locked) output_.locked(true);
  timers_.locked.Start(kLockedMs);
}

const DialRulePlayer::Prepared* DialRulePlayer::FindRule() {
  // A fixed-length match wins: the first in rule order returns at once. An open-ended match, the
  // first such in order, is only the fallback.
  const Prepared* open = nullptr;
  for (Prepared& each : prepared_) {
    if (!each.whole->Exec(number_)) continue;
    if (!OpenEnded(each.rule)) return &each;
    if (!open) open = &each;
  }
  return open;
}

int DialRulePlayer::CountBeginnings() {
  return static_cast<int>(std::count_if(prepared_.begin(), prepared_.end(), [this](Prepared& each) {
    // Counts only rules that have a beginning expression matching the number.
    return each.beginning && each.beginning->Exec(number_);
  }));
}

bool DialRulePlayer::ReserveAllowed(const TRuleRec& rule) const {
  // Local kinds use the local reserve flag and kRuleLong the long one; any other kind never has
  // reserve.
  switch (rule.Rtype) {
    case kRuleLocal:
    case kRuleLocalShorter:
    case kRuleLocalNotShorter:
      return routes_.localReserve;
    case kRuleLong:
      return routes_.longReserve;
    default:
      return false;
  }
}

std::optional<TRuleRec> DialRulePlayer::MatchedRule() const {
  if (!matched_) return std::nullopt;
  return matched_->rule;
}

std::size_t DialRulePlayer::PreparedCount() const { return prepared_.size(); }
