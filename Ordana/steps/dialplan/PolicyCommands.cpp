/*
 * Builds the console lines that rewrite the gateway's outgoing-call policy table from the expanded
 * rules. PolicyCommands keeps the rules CountsFor accepts, up to kRuleSlots of them, and records
 * the rest in notWritten. SlotOf turns each kept rule into a Slot, reduced when the model's
 * dialect has sipOnlyDialPolicy. AddSlot renders each slot as eight lines, checking every text
 * through Value. The order is the dialling type, the free line, the rules' slots, then the empty
 * slots.
 */
#include "Ordana/steps/dialplan/PolicyCommands.h"

#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/store/TComList.h"
#include "Platform/net/ConsoleText.h"

namespace dialplan {

namespace {

// The trailing space lets each subcommand word follow directly, as in "voice config outcallpolicy
// index 18".
constexpr const char* kPolicy = "voice config outcallpolicy ";

// The values of one slot as the gateway takes them.
struct Slot {
  // These defaults make the inactive slot: both routes kRouteDrop and both substitutions empty.
  // Slot{} writes it into every unused slot.
  bool active = false;
  std::string number;
  uint8_t primaryRoute = kRouteDrop;
  std::string primarySubst;
  uint8_t secondRoute = kRouteDrop;
  std::string secondSubst;
};

// A text as it goes into a line: checked, and an empty one as two double quotes.
std::string Value(const std::string& text, const char* what) {
  // The throw carries `what` and the text, so the error names the field at fault.
  if (platform::net::HasControlCharacter(text))
    throw CommandValueError(std::string(what) + " \"" + text + "\" holds a control character");
  // An empty value is still sent as a token, so "" goes out as two double quotes and the line
  // keeps its field count.
  return text.empty() ? std::string("\"\"") : text;
}

Slot SlotOf(const TRuleRec& rule, bool reduced) {
  Slot slot{true, rule.Rule, rule.Pr_route, rule.Pr_subst, rule.Sec_route, rule.Sec_subst};
  if (reduced) {
    // In reduced mode only rules with a SIP route reach here, so when the primary route is not SIP
    // the second is. Example: Pr_route PSTN, Sec_route SIP, Sec_subst "7" gives primary route 1
    // with substitution "7" and no second route.
    slot.primaryRoute = kRoutePstn;
    slot.primarySubst = rule.Pr_route == kRouteSip ? rule.Pr_subst : rule.Sec_subst;
    slot.secondRoute = kRouteDrop;
    slot.secondSubst.clear();
  }
  return slot;
}

void AddSlot(std::vector<std::string>& lines, int index, const Slot& slot) {
  // Index plus a space, so each value line reads "<field> <index> <value>".
  const std::string i = std::to_string(index) + " ";
  lines.push_back(kPolicy + std::string("index ") + std::to_string(index));
  lines.push_back(kPolicy + std::string("active ") + i + (slot.active ? "1" : "0"));
  lines.push_back(kPolicy + std::string("candidatenum ") + i + Value(slot.number, "the rule"));
  lines.push_back(kPolicy + std::string("primaryroute ") + i + std::to_string(slot.primaryRoute));
  lines.push_back(kPolicy + std::string("primarysubsti ") + i +
                  Value(slot.primarySubst, "the substitution"));
  lines.push_back(kPolicy + std::string("secondroute ") + i + std::to_string(slot.secondRoute));
  lines.push_back(kPolicy + std::string("secondsubsti ") + i +
                  Value(slot.secondSubst, "the substitution"));
  lines.push_back(kPolicy + std::string("save ") + std::to_string(index));
}

}  // namespace

// Any dialType above 2 yields an empty word, and the dialtype line then ends in a bare space.
std::string DialTypeWord(uint8_t dialType) {
  switch (dialType) {
    case 0:
      return "auto";
    case 1:
      return "pulse";
    case 2:
      return "tone";
    default:
      return {};
  }
}

bool CountsFor(const TRuleRec& rule, const std::string& model) {
  // Switched-off and player rules never count, whatever the model.
  if (rule.Rtype == kRuleOff || rule.Rtype == kRulePlayer) return false;
  if (!ModelDialectOf(model).sipOnlyDialPolicy) return true;
  // On a reduced model a rule counts when either of its two routes is SIP.
  return rule.Pr_route == kRouteSip || rule.Sec_route == kRouteSip;
}

PolicyWrite PolicyCommands(const std::vector<TRuleRec>& rules, const std::string& model,
                           uint8_t dialType) {
  const bool reduced = ModelDialectOf(model).sipOnlyDialPolicy;
  std::vector<const TRuleRec*> counted;
  PolicyWrite write;
  for (const TRuleRec& rule : rules) {
    if (!CountsFor(rule, model)) continue;
    // Slots below 1 do not exist: the rules past the twentieth stay out.
    if (counted.size() < static_cast<std::size_t>(kRuleSlots))
      counted.push_back(&rule);
    else
      write.notWritten.push_back(rule.Rule);
  }
  // j ranges from 0 to kRuleSlots and gives the number of rule slots written.
  const int j = static_cast<int>(counted.size());

  std::vector<std::string>& lines = write.lines;
  lines.push_back("voice config pstn index 1");
  lines.push_back("voice config pstn dialtype 1 " + DialTypeWord(dialType));
  lines.push_back("voice config pstn save 1");
  lines.push_back("voice config outcallpolicy free");
  // Rule k goes into slot kRuleSlots + 1 - j + k, which packs the rules at the top in list order.
  // With j = 3 they fill slots 18, 19 and 20; with j = 20 they fill slots 1 to 20.
  for (int k = 0; k < j; ++k) AddSlot(lines, kRuleSlots + 1 - j + k, SlotOf(*counted[k], reduced));
  // Empties the slots below the packed rules, 1 to 17 when j = 3, and none when j = 20.
  for (int slot = 1; slot <= kRuleSlots - j; ++slot) AddSlot(lines, slot, Slot{});
  // Slots 21 to 28 never hold a rule and are always emptied.
  for (int slot = kRuleSlots + 1; slot <= kPolicySlots; ++slot) AddSlot(lines, slot, Slot{});
  return write;
}

}  // namespace dialplan
