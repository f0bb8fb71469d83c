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
// Logs "label := value" (the value masked after a secret label) and stores what the label means
// in the state. An empty constant never matches, so an empty label changes nothing.
void ParseReplyLine(TSetup& state, const std::string& label, const std::string& value);

// Words after which a device reply holds a secret ("PPP password : x", "WPA-PSK key = y"), in
// upper case. A reply may hold secrets the wizard was never told, such as the provider's
// password in a diagnosis started from the menu.
const std::vector<std::string>& SecretReplyLabels();
// A reply as it may be logged: on each line (lines end at CR or LF), the value after a secret
// label is replaced by "*****". A label is one of the words above, in any case, not part of a
// longer word, followed by at most 32 characters of label text (letters, digits, blanks,
// "_-./()") and then ':' or '='; the value is the rest of the line after the separators and
// blanks.
std::string MaskSecretValues(const std::string& reply);
// The values MaskSecretValues replaces, without their trailing blanks, one per line at most, in
// the order of the lines: what a log that also cuts them elsewhere must know of the reply.
std::vector<std::string> SecretValues(const std::string& reply);
