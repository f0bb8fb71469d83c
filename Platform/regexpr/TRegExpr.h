#pragma once
// A regular expression searched for in an input text, match after match: Exec finds the first
// match, ExecNext the next one after it, and each match gives its text and its place (and those
// of its groups). The grammar is ECMAScript's: anchors "^" and "$", word boundaries "\b",
// classes, counted repetition "{n}", "{n,}", "{0,n}", alternation, escapes such as "\x23" and
// "\*".
//
//   platform::regexpr::TRegExpr digits("[0-9]+");
//   for (bool found = digits.Exec("a12b345"); found; found = digits.ExecNext())
//     use(digits.Match(), digits.MatchPos());   // "12" at 1, then "345" at 4
//
// Places are byte offsets into the input from 0; a group that took no part in the match has
// place -1 and an empty text.

#include <cstddef>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::regexpr {

// An expression the grammar does not accept; the message names it.
class BadExpression : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class TRegExpr {
 public:
  TRegExpr() = default;
  // Throws BadExpression.
  explicit TRegExpr(std::string_view expression) { SetExpression(expression); }

  // Throws BadExpression and keeps the expression it had. Forgets the last match.
  void SetExpression(std::string_view expression);
  const std::string& Expression() const { return expression_; }

  // Sets the input and searches it from its start; false when nothing matches (and always
  // before an expression is set).
  bool Exec(std::string input);
  // Searches the input again from its start.
  bool Exec();
  // Searches on after the last match (one character further after an empty match, so a search
  // that matches nothing still ends); false when there was no last match or no further one.
  bool ExecNext();

  const std::string& Input() const { return input_; }
  // Whether the last search found a match.
  bool Matched() const { return !groups_.empty(); }
  // The number of groups of the expression (group 0, the whole match, not counted).
  std::size_t GroupCount() const { return regex_.mark_count(); }
  // The place, length and text of the last match (group 0) or of one of its groups; -1, 0 and
  // "" without a match or for a group outside the expression or not in the match.
  std::ptrdiff_t MatchPos(std::size_t group = 0) const;
  std::size_t MatchLen(std::size_t group = 0) const;
  std::string Match(std::size_t group = 0) const;

 private:
  // Where a group of the last match lies in the input; pos -1 for a group not in the match.
  struct Span {
    std::ptrdiff_t pos = -1;
    std::size_t len = 0;
  };

  bool SearchFrom(std::size_t offset);
  const Span* GroupSpan(std::size_t group) const;

  std::string expression_;
  std::regex regex_;
  bool compiled_ = false;
  std::string input_;
  // Group 0 first; empty while there is no match.
  std::vector<Span> groups_;
};

}  // namespace platform::regexpr
