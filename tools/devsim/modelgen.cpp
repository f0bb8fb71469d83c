// Makes both the readable device.xml and the devsim profiles from one source per sample model
// (data/models/*.xml), so the simulated consoles answer exactly the command texts and reply
// constants of the model database.
//
//   devsim-modelgen device-xml OUT SOURCE...   the models, without their consoles, as one database
//   devsim-modelgen profile SOURCE OUT [FIRMWARE] [NAME=VALUE...]
//                                               the model's console profile; FIRMWARE (one of the
//                                               model's versions) starts the device on an older
//                                               firmware than the newest, each NAME=VALUE
//                                               starts a device variable with another value, and
//                                               device.KEY=VALUE and ftp.KEY=VALUE add a key to
//                                               the profile's [device] or [ftp] section
//
// A source is a readable model element of device.xml with one more child, <console>, holding
// profile text in which {MODEL}, {FIRMWARE} (the newest) and {SECTION/KEY} (a text of the newest
// firmware) are filled in. Every other console command of the newest firmware is added as a
// command that answers "OK" (a prefix command up to its first placeholder); the EXIT command
// closes the session. {FIRMWARE} becomes the device variable firmware, which starts as the newest
// version and follows an uploaded image after a reboot. A console without an [ftp] section gets
// the device's usual one: port 21 serving rom-t, rom-0 and config.gz.

#include "Platform/xml/XmlDocument.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The model element's text without its console: from "<model" to the end, "<console" cut out.
std::string ModelText(const std::string& source, const std::string& path) {
  const auto start = source.find("<model");
  const auto console = source.find("<console");
  const auto consoleEnd = source.find("</console>");
  if (start == std::string::npos || console == std::string::npos || consoleEnd == std::string::npos)
    throw std::runtime_error(path + ": a model element with a console is needed");
  std::string text = source.substr(start, console - start) + source.substr(consoleEnd + 10);
  // Drop the blank line the console leaves behind.
  const auto blank = text.find("\n  \n");
  if (blank != std::string::npos) text.erase(blank, 3);
  return text;
}

// Section name -> (key -> text) of the newest firmware, in file order.
struct Firmware {
  std::string version;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections;
};

Firmware Newest(const platform::xml::XmlElement& model, const std::string& path) {
  Firmware newest;
  platform::xml::XmlElement last;
  for (const auto& child : model.Children())
    if (child.LocalName() != "console" && child.LocalName() != "lang") last = child;
  if (!last) throw std::runtime_error(path + ": the model has no firmware");
  newest.version = last.NamespaceUri();
  for (const auto& section : last.Children()) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : section.Children())
      entries.emplace_back(entry.LocalName(), entry.NamespaceUri());
    newest.sections.emplace_back(section.NamespaceUri(), std::move(entries));
  }
  return newest;
}

std::string Fill(const std::string& text, const std::string& model, const Firmware& firmware,
                 const std::string& path) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const auto open = text.find('{', pos);
    const auto close = open == std::string::npos ? std::string::npos : text.find('}', open);
    if (close == std::string::npos) return out + text.substr(pos);
    const std::string token = text.substr(open + 1, close - open - 1);
    std::string value;
    if (token == "MODEL") {
      value = model;
    } else if (token == "FIRMWARE") {
      value = "%firmware%";
    } else {
      const auto slash = token.find('/');
      bool found = false;
      for (const auto& [section, entries] : firmware.sections)
        if (slash != std::string::npos && Upper(section) == Upper(token.substr(0, slash)))
          for (const auto& [key, entryText] : entries)
            if (!found && Upper(key) == Upper(token.substr(slash + 1))) {
              value = entryText;
              found = true;
            }
      if (!found)
        throw std::runtime_error(path + ": {" + token + "} names no text of the newest firmware");
    }
    // Data texts are literal in the profile: a % there is no variable.
    if (token != "FIRMWARE") {
      std::string literal;
      for (const char c : value) literal += c == '%' ? std::string("%%") : std::string(1, c);
      value = literal;
    }
    out += text.substr(pos, open - pos) + value;
    pos = close + 1;
  }
}

// Sections whose texts are reply fragments or switches, not console commands.
const std::set<std::string> kNotCommands = {"CONST", "CH_INTERNET_ANSWER", "MODULATIONS", "SCRIPT",
                                            "PORT_MAPPING_V2"};

std::string Profile(const std::string& path, std::string startFirmware) {
  const auto doc = platform::xml::XmlDocument::LoadFile(path);
  const auto model = doc.Root();
  const std::string name = model.NamespaceUri();
  const Firmware firmware = Newest(model, path);
  if (startFirmware.empty()) {
    startFirmware = firmware.version;
  } else {
    bool listed = false;
    for (const auto& child : model.Children())
      listed = listed || (child.LocalName() == "fw" && child.NamespaceUri() == startFirmware);
    if (!listed) throw std::runtime_error(path + ": the model has no firmware " + startFirmware);
  }
  const auto console = model.FindChild("console");
  std::string text = "# Generated from " + path.substr(path.rfind('/') + 1) +
                     " by devsim-modelgen; edit the source.\n[vars]\nfirmware = " + startFirmware +
                     "\n\n" + Fill(console.Text(), name, firmware, path);
  if (text.find("\n[ftp]") == std::string::npos)
    text += "\n[ftp]\nport = 21\nfile rom-t = \"rom-t of " + name +
            " %firmware%\\r\\n\"\nfile rom-0 = \"rom-0 of " + name +
            "\\r\\n\"\nfile config.gz = \"config of " + name + "\\r\\n\"\n";

  std::set<std::string>
      known;  // "=" + exact command or "*" + prefix, as the profile reader keys them
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = Trim(line);
    if (line.rfind("[command ", 0) == 0 && line.back() == ']') {
      std::string command = Trim(line.substr(9, line.size() - 10));
      known.insert(!command.empty() && command.back() == '*'
                       ? "*" + command.substr(0, command.size() - 1)
                       : "=" + command);
    }
  }
  std::string added;
  const auto add = [&](const std::string& command, bool close) {
    const std::string key =
        (command.back() == '*' ? "*" + command.substr(0, command.size() - 1) : "=" + command);
    if (!known.insert(key).second) return;
    added += "\n[command " + command + "]\n" + (close ? "action = close\n" : "reply = OK\n");
  };
  for (const auto& [section, entries] : firmware.sections) {
    if (kNotCommands.count(Upper(section))) continue;
    for (const auto& [key, entryText] : entries) {
      std::size_t start = 0;
      for (;;) {
        const auto dollar = entryText.find('$', start);
        const std::string line = Trim(entryText.substr(
            start, dollar == std::string::npos ? std::string::npos : dollar - start));
        if (!line.empty()) {
          const auto placeholder = line.find('<');
          if (placeholder == 0)
            throw std::runtime_error(path + ": the command " + line + " starts with a placeholder");
          add(placeholder == std::string::npos ? line : line.substr(0, placeholder) + "*",
              Upper(section) == "EXIT");
        }
        if (dollar == std::string::npos) break;
        start = dollar + 1;
      }
    }
  }
  return text + "\n# The command texts of the newest firmware.\n" + added;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "device-xml") {
      std::string out =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!-- Generated from data/models by devsim-modelgen; edit the sources. -->\n<devices>\n";
      for (std::size_t i = 2; i < args.size(); ++i)
        out += "  " + ModelText(ReadText(args[i]), args[i]);
      WriteText(args[1], out + "</devices>\n");
      return 0;
    }
    if (args.size() >= 3 && args[0] == "profile") {
      std::string firmware;
      std::string variables;
      std::string device;
      std::string ftp;
      bool usable = true;
      for (std::size_t i = 3; i < args.size(); ++i) {
        const auto equals = args[i].find('=');
        if (equals != std::string::npos && args[i].rfind("device.", 0) == 0 && equals > 7)
          device += args[i].substr(7, equals - 7) + " = " + args[i].substr(equals + 1) + "\n";
        else if (equals != std::string::npos && args[i].rfind("ftp.", 0) == 0 && equals > 4)
          ftp += args[i].substr(4, equals - 4) + " = " + args[i].substr(equals + 1) + "\n";
        else if (equals != std::string::npos && equals > 0)
          variables += args[i].substr(0, equals) + " = " + args[i].substr(equals + 1) + "\n";
        else if (firmware.empty())
          firmware = args[i];
        else
          usable = false;
      }
      if (usable) {
        std::string text = Profile(args[1], firmware);
        if (!ftp.empty()) {
          // The profile has its one [ftp] section (the model's own or the usual one).
          const auto section = text.find("\n[ftp]\n");
          if (section == std::string::npos) throw std::runtime_error("the profile has no [ftp]");
          text.insert(section + 7, "# The variant's FTP settings.\n" + ftp);
        }
        if (!variables.empty()) text += "\n# The variant's starting values.\n[vars]\n" + variables;
        if (!device.empty()) text += "\n# The variant's device settings.\n[device]\n" + device;
        WriteText(args[2], text);
        return 0;
      }
    }
    std::cerr << "usage: devsim-modelgen device-xml OUT SOURCE... | profile SOURCE OUT [FIRMWARE] "
                 "[NAME=VALUE...] [device.KEY=VALUE...] [ftp.KEY=VALUE...]\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "devsim-modelgen: " << e.what() << "\n";
    return 1;
  }
}
