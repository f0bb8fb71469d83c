/*
 * Compiles an ECMAScript std::regex and keeps the input and the spans of the last match, so
 * ExecNext can resume after it and the accessors read from the stored input.
 */
#include "Platform/regexpr/TRegExpr.h"

namespace platform::regexpr {

void TRegExpr::SetExpression(std::string_view expression) {
  std::string text(expression);
  try {
    // The expression is compiled into a temporary that is assigned only on success, so a bad
    // expression leaves every member as it was.
    regex_ = std::regex(text, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    throw BadExpression("bad regular expression \"" + text + "\": " + e.what());
  }
  expression_ = std::move(text);
  compiled_ = true;
  groups_.clear();
}

bool TRegExpr::Exec(std::string input) {
  input_ = std::move(input);
  return SearchFrom(0);
}

bool TRegExpr::Exec() { return SearchFrom(0); }

bool TRegExpr::ExecNext() {
  if (groups_.empty()) return false;
  const Span last = groups_.front();
  // For example, "x*" on "ab" matches empty at 0, so the next search starts at 1.
  return SearchFrom(static_cast<std::size_t>(last.pos) + (last.len > 0 ? last.len : 1));
}

bool TRegExpr::SearchFrom(std::size_t offset) {
  groups_.clear();
  // An offset equal to the size is allowed, so an empty match at the very end can still be found.
  if (!compiled_ || offset > input_.size()) return false;
  // Past the start, the character before the offset is there: "^" no longer matches and "\b"
  // sees the word it follows, as in a search that went on through the same text.
  const auto flags =
      offset > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default;
  std::smatch found;
  if (!std::regex_search(input_.cbegin() + static_cast<std::ptrdiff_t>(offset), input_.cend(),
                         found, regex_, flags))
    return false;
  for (const auto& group : found) {
    Span span;
    if (group.matched) {
      // Measured from the start of input_, not from the offset, so places stay absolute.
      span.pos = group.first - input_.cbegin();
      span.len = static_cast<std::size_t>(group.length());
    }
    groups_.push_back(span);
  }
  return true;
}

const TRegExpr::Span* TRegExpr::GroupSpan(std::size_t group) const {
  // A group outside the match (pos -1) is treated like one outside the expression.
  if (group >= groups_.size() || groups_[group].pos < 0) return nullptr;
  return &groups_[group];
}

std::ptrdiff_t TRegExpr::MatchPos(std::size_t group) const {
  const Span* span = GroupSpan(group);
  return span ? span->pos : -1;
}

std::size_t TRegExpr::MatchLen(std::size_t group) const {
  const Span* span = GroupSpan(group);
  return span ? span->len : 0;
}

std::string TRegExpr::Match(std::size_t group) const {
  const Span* span = GroupSpan(group);
  return span ? input_.substr(static_cast<std::size_t>(span->pos), span->len) : std::string();
}

}  // namespace platform::regexpr
