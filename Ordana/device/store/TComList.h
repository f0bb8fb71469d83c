#pragma once
// Turns the command texts of device.xml into console lines: each text is split at "$" into lines
// first and the placeholders ("<KEY>") are filled from the wizard state afterwards, so a value
// can never add a line. A value or provider script line with a control character (CR and LF
// above all) would still start a new console command, so it is refused with CommandValueError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TSetup;
class TXMLDevice;
class TXMLProvider;
class TPVC;

class CommandValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TCommandList {
  std::string Text;
  int32_t Channel = 0;
  double Key = 0;
};

std::string SpacesToUnderscores(const std::string& text);
bool SameKeyword(const std::string& a, const std::string& b);
std::string ReplaceTail(const std::string& text, const std::string& mark,
                        const std::string& newTail);

class TComList {
 public:
  TComList(TSetup& state, TXMLDevice& devices, TXMLProvider& providers);

  std::vector<TCommandList> Items;
  int32_t CurrentChannel = 0;

  std::vector<std::string> AddCommands(const std::string& section, const std::string& key);
  void GetConst(const std::string& section, const std::string& key, std::string& value);
  // Throws ConversionError for a bad VPI/VCI/WAN_IP_STATIC and CommandValueError for a value
  // with control characters.
  std::vector<std::string> BuildSetupScript();
  std::vector<std::string> GetLoginCommands();
  std::string SubstituteKeys(const std::string& line);
  std::string GetKeyValue(const std::string& key);

 private:
  const TPVC* Channel() const;
  void AddPreamble();
  void AddChannelCommands();
  void AddProviderScript();
  void AddPortMapping();
  void AddServiceCommands();
  void SortFrom(std::size_t first, bool byChannel = false);
  bool ProviderScriptWanted(const TPVC& channel);

  TSetup& state_;
  TXMLDevice& devices_;
  TXMLProvider& providers_;
  int32_t numGroup_ = 0, numPort_ = 0;
};

// A template that a step writes itself: named values fill "<name>" placeholders. Lines are split
// at "$" before the values go in, and values with control characters are refused, so a value
// (a Wi-Fi key, a password) cannot add console commands.
class TComX {
 public:
  void Clear();
  void AddLine(const std::string& line) { Lines.push_back(line); }
  void AddValue(const std::string& name, const std::string& value);
  bool SetValue(const std::string& name, const std::string& value);
  std::string GetValue(const std::string& name) const;
  // Throws CommandValueError for a value with control characters.
  std::vector<std::string> Expand() const;
  void ExpandInPlace() { Lines = Expand(); }

  std::vector<std::string> Lines, Names, Values;
};

extern TComList* ComList;
