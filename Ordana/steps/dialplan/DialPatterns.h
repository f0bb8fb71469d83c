#pragma once
// The dial-rule player's view of a rule: the rule as a regular expression over a whole typed
// number, the expression for a number that may still grow into one, and the leading digits the
// gateway drops before it dials. Pure functions of the rule's text.
//
//   Pattern("8xxxxxxxxxx")          == R"(^8[0-9]{10}$\b)"
//   PrefixPattern(R"(^8[0-9]{10}$\b)") == R"(^8$|^8[0-9]{0,10}$\b)"
//   StripCount("<8>10x.")           == 1
//
// A rule's "x" is a digit; with a "." after the run the run may also be longer (or one shorter);
// "<...>" marks digits the gateway drops, "S0" and blanks and commas are notation only. A final
// "#" or "*" is no word character, so its expression ends with "$" alone: "$\b" after it would
// never match.

#include <cstdint>
#include <string>

namespace dialplan {

// The expression a whole number must match for the rule to apply.
std::string Pattern(const std::string& rule);
// Every beginning of Pattern(rule) as alternatives, each token made optional in length: a number
// that matches may still become one the rule takes. Empty when the pattern has no token the
// player knows (a number is then never a beginning of it).
std::string PrefixPattern(const std::string& pattern);
// How many characters stand between the rule's first "<" and its first ">", "," and " " not
// counted; 0 without such a pair.
int32_t StripCount(const std::string& rule);
// The number the gateway dials: the typed number less its first stripCount characters, after
// the substitution of the route taken with its waits ("w") and blanks removed.
std::string DialledNumber(const std::string& number, int32_t stripCount,
                          const std::string& substitution);

}  // namespace dialplan
