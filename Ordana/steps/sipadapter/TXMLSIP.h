#pragma once
// The last SIP account between runs: SIP.xml in the program folder holds the chosen provider's
// name, the phone number, the login and the password, every name and value in the text codec.
// The SIP provider page reads it once per run, on its first display; the SIP adapter set-up
// writes it from the wizard state before it configures the adapter.

#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/TXML.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TSetup;

// What the account file needs of a SIP provider.
struct SipProviderEntry {
  int32_t id = 0;         // ID_SIP
  int32_t parentId = -1;  // ID_SIP_PARENT; -1 for an operator of its own
  int32_t number = 0;     // NUM_PP, by which the wizard state remembers the provider
  std::string name;       // NAME_PROVIDER
};

class TXMLSIP : public TXML {
 public:
  // providers: the SIP provider list in its order, as the provider store has it at the time of
  // the call; without it no provider is known.
  explicit TXMLSIP(TSetup& setup, std::function<std::vector<SipProviderEntry>()> providers = {});

  // Reads SIP.xml into the wizard state's SIP phone, login and password and, when the file
  // names a known provider, its provider and operator numbers; a later record overrides an
  // earlier one. No file: the phone, login and password become empty, result false. A file
  // that is not well-formed or holds a damaged record: result false, LastError names the fault,
  // and the wizard state and the file stay as they were.
  bool Load();
  // Delete false: writes SIP.xml from the wizard state, replacing the file; Delete true only
  // removes it. Throws XmlFileError (or std::filesystem::filesystem_error) when that fails.
  void Save(bool Delete);
  // Save(false) where the file is the PC's copy for the next run (the SIP adapter's set-up): one
  // that cannot be written costs that copy, not the set-up. The failure is logged ("The SIP
  // account is not kept in <file>: <why>; the adapter is set up all the same"), never raised.
  void KeepCopy(const std::function<void(const std::string&)>& log);

  // The "not yet read" mark: the main window sets it at start, so that the provider page reads
  // the file once per run.
  bool NotYetRead = false;
  // Load, when the mark is set, after clearing it; false without reading otherwise.
  bool LoadOncePerRun();

  std::filesystem::path FileName() const;

 private:
  TSetup& setup_;
  std::function<std::vector<SipProviderEntry>()> providers_;
  // The password the file holds, for the log to cut even after the wizard state let it go.
  LogSecrets::Entry filePassword_;
};
