/*
 * Turns a dial rule's text into regular expressions for the rule player. Pattern rewrites the
 * notation, the "x" run and "#"/"*" into an anchored expression. PrefixPattern splits that
 * expression into tokens and joins each ever longer beginning, with optional lengths, as
 * alternatives. StripCount and DialledNumber give the digits dropped and the number actually
 * dialled.
 */
#include "Ordana/steps/dialplan/DialPatterns.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Platform/regexpr/TRegExpr.h"

namespace dialplan {

namespace {

// An escaped "#", an escaped "*", one digit, a class with its repetition, or a class alone.
constexpr const char* kToken =
    R"(\\x23|\\\*|[0-9]{1}|\[[0-9\-\*\#]{1,}\]\{[0-9\,]{1,}\}|\[[0-9\\\-\*\#]{1,}\])";

void EraseAll(std::string& text, std::string_view part) {
  // The search restarts at the same index after each erase, because the following text has moved
  // up into it.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

void ReplaceAll(std::string& text, std::string_view part, std::string_view by) {
  // The search resumes after the inserted text, so a replacement that holds the searched part ("*"
  // by "\*") is not replaced again.
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + by.size()))
    text.replace(at, part.size(), by);
}

std::vector<std::string> Tokens(const std::string& pattern) {
  platform::regexpr::TRegExpr token(kToken);
  std::vector<std::string> tokens;
  // Characters that fit no token, such as "^", "$" and "\b", are skipped, so the tokens keep only
  // the number's parts, in order.
  for (bool found = token.Exec(pattern); found; found = token.ExecNext())
    tokens.push_back(token.Match());
  return tokens;
}

// "{n}" becomes "{0,n}" and "{n,}" becomes "{0,}"; a token without a repetition stays.
std::string OptionalInLength(const std::string& token) {
  const std::size_t open = token.find('{');
  if (open == std::string::npos) return token;
  const std::string head = token.substr(0, open + 1);
  const std::string repetition = token.substr(open + 1);
  if (repetition.find(',') != std::string::npos) return head + "0,}";
  // "{10}" gives "{0,10}": the digits up to the closing brace are kept.
  return head + "0," + repetition.substr(0, repetition.find('}') + 1);
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string Pattern(const std::string& rule) {
  std::string text = rule;
  for (std::string_view notation : {" ", ",", "<", ">", "S0"}) EraseAll(text, notation);
  // "\b" after a last character that is no word character never matches at the end.
  const bool wordEnd = text.empty() || (text.back() != '#' && text.back() != '*');
  text = "^" + text + (wordEnd ? "$\\b" : "$");
  const auto digits = std::count(text.begin(), text.end(), 'x');
  if (digits > 0) {
    // Trace: "8xxxxxxxxxx" becomes "^8xxxxxxxxxx$\b"; its ten x's end at index 11, so the run
    // starts at 2, where "[0-9]{10}" is inserted after the x's go, giving "^8[0-9]{10}$\b". This
    // start assumes the x's stand together.
    const std::size_t run = text.rfind('x') - static_cast<std::size_t>(digits - 1);
    EraseAll(text, "x");
    // With a "." the run is open-ended from one digit fewer: "<8>10x." gives "^810[0-9]{0,}$\b"
    // once the "." is erased.
    const std::string repetition = text.find('.') != std::string::npos
                                       ? "{" + std::to_string(digits - 1) + ",}"
                                       : "{" + std::to_string(digits) + "}";
    text.insert(run, "[0-9]" + repetition);
    EraseAll(text, ".");
  }
  // The escaping comes after the word-end test, which needs the raw "#" or "*".
  ReplaceAll(text, "#", "\\x23");
  ReplaceAll(text, "*", "\\*");
  return text;
}

std::string PrefixPattern(const std::string& pattern) {
  const std::vector<std::string> tokens = Tokens(pattern);
  if (tokens.empty()) return {};
  std::string prefix, beginning;
  for (const std::string& token : tokens) {
    beginning += OptionalInLength(token);
    if (!prefix.empty()) prefix += '|';
    // For "^8[0-9]{10}$\b" the tokens "8" and "[0-9]{10}" give "^8$", then "^8[0-9]{0,10}$".
    prefix += "^" + beginning + "$";
  }
  // As the whole pattern ends: with "\b" only after a word character.
  if (EndsWith(pattern, "$\\b")) prefix += "\\b";
  return prefix;
}

int32_t StripCount(const std::string& rule) {
  const std::size_t open = rule.find('<');
  const std::size_t close = rule.find('>');
  // A ">" before the first "<" counts as no pair: ">8<" gives 0.
  if (open == std::string::npos || close == std::string::npos || close < open) return 0;
  const std::string_view inside = std::string_view(rule).substr(open + 1, close - open - 1);
  return static_cast<int32_t>(
      std::count_if(inside.begin(), inside.end(), [](char c) { return c != ',' && c != ' '; }));
}

std::string DialledNumber(const std::string& number, int32_t stripCount,
                          const std::string& substitution) {
  std::string prefix = substitution;
  std::erase_if(prefix, [](char c) { return c == 'w' || c == ' '; });
  // A negative count strips nothing, and a count past the number's length strips all of it:
  // "88001234567" with 1 and substitution "w8 " gives "8" + "8001234567".
  const auto strip = std::min(number.size(), static_cast<std::size_t>(std::max(stripCount, 0)));
  return prefix + number.substr(strip);
}

}  // namespace dialplan
