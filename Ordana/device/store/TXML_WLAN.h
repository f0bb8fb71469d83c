#pragma once
// The Wi-Fi settings the wizard chose last (security mode, network name, key and channel) between
// runs: WLAN.xml in the program folder, every name and value in the text codec. The file holds
// the Wi-Fi key, so it is written atomically and readable by its owner only.

#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/TXML.h"

#include <filesystem>
#include <string>

class TSetup;

class TXML_WLAN : public TXML {
 public:
  explicit TXML_WLAN(TSetup& setup);

  // Reads WLAN.xml into the wizard state's WlanSecurity, WlanSsid, WlanKey, WlanChannel (and
  // WlanChannelNo when the channel is a number): true. A file whose first record is not called
  // WLAN reads nothing and is still true. No file, or a file that cannot be used (not
  // well-formed, a missing or damaged attribute, a mode that is no number from 0 to 4): the
  // defaults for the current device's model, false, and for a damaged file LoadFault names the
  // fault (also logged). Never changes the file.
  bool Load();
  // Writes WLAN.xml from the wizard state, replacing the file. Throws XmlFileError naming the
  // file when it cannot be written.
  void Save();

  // Security mode 0 (WPA2) for the models that default to it, 1 (WPA) for the others; a fresh
  // random network name and key; channel "6".
  void SetDefaults();

  std::filesystem::path FileName() const;
  // Why the last Load could not use the file; empty after a good read or a missing file.
  const std::string& LoadFault() const { return loadFault_; }

 private:
  TSetup& setup_;
  // The key the file holds, for the log to cut even after the wizard state let it go.
  LogSecrets::Entry fileKey_;
  std::string loadFault_;
};

// The Wi-Fi settings store of the running program (none until the main window creates it).
extern TXML_WLAN* XmlWlan;
