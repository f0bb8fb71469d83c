#include "CRollback.h"

#include "CLogFile.h"
#include "CNetIfaceList.h"
#include "DisableEnableConnections.h"
#include "HostDirectory.h"
#include "PcNetwork.h"

#include <cctype>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelix {

namespace {

constexpr const char* kNteSection = "NTEContext";

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

CRollback::CRollback(PcNetwork& network) : network_(network), journal_(JournalPath()) {}

std::string CRollback::JournalPath() { return GetHostDirectory() + "rback.ini"; }
std::string CRollback::ResultPath() { return GetHostDirectory() + "result.ini"; }
std::string CRollback::InterfacesKeyPath(const std::string& guid) {
  return "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\" + guid;
}

bool CRollback::IsBracedGuid(const std::string& text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string CRollback::TrustedExportFile(const std::string& guid) {
  if (!IsBracedGuid(guid)) return {};
  std::string path = GetHostDirectory() + upper(guid);
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return {};
  return path;
}

bool CRollback::appendUnique(const char* section, const std::string& value) {
  journal_.Reload();
  unsigned n = 0;
  for (;; ++n) {
    auto existing = journal_.Get(section, std::to_string(n));
    if (!existing) break;
    if (*existing == value) return true;  // already journalled: the first entry says it all
  }
  return journal_.Set(section, std::to_string(n), value);
}

bool CRollback::RecordSwitchedOn(const std::string& pnpId) { return appendUnique("ON", pnpId); }

bool CRollback::RecordSwitchedOff(const std::string& pnpId) { return appendUnique("OFF", pnpId); }

bool CRollback::RecordInterfaceParams(const std::string& guid) {
  if (!IsBracedGuid(guid)) return false;
  std::string name = upper(guid);
  journal_.Reload();
  for (unsigned n = 0;; ++n) {
    auto existing = journal_.Get("PARAMS", std::to_string(n));
    if (!existing) break;
    if (strcasecmp(existing->c_str(), name.c_str()) == 0 && !TrustedExportFile(name).empty()) return true;
  }
  // The export is on disk before the journal names it, and both before the settings change.
  std::string file = GetHostDirectory() + name;
  if (!network_.ExportInterfaceSettings(name, file)) return false;
  chmod(file.c_str(), 0644);
  SyncFileToDisk(file);
  return appendUnique("PARAMS", name);
}

unsigned CRollback::RecordNteContext(uint32_t context) {
  journal_.Reload();
  unsigned number = static_cast<unsigned>(journal_.GetNumber(kNteSection, "COUNT", 0)) + 1;
  bool ok = journal_.SetAll({{kNteSection, std::string(kNteSection) + std::to_string(number), std::to_string(context)},
                             {kNteSection, "COUNT", std::to_string(number)}});
  return ok ? number : 0;
}

bool CRollback::ClearNteContext(unsigned number) {
  journal_.Reload();
  return journal_.Set(kNteSection, std::string(kNteSection) + std::to_string(number), "0");
}

uint32_t CRollback::ReadNteContext(unsigned number) const {
  return static_cast<uint32_t>(journal_.GetNumber(kNteSection, std::string(kNteSection) + std::to_string(number), 0));
}

bool CRollback::IsFoundInterfaceGuid(const std::string& guid) const {
  ProfileFile result(ResultPath());
  for (unsigned n = 0;; ++n) {
    std::string section = "IFACE_" + std::to_string(n);
    std::string found = result.GetString(section, "GUID");
    if (found.empty() || result.GetString(section, "PNPID").empty()) return false;
    if (IsBracedGuid(found) && strcasecmp(found.c_str(), guid.c_str()) == 0) return true;
  }
}

bool CRollback::IsFoundInterfacePnp(const std::string& pnpId) const {
  ProfileFile result(ResultPath());
  for (unsigned n = 0;; ++n) {
    std::string section = "IFACE_" + std::to_string(n);
    std::string pnp = result.GetString(section, "PNPID");
    if (result.GetString(section, "GUID").empty() || pnp.empty()) return false;
    if (pnp.find(pnpId) != std::string::npos) return true;
  }
}

bool CRollback::restartAllInterfaces() {
  CNetIfaceList list;
  list.RefreshInterfaces(network_);
  bool ok = true;
  for (const auto& iface : list.Items()) {
    ok = iface.SetEnabled(network_, false) && ok;
    ok = iface.SetEnabled(network_, true) && ok;
  }
  return ok;
}

void CRollback::deleteRecordedAddresses() {
  unsigned count = static_cast<unsigned>(journal_.GetNumber(kNteSection, "COUNT", 0));
  for (unsigned i = 1; i <= count; ++i) {
    uint32_t context = ReadNteContext(i);
    if (context != 0) network_.DeleteAddress(context);
  }
}

bool CRollback::restoreInterfaceParams() {
  CLogFile log;
  bool ok = true;
  for (unsigned n = 0;; ++n) {
    auto guid = journal_.Get("PARAMS", std::to_string(n));
    if (!guid || guid->empty()) break;
    if (IsFoundInterfaceGuid(*guid)) continue;
    std::string file = TrustedExportFile(*guid);
    if (file.empty()) {
      log.Write("Rollback: saved settings refused: ", *guid);
      ok = false;
      continue;
    }
    if (!network_.ImportInterfaceSettings(upper(*guid), file)) {
      log.Write("Rollback: saved settings not imported: ", *guid);
      ok = false;
      continue;
    }
    auto pnp = network_.PnpInstanceIdOfGuid(upper(*guid));
    if (!pnp || pnp->empty() || DisableEnableConnections(network_, *pnp, false) < 0) ok = false;
  }
  return ok;
}

bool CRollback::restoreAdapters(const char* section, bool enable) {
  bool ok = true;
  for (unsigned n = 0;; ++n) {
    auto pnp = journal_.Get(section, std::to_string(n));
    if (!pnp || pnp->empty()) break;
    if (IsFoundInterfacePnp(*pnp)) continue;
    if (DisableEnableConnections(network_, *pnp, enable) < 0) ok = false;
  }
  return ok;
}

bool CRollback::Run(bool full) {
  replay_ = false;
  journal_.Reload();
  bool ok = true;
  if (full) {
    ok = restartAllInterfaces();
    // A restart drops the added addresses on some platforms, not on every one: remove them too.
    deleteRecordedAddresses();
  } else {
    deleteRecordedAddresses();
  }
  ok = restoreInterfaceParams() && ok;
  ok = restoreAdapters("OFF", false) && ok;
  ok = restoreAdapters("ON", true) && ok;
  return ok;
}

void CRollback::DeleteRollbackJournal() { DeleteFileQuietly(JournalPath()); }

}  // namespace pelix
