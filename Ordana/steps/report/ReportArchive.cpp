/*
 * Names the short report's archive by the shared diagnostic scheme and lists its members; the list
 * is built once, on the first call.
 */
#include "Ordana/steps/report/ReportArchive.h"

#include "Ordana/steps/shared/DiagArchive.h"

namespace sipreport {

std::string ProposedName(const QDateTime& now) { return diagarchive::ArchiveName("SIP", now); }

const std::vector<std::string>& MemberNames() {
  static const std::vector<std::string> names = {"adaplist.txt", "adapsett.txt", "internet.txt",
                                                 "log.txt", "adap.oid"};
  return names;
}

}  // namespace sipreport
