#include "Libraries/Pelix/core/CRollback.h"

#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "Libraries/Pelix/core/HostDirectory.h"
#include "Libraries/Pelix/core/PcNetwork.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/win/FileSafety.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

namespace pelix::core {

namespace {

constexpr const char* kNteSection = "NTEContext";
constexpr const char* kResolverSection = "RESOLVER";

std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::optional<std::string> ReadValue(const platform::win::IniFile& file, const std::string& section,
                                     const std::string& key) {
  if (!file.ValueExists(section, key)) return std::nullopt;
  return file.ReadString(section, key, "");
}

unsigned long ReadNumber(const platform::win::IniFile& file, const std::string& section,
                         const std::string& key) {
  return std::strtoul(file.ReadString(section, key, "0").c_str(), nullptr, 10);
}

// Plain decimal digits below 2^32 - 1, so that one more never wraps; no sign, no blanks.
std::optional<unsigned> ParseJournalNumber(std::string_view text) {
  uint32_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      number == UINT32_MAX)
    return std::nullopt;
  return number;
}

}  // namespace

// The journal names the PC's adapters and the settings it saved: it is the user's alone.
CRollback::CRollback(PcNetwork& network) : network_(network), journal_(JournalPath(), 0600) {}

std::string CRollback::JournalPath() { return GetHostDirectory() + "rback.ini"; }
std::string CRollback::ResultPath() { return GetHostDirectory() + "result.ini"; }
std::string CRollback::InterfacesKeyPath(const std::string& guid) {
  return "HKEY_LOCAL_"
         "MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\" +
         guid;
}

bool CRollback::IsBracedGuid(const std::string& text) {
  return platform::netcfg::IsBracedGuid(text);
}

std::string CRollback::TrustedExportFile(const std::string& guid) {
  if (!IsBracedGuid(guid)) return {};
  std::string path = GetHostDirectory() + Upper(guid);
  return platform::win::IsOwnUnsharedFile(path) ? path : std::string();
}

std::optional<std::string> CRollback::value(const std::string& section,
                                            const std::string& key) const {
  return ReadValue(journal_, section, key);
}

bool CRollback::Write(const std::string& section, const std::string& key, const std::string& text) {
  try {
    journal_.WriteString(section, key, text);
    return true;
  } catch (const platform::win::IniFileError& e) {
    CLogFile().Write("Rollback journal not written: ", e.what());
    return false;
  }
}

bool CRollback::AppendUnique(const char* section, const std::string& text) {
  unsigned n = 0;
  for (;; ++n) {
    auto existing = value(section, std::to_string(n));
    if (!existing) break;
    if (*existing == text) return true;  // already journalled: the first entry says it all
  }
  return Write(section, std::to_string(n), text);
}

// The first switch of an adapter tells the state the PC had; a later switch back must not add
// an entry to the other section, or the rollback (OFF before ON) would end in the wrong state.
// Entries name an adapter by hardware id or by instance id, one containing the other, as the
// switching matches them.
bool CRollback::JournalledIn(const char* section, const std::string& text) const {
  for (unsigned n = 0;; ++n) {
    auto existing = value(section, std::to_string(n));
    if (!existing) return false;
    if (!existing->empty() && !text.empty() &&
        (existing->find(text) != std::string::npos || text.find(*existing) != std::string::npos))
      return true;
  }
}

bool CRollback::RecordSwitchedOn(const std::string& pnpId) {
  return JournalledIn("OFF", pnpId) || AppendUnique("ON", pnpId);
}

bool CRollback::RecordSwitchedOff(const std::string& pnpId) {
  return JournalledIn("ON", pnpId) || AppendUnique("OFF", pnpId);
}

bool CRollback::RecordInterfaceParams(const std::string& guid) {
  if (!IsBracedGuid(guid)) return false;
  std::string name = Upper(guid);
  for (unsigned n = 0;; ++n) {
    auto existing = value("PARAMS", std::to_string(n));
    if (!existing) break;
    if (strcasecmp(existing->c_str(), name.c_str()) == 0 && !TrustedExportFile(name).empty())
      return true;
  }
  // The rollback switches a restored interface off to apply its settings; the interface was on,
  // so the journal must switch it on again, whether or not the caller listed it already.
  auto pnp = network_.PnpInstanceIdOfGuid(name);
  if (!pnp || pnp->empty() || !RecordSwitchedOn(*pnp)) return false;
  // The export is on disk before the journal names it, and both before the settings change.
  std::string file = GetHostDirectory() + name;
  if (!network_.ExportInterfaceSettings(name, file) || !RecordResolverState(name)) return false;
  // The export holds the PC's addresses, routes and name servers: the user's alone.
  std::error_code ignored;
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ignored);
  platform::win::SyncFileToDisk(file);
  return AppendUnique("PARAMS", name);
}

// COUNT is believed only as far as the entries go: a damaged one (not a number, or past the last
// entry) would otherwise make the rollback count for hours or the next record wrap to entry 0.
CRollback::NteEntries CRollback::ReadNteEntries() const {
  NteEntries entries;
  const std::string prefix = kNteSection;
  for (const auto& key : journal_.ReadSection(kNteSection)) {
    if (key.size() <= prefix.size() || strncasecmp(key.c_str(), prefix.c_str(), prefix.size()) != 0)
      continue;
    if (auto number = ParseJournalNumber(std::string_view(key).substr(prefix.size()));
        number && *number > 0)
      entries.numbers.push_back(*number);
  }
  std::sort(entries.numbers.begin(), entries.numbers.end());
  entries.numbers.erase(std::unique(entries.numbers.begin(), entries.numbers.end()),
                        entries.numbers.end());
  const unsigned last = entries.numbers.empty() ? 0 : entries.numbers.back();
  auto countText = value(kNteSection, "COUNT");
  if (!countText) {
    entries.count = 0;
    return entries;
  }
  auto count = ParseJournalNumber(*countText);
  if (count && *count <= last) {
    entries.count = *count;
  } else {
    CLogFile().Write("Rollback journal damaged, read as far as its entries go: [NTEContext] COUNT=",
                     *countText);
    entries.count = last;
  }
  return entries;
}

// The first state journalled for an interface is the one the PC had. The state goes in before the
// key that names it, so a kill between the two leaves nothing a rollback would read.
bool CRollback::RecordResolverState(const std::string& guid) {
  unsigned n = 0;
  for (;; ++n) {
    auto existing = value(kResolverSection, std::to_string(n));
    if (!existing) break;
    if (strcasecmp(existing->c_str(), guid.c_str()) == 0) return true;
  }
  auto state = network_.ResolverState(guid);
  if (!state) return false;
  if (state->empty()) return true;  // no resolver configured: nothing to put back
  return Write(kResolverSection, "STATE" + std::to_string(n), *state) &&
         Write(kResolverSection, std::to_string(n), guid);
}

// Latest first, so the state the PC had before the first change is the one left.
bool CRollback::RestoreResolverStates() {
  unsigned count = 0;
  while (value(kResolverSection, std::to_string(count))) ++count;
  bool ok = true;
  for (unsigned n = count; n-- > 0;) {
    auto guid = value(kResolverSection, std::to_string(n));
    if (!guid || !IsBracedGuid(*guid) || IsFoundInterfaceGuid(*guid)) continue;
    auto state = value(kResolverSection, "STATE" + std::to_string(n));
    if (!state || !network_.RestoreResolverState(Upper(*guid), *state)) {
      CLogFile().Write("Rollback: DNS resolver not restored: ", *guid);
      ok = false;
    }
  }
  return ok;
}

unsigned CRollback::RecordNteContext(uint32_t context) {
  // The entry first, then the count: a kill between the two leaves an entry past the count,
  // which nothing reads and the next record overwrites.
  unsigned number = ReadNteEntries().count + 1;
  bool ok = Write(kNteSection, std::string(kNteSection) + std::to_string(number),
                  std::to_string(context)) &&
            Write(kNteSection, "COUNT", std::to_string(number));
  return ok ? number : 0;
}

bool CRollback::ClearNteContext(unsigned number) {
  return Write(kNteSection, std::string(kNteSection) + std::to_string(number), "0");
}

uint32_t CRollback::ReadNteContext(unsigned number) const {
  return static_cast<uint32_t>(
      ReadNumber(journal_, kNteSection, std::string(kNteSection) + std::to_string(number)));
}

bool CRollback::IsFoundInterfaceGuid(const std::string& guid) const {
  platform::win::IniFile result(ResultPath());
  for (unsigned n = 0;; ++n) {
    std::string section = "IFACE_" + std::to_string(n);
    std::string found = result.ReadString(section, "GUID", "");
    if (found.empty() || result.ReadString(section, "PNPID", "").empty()) return false;
    if (IsBracedGuid(found) && strcasecmp(found.c_str(), guid.c_str()) == 0) return true;
  }
}

bool CRollback::IsFoundInterfacePnp(const std::string& pnpId) const {
  platform::win::IniFile result(ResultPath());
  for (unsigned n = 0;; ++n) {
    std::string section = "IFACE_" + std::to_string(n);
    std::string pnp = result.ReadString(section, "PNPID", "");
    if (result.ReadString(section, "GUID", "").empty() || pnp.empty()) return false;
    if (pnp.find(pnpId) != std::string::npos) return true;
  }
}

bool CRollback::RestartAllInterfaces() {
  CNetIfaceList list;
  list.RefreshInterfaces(network_);
  bool ok = true;
  for (const auto& iface : list.Items()) {
    ok = iface.SetEnabled(network_, false) && ok;
    ok = iface.SetEnabled(network_, true) && ok;
  }
  return ok;
}

void CRollback::DeleteRecordedAddresses() {
  const NteEntries entries = ReadNteEntries();
  for (unsigned number : entries.numbers) {
    if (number > entries.count) break;
    uint32_t context = ReadNteContext(number);
    if (context != 0) network_.DeleteAddress(context);
  }
}

bool CRollback::RestoreInterfaceParams() {
  CLogFile log;
  bool ok = true;
  for (unsigned n = 0;; ++n) {
    auto guid = value("PARAMS", std::to_string(n));
    if (!guid || guid->empty()) break;
    if (IsFoundInterfaceGuid(*guid)) continue;
    std::string file = TrustedExportFile(*guid);
    if (file.empty()) {
      log.Write("Rollback: saved settings refused: ", *guid);
      ok = false;
      continue;
    }
    if (!network_.ImportInterfaceSettings(Upper(*guid), file)) {
      log.Write("Rollback: saved settings not imported: ", *guid);
      ok = false;
      continue;
    }
    auto pnp = network_.PnpInstanceIdOfGuid(Upper(*guid));
    if (!pnp || pnp->empty() || DisableEnableConnections(network_, *pnp, false) < 0) ok = false;
  }
  return ok;
}

bool CRollback::RestoreAdapters(const char* section, bool enable) {
  bool ok = true;
  for (unsigned n = 0;; ++n) {
    auto pnp = value(section, std::to_string(n));
    if (!pnp || pnp->empty()) break;
    if (IsFoundInterfacePnp(*pnp)) continue;
    if (DisableEnableConnections(network_, *pnp, enable) < 0) ok = false;
  }
  return ok;
}

bool CRollback::Run(bool full) {
  replay_ = false;
  bool ok = true;
  if (full) {
    ok = RestartAllInterfaces();
    // A restart drops the added addresses on some platforms, not on every one: remove them too.
    DeleteRecordedAddresses();
  } else {
    DeleteRecordedAddresses();
  }
  ok = RestoreInterfaceParams() && ok;
  ok = RestoreAdapters("OFF", false) && ok;
  ok = RestoreAdapters("ON", true) && ok;
  // Switching interfaces on applies their DNS servers: the saved resolver state goes back last.
  ok = RestoreResolverStates() && ok;
  return ok;
}

// The interface exports the journal names go with it: nothing reads them after it. The journal
// goes first, so that a stop between the two never leaves a journal naming a missing export.
void CRollback::DeleteRollbackJournal() {
  std::vector<std::string> exports;
  try {
    const platform::win::IniFile journal(JournalPath());
    for (unsigned n = 0;; ++n) {
      const auto guid = ReadValue(journal, "PARAMS", std::to_string(n));
      if (!guid || guid->empty()) break;
      if (std::string file = TrustedExportFile(Upper(*guid)); !file.empty())
        exports.push_back(std::move(file));
    }
  } catch (const std::exception&) {
    // An unreadable journal names no export to remove.
  }
  DeleteFileQuietly(JournalPath());
  for (const std::string& file : exports) DeleteFileQuietly(file);
}

}  // namespace pelix::core
