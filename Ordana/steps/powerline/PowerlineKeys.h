#pragma once
// The rules by which the powerline pages and actions take a network password (NMK) and a device
// access key (DAK), by generation: A for the bridge, B for the second generation's dialog, C for
// the third generation's. Plain text functions, no widgets:
// every page and action of the family calls these, and an action checks again where a value
// meets its console line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace powerlinekeys {

// A DAK is four groups of four characters joined with "-".
inline constexpr std::size_t kDakGroupLength = 4;
inline constexpr std::size_t kDakGroups = 4;
inline constexpr std::size_t kDakLength = kDakGroups * kDakGroupLength + kDakGroups - 1;
inline constexpr std::size_t kNmkMaxLength = 64;
// The shortest NMK the second and third generations take.
inline constexpr std::size_t kNmkMinLength = 8;
// The signs an NMK may hold besides the Latin letters and digits.
inline constexpr std::string_view kNmkMarks = "~!@#$%^&*()_-+=\\|/.,`";

// What the bridge check found (the wizard state's PowerlineCheck): kDefaultNmk the default
// password, which every HomePlug AV device has and which protects nothing.
enum BridgeCheck : int16_t { kKeysValid = 0, kBadDak = 1, kBadNmk = 2, kDefaultNmk = 3 };

// Rule A: a DAK without blanks of at least kDakLength digits, letters a-z/A-Z and "-".
bool IsValidDak(std::string_view dak);
// Rule A: an NMK of digits, letters a-z/A-Z and "-" only, kNmkMinLength to kNmkMaxLength of them,
// as the routers' generations take it.
bool IsValidBridgeNmk(std::string_view nmk);
// Rule A over the whole input: the NMK first (kBadNmk; kDefaultNmk for defaultNmk in any case,
// where one is given), then each DAK in order (kBadDak).
BridgeCheck CheckBridgeKeys(std::string_view nmk, const std::vector<std::string>& daks,
                            std::string_view defaultNmk = {});

// The four groups of the key edits joined with "-".
std::string JoinDak(const std::vector<std::string>& groups);
// A DAK as the console lines send it: upper case (ASCII letters only).
std::string SentDak(std::string_view dak);

// Rules B and C, the NMK edit: blanks and everything but digits, letters a-z/A-Z and
// ~!@#$%^&*()_-+=\|/.,` removed.
std::string CleanNmk(std::string_view typed);
// Rule B, a DAK edit: whether a character typed is one a key holds (a letter a-z/A-Z; no digit).
bool IsDakLetter(char16_t c);
// Rule B: whether a cleaned NMK lets the dialog go on. The default password (same case) is
// refused while the mode is the secured one; otherwise kNmkMinLength to kNmkMaxLength.
bool SecondGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk, bool securedMode);
// Rule B: whether the cleaned key edits make a complete key that is not registered yet (in
// either case, as the key step refuses one: powerline::HoldsKey).
bool SecondGenerationDakOk(const std::vector<std::string>& groups,
                           const std::vector<std::string>& registered);
// Rule C: a cleaned NMK is refused when it is the default password in any case, or has fewer
// than kNmkMinLength or more than kNmkMaxLength characters.
bool ThirdGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk);
// Rule C over a key as typed, on the page and where it meets its console line: why the secured
// network may not take it (a character the rule does not take, the default password, a length
// outside kNmkMinLength to kNmkMaxLength), or kNmkTaken.
enum class NmkRefusal { kNmkTaken, kCharacter, kDefault, kLength };
NmkRefusal ThirdGenerationNmkRefusal(std::string_view nmk, std::string_view defaultNmk);

// Rule B where a value meets its console line: why the NMK is not one the dialog would have let
// through (empty when it is). secured: the dialog's secured mode, which refuses the default.
std::string SecondGenerationNmkProblem(std::string_view nmk, std::string_view defaultNmk,
                                       bool secured);
// Rule C where a password meets its console line: why the secured network may not take it
// (empty when it may); the open network takes any. secured: the secured mode was chosen.
std::string ThirdGenerationNmkProblem(std::string_view nmk, std::string_view defaultNmk,
                                      bool secured);
// Rule B for a whole key: four groups of four letters joined with "-" (either case; the line
// sends it in upper case). Why not, or empty when it is one.
std::string SecondGenerationKeyProblem(std::string_view dak);

// Whether text may go into a console line: no blank and no control character.
bool SendableWord(std::string_view text);
// Whether text is whole UTF-8, which the registry keeps as it is; other bytes (a device's reply)
// would read back changed, so such a password is not stored.
bool StorableText(std::string_view text);

}  // namespace powerlinekeys
