#pragma once
// The short report for support: a ZIP archive of the PC's network reports and the wizard's log,
// named "SIP" + the local date and time + ".ZIP" unless the user chose a file.

#include <string>
#include <vector>

class QDateTime;

namespace sipreport {

// "SIP" + yyMMddHHmmss + ".ZIP": two reports a second apart get different names.
std::string ProposedName(const QDateTime& now);
// The archive's members, in their order, each under its bare name.
const std::vector<std::string>& MemberNames();

}  // namespace sipreport
