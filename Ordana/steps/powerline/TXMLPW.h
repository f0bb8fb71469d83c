#pragma once
// The HomePlug AV network password (NMK) between runs: PW.xml in the program folder, written by
// the powerline bridge set-up and read back into the wizard state's Nmk; every name and value
// in the text codec.

#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/TXML.h"

class TSetup;

class TXMLPW : public TXML {
 public:
  explicit TXMLPW(TSetup& setup);

  // Reads PW.xml into the wizard state's Nmk; a later record overrides an earlier one. No file:
  // false, Nmk unchanged. A file that is not well-formed or holds a damaged record: false,
  // LastError names the fault, and Nmk and the file stay as they were.
  bool Load();
  // Delete false: writes PW.xml from the wizard state's Nmk, replacing the file; Delete true
  // only removes it. Throws XmlFileError (or std::filesystem::filesystem_error) when that fails.
  void Save(bool Delete);

  std::filesystem::path FileName() const;

 private:
  TSetup& setup_;
  // The key the file holds, for the log to cut even after the wizard state let it go.
  LogSecrets::Entry fileKey_;
};
