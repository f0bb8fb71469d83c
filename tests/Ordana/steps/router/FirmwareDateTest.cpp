// The date of a firmware text, as the device-count decision compares the device's firmware with
// the newest one it knows.
#include "Ordana/steps/search/TNEW_A_CheckDevCount.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: a readable name, the firmware text handed to the parser, and the date
// expected from it.
struct DateCase {
  const char* name;
  const char* text;
  // Written as year*10000 + month*100 + day, so "05/14/2008" gives 2008*10000 + 5*100 + 14 =
  // 20080514; nullopt where the text holds no valid date.
  std::optional<int> date;
};

class FirmwareDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(FirmwareDate, FromTheTextAfterTheLastBar) {
  // The text is streamed on failure so the report shows which input was parsed.
  EXPECT_EQ(TNEW_A_CheckDevCount::ParseFirmwareDate(GetParam().text), GetParam().date)
      << GetParam().text;
}

// The rows expect the month first, as a number or as a name in any letter case. Only the text
// after the last bar counts, and blanks after it are skipped. Impossible days, day-first order,
// non-numeric parts and parts above 65535 give no date. Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareDate,
    ::testing::Values(DateCase{"MonthDayYear", "V2.0(AB.1) | 05/14/2008", 20080514},
                      DateCase{"MonthName", "V2.0(AB.1) | May 14, 2008", 20080514},
                      DateCase{"MonthNameInAnyCase", "V3 | dEC 1, 2010", 20101201},
                      DateCase{"LastBarCounts", "V1 | 01/02/2003 | 03/04/2011", 20110304},
                      DateCase{"BlanksAfterTheBar", "V1 |    12/31/2009", 20091231},
                      DateCase{"NoBarIsAllDate", "06/01/2009", 20090601},
                      DateCase{"DayBeforeMonthIsNoDate", "V1.10(BA.2) | 15/03/2010", std::nullopt},
                      DateCase{"ImpossibleDay", "V1 | 02/30/2009", std::nullopt},
                      DateCase{"UnknownMonthName", "V1 | Foo 14, 2008", std::nullopt},
                      DateCase{"NoDateAfterTheBar", "V1 |", std::nullopt},
                      DateCase{"OnlyBlanksAfterTheBar", "V1 |   ", std::nullopt},
                      DateCase{"NoSeparators", "V9.9(ZZ.9)", std::nullopt},
                      DateCase{"YearNotANumber", "V1 | 05/14/20x8", std::nullopt},
                      DateCase{"PartAbove65535", "V1 | 05/14/70000", std::nullopt},
                      DateCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
