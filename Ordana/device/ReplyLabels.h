#pragma once
// Texts that device replies are read by: the fixed labels of the device information block and
// the reply constants of the current model and firmware (sections CONST and CH_INTERNET_ANSWER).

#include <string>
#include <vector>

class TXMLDevice;
class TSetup;

struct ReplyLabelTexts {
  std::string RasVersion, OsVersion, FirmwareVersion, BootbaseVersion, RomFileVersion,
      RomFileChecksum, FirmwareChecksum;
};
// Set by InitReplyLabels.
extern ReplyLabelTexts ReplyLabels;

// The constant keys in load order, CONST first, then CH_INTERNET_ANSWER.
const std::vector<std::string>& ReplyConstantKeys();
// The text of a reply constant; empty until loaded or when the firmware lacks it.
const std::string& ReplyConstant(const std::string& key);

void InitReplyLabels();
// Reloads every constant from the current model and firmware.
void LoadReplyConstants(TXMLDevice& database);
// Empty constants are left out of the mask lists: an empty mask would match every reply.
std::vector<std::string> GetDialFailureMasks();
std::vector<std::string> GetModemStateMasks();
std::vector<std::string> GetInetMasks();

void ParseAdslState(TSetup& state, const std::string& value);
// Logs "label := value" and stores what the label means in the state. An empty constant never
// matches, so an empty label changes nothing.
void ParseReplyLine(TSetup& state, const std::string& label, const std::string& value);
