#pragma once
#include "Platform/win/IniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelix::core {

class PcNetwork;

// The journal of the PC changes a search makes (rback.ini in the host folder) and their rollback.
// Every change is written to the journal, and the journal to disk, before the change is made, so
// whatever moment the process dies at, a later rollback finds everything it must undo.
//
//   [ON]        n = plug-and-play id to switch on again
//   [OFF]       n = plug-and-play id to switch off again
//   [PARAMS]    n = braced GUID of an interface whose TCP/IP settings were saved to the file of
//                   that name in the host folder
//   [NTEContext] COUNT, NTEContext1.. = context numbers of added addresses (0: nothing to remove)
//
// Keys of ON, OFF and PARAMS take the first free number, so a second search before a rollback adds
// to the first search's entries instead of overwriting them. An adapter is journalled once, in
// the section its first switch put it in: that entry restores the state the PC had.
class CRollback {
 public:
  explicit CRollback(PcNetwork& network);

  static std::string JournalPath();
  static std::string ResultPath();
  static std::string InterfacesKeyPath(const std::string& guid);

  bool RecordSwitchedOn(const std::string& pnpId);
  bool RecordSwitchedOff(const std::string& pnpId);
  // Saves the interface's TCP/IP settings to the file {G} in the host folder and journals G, and
  // the interface as one to switch on again. An interface already journalled keeps its first
  // saved settings (the ones the PC had). The DNS resolver's state is journalled with them, and
  // the rollback puts it back after the interfaces.
  bool RecordInterfaceParams(const std::string& guid);

  // Journals an address context: reads COUNT, writes NTEContext<COUNT+1> and COUNT+1. Returns the
  // key number used, 0 when the journal could not be written.
  unsigned RecordNteContext(uint32_t context);
  // Marks a journalled context as nothing to remove (the addition it announced did not happen).
  bool ClearNteContext(unsigned number);
  uint32_t ReadNteContext(unsigned number) const;

  bool Run(bool full);

  bool IsFoundInterfaceGuid(const std::string& guid) const;
  bool IsFoundInterfacePnp(const std::string& pnpId) const;

  bool Replaying() const { return replay_; }

  // The journal, and the interface exports it names.
  static void DeleteRollbackJournal();

  // A braced GUID, 38 characters of the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
  static bool IsBracedGuid(const std::string& text);
  // The export file of G in the host folder when it is one this server wrote: a plain file (no
  // link) owned by us and writable by nobody else. Empty when it is not.
  static std::string TrustedExportFile(const std::string& guid);

 private:
  // The numbers of the address entries present, ascending, and the count that holds of them.
  struct NteEntries {
    std::vector<unsigned> numbers;
    unsigned count = 0;
  };
  NteEntries ReadNteEntries() const;
  std::optional<std::string> value(const std::string& section, const std::string& key) const;
  bool Write(const std::string& section, const std::string& key, const std::string& value);
  bool JournalledIn(const char* section, const std::string& value) const;
  bool AppendUnique(const char* section, const std::string& value);
  bool RestartAllInterfaces();
  void DeleteRecordedAddresses();
  bool RestoreInterfaceParams();
  bool RecordResolverState(const std::string& guid);
  bool RestoreResolverStates();
  bool RestoreAdapters(const char* section, bool enable);

  PcNetwork& network_;
  platform::win::IniFile journal_;  // every write is on disk (fsync) before it returns
  bool replay_ = true;
};

}  // namespace pelix::core
