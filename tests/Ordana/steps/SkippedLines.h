#pragma once
// The result page's values that console lines of a rendered script write, the lines named by
// their text (the first line of that text): what skipping them leaves not confirmed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "Ordana/steps/shared/WanPlan.h"

class TSetup;

// Where the lines named stand in the script, in the order named.
inline std::vector<std::size_t> SkippedIndicesOf(const wan::RenderedPlan& rendered,
                                                 const std::vector<std::string>& skipped) {
  EXPECT_EQ(rendered.shows.size(), rendered.lines.size());
  std::vector<std::size_t> at;
  for (const std::string& line : skipped) {
    const auto found = std::find(rendered.lines.begin(), rendered.lines.end(), line);
    EXPECT_NE(found, rendered.lines.end()) << "the script has no line \"" << line << "\"";
    if (found != rendered.lines.end())
      at.push_back(static_cast<std::size_t>(found - rendered.lines.begin()));
  }
  return at;
}

inline wan::ShownValues SkippedValuesOf(const wan::RenderedPlan& rendered,
                                        const std::vector<std::string>& skipped) {
  return wan::SkippedValues(rendered, SkippedIndicesOf(rendered, skipped));
}

// A case of a table of skipped lines: the state the script is made for, the lines skipped and the
// result page's keys they leave not confirmed.
struct SkippedCase {
  const char* name;
  void (*set)(TSetup&);
  std::vector<std::string> skipped;
  std::vector<std::string> unconfirmed;
};

inline void PrintTo(const SkippedCase& c, std::ostream* out) { *out << c.name; }
