#pragma once
// Keeps the user's channel set-up between runs in Channels.xml in the program folder: the
// channel list, the LAN settings, the provider login and the chosen names. The file holds the
// provider password, so it is written atomically with mode 0600.

#include "Ordana/engine/TXML.h"

#include <string>

class TSetup;
class TXMLProvider;

class TXMLChannel : public TXML {
 public:
  TXMLChannel(TSetup& state, TXMLProvider& providers);

  // False when there is no file, or after a channel with a bad number or Boolean, which
  // deletes the file (the channels read before it stay). A malformed file throws XmlFileError.
  bool Load();
  // deleteOnly: remove the file (no error when missing). Write errors throw.
  void Save(bool deleteOnly);

  std::string FileName() const;

 private:
  TSetup& state_;
  TXMLProvider& providers_;
};

extern TXMLChannel* XMLChannel;
