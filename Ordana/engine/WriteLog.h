#pragma once
// The wizard's log, LOG.TXT in the program folder. Every entry loses each
// password and key the wizard state holds before anything else is done to it;
// logging never throws and never shows anything.

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// A normal entry: a line break (unless the file is empty), "<date time>  ", the text.
void WriteLog(const QString& text);
// The same operation under the name the step engine and the sessions use.
void WriteLogLine(const QString& text);
// Console output as it arrives: continues the current line. A tail that could
// be the start of a secret is held back until the next raw entry shows
// whether it is one, so a secret split across chunks is cut as well.
void WriteLogRaw(const QString& text);

// The text after the secrets of the wizard state, the model code and the
// terminal save-cursor pairs are cut and the other control bytes (but tab and
// line ends) escaped as "\x1b"; what the log writes.
std::string CleanLogText(const std::string& text);
// The same with the secrets given (a copy of a log made outside the log's own path).
std::string CleanLogText(const std::string& text, const std::vector<std::string>& secrets);

// A device's reply as an entry holds it: each line break (CR LF, LF CR, a lone CR or LF) written
// as CR LF with the next line indented by two blanks, and every other control byte but tab
// escaped as "\x1b", so that text the device passes on (a network name from the air) can neither
// act on a terminal nor start a line that reads as an entry of the log's own.
std::string ReplyLogText(std::string_view reply);

// Appends Data to FileName (created with mode 0600 when missing), with CR LF
// before it when NewLine is set and the file is not empty. Throws
// std::system_error when the file cannot be opened or written.
void AppendToFile(const std::string& data, const std::string& fileName, bool newLine);
