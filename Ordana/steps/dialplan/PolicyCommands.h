#pragma once
// The console lines that write the gateway's outgoing-call policies, as a pure function of the
// expanded rules, the model and the city line's dialling type.
//
// The gateway keeps 28 policy slots; the wizard writes its rules into slots 1 to 20, packed at
// the top end in list order (j rules in slots 21 - j to 20), and empties every other slot. Before
// them go the dialling type ("voice config pstn ..." index, dialtype, save) and the freeing of
// the old policies. A full slot is eight lines:
//
//   voice config outcallpolicy index 18
//   voice config outcallpolicy active 18 1
//   voice config outcallpolicy candidatenum 18 8xxxxxxxxxx
//   voice config outcallpolicy primaryroute 18 1
//   voice config outcallpolicy primarysubsti 18 ""        an empty substitution is sent as ""
//   voice config outcallpolicy secondroute 18 2
//   voice config outcallpolicy secondsubsti 18 7
//   voice config outcallpolicy save 18
//
// The R-5301V-Q1 takes a reduced form: only rules with a SIP route count, each written with
// primary route 1, the SIP side's substitution and no second route.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Ordana/steps/dialplan/DialRecords.h"

namespace dialplan {

// The slots the wizard writes its rules into, and the slots of the gateway's table.
inline constexpr int kRuleSlots = 20;
inline constexpr int kPolicySlots = 28;

struct PolicyWrite {
  std::vector<std::string> lines;
  // The countable rules beyond the 20 slots, in list order (their candidate numbers): not
  // written.
  std::vector<std::string> notWritten;
};

// The word of the city line's dialling type: "auto" 0, "pulse" 1, "tone" 2; empty for any other.
std::string DialTypeWord(uint8_t dialType);
// Whether the rule goes to the gateway of that model: every rule that is neither switched off nor
// the dial-rule player's, and on the R-5301V-Q1 only those with a SIP route.
bool CountsFor(const TRuleRec& rule, const std::string& model);

// Every line of the write, in order. A rule text or substitution holding a control character
// raises CommandValueError before any line is made: nothing of the write may go out then.
PolicyWrite PolicyCommands(const std::vector<TRuleRec>& rules, const std::string& model,
                           uint8_t dialType);

}  // namespace dialplan
