/*
 * Holds the applications that port forwarding can name: the built-in ones from construction, plus
 * custom ones read from the device according to its kind. It also writes the custom ones back to
 * the device or saves them. ReadServices parses the device's listing with local parsers for
 * custom-service blocks and NAT server rows, first dropping custom entries for kinds 0 and 1. For
 * kind 1, names come from a settings-file section that SaveNatRules writes and NatRulesNames
 * reads, because a NAT server row carries none. WriteServices clears the device's custom services
 * and writes the ones the rules use, one per name. Unreadable rows go to unread_, and
 * servicesNotAllRead_ marks a listing cut off at kMaxListedServices.
 */
#include "Ordana/steps/portforwarding/TServicesList.h"

#include <algorithm>

#include "Ordana/steps/portforwarding/RuleReplies.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Platform/win/IniFile.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string_view>

TServicesList::TServicesList() {
  // Standard and Predefined entries survive RemoveCustom, so these built-in services stay across
  // readings.
  const TService builtIn[] = {
      {"CounterStrike", TService::TcpUdp, 27015, 27015, TService::Predefined},
      {"eMuleTCP", TService::Tcp, 4662, 4662, TService::Predefined},
      {"eMuleUDP", TService::Udp, 4672, 4672, TService::Predefined},
      {"FTP", TService::Tcp, 20, 21, TService::Standard},
      {"HTTP", TService::Tcp, 80, 80, TService::Standard},
      {"HTTPS", TService::Tcp, 443, 443, TService::Standard},
      {"TELNET", TService::Tcp, 23, 23, TService::Standard},
      {"Torrent", TService::Tcp, 6880, 6881, TService::Predefined},
      {"Radmin", TService::TcpUdp, 4899, 4899, TService::Predefined},
      {"RemoteDesktop", TService::Tcp, 3389, 3389, TService::Predefined},
      {"VNC", TService::TcpUdp, 5900, 5900, TService::Predefined},
  };
  for (const TService& service : builtIn) items_.push_back(std::make_shared<TService>(service));
}

// Inserted at the front, so FindByName and FindByPorts, which return the first match, find it
// before any other service of the same name or ports.
void TServicesList::AddFirst(std::shared_ptr<TService> service) {
  items_.insert(items_.begin(), std::move(service));
}

// At the end of the list, nothing is erased.
void TServicesList::DeleteCurrent() {
  if (!Eof()) items_.erase(items_.begin() + cursor_);
}

// The match is case-sensitive, unlike FindByName, so "ftp" does not remove "FTP".
bool TServicesList::RemoveFirstNamed(const std::string& name) {
  const auto found =
      std::find_if(items_.begin(), items_.end(), [&](const auto& s) { return s->Name == name; });
  if (found == items_.end()) return false;
  items_.erase(found);
  return true;
}

// Compares in upper case and returns the first match in list order.
std::shared_ptr<TService> TServicesList::FindByName(const std::string& name) const {
  for (const auto& service : items_)
    if (EqualInUpperCase(service->Name, name)) return service;
  return nullptr;
}

// Matches the exact pair only, so 20-21 does not match a service on 21-21.
std::shared_ptr<TService> TServicesList::FindByPorts(int32_t firstPort, int32_t lastPort) const {
  for (const auto& service : items_)
    if (service->FirstPort == firstPort && service->LastPort == lastPort) return service;
  return nullptr;
}

// Removes every Custom service, whether read from the device or made by the user, so a new reading
// starts from the built-in ones.
void TServicesList::RemoveCustom() {
  std::erase_if(items_, [](const auto& service) { return service->Kind == TService::Custom; });
}

namespace {

// Only spaces, tabs and CR are trimmed; callers cut the text at newlines first.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// A port of a listing: 0 to 65535 in decimal, nothing else.
std::optional<int32_t> Port(std::string_view text) {
  int32_t value = 0;
  // from_chars accepts a leading minus but no plus or spaces. So "-1" parses and then fails the
  // range check, while " 80", "80x" and empty text fail the parse or the end check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535)
    return std::nullopt;
  return value;
}

// The value after label within block: from one character after the label to the line end.
std::string_view LabelValue(std::string_view block, std::string_view label) {
  const std::size_t at = block.find(label);
  if (at == std::string_view::npos) return {};
  // Skips the label and one more character, normally the space after the colon. Both bounds are
  // clamped, so a label at the very end of the block gives empty text, and a label with no newline
  // after it gives the rest of the block.
  const std::size_t start = std::min(block.size(), at + label.size() + 1);
  const std::size_t end = std::min(block.find('\n', start), block.size());
  return block.substr(start, end - start);
}

// The custom services of a custom-service listing ("Custom Service Name:" blocks); a block of no
// protocol read goes to unread.
std::vector<TService> CustomServiceListing(std::string_view text, const ListConsole& console,
                                           portforwarding::UnreadRows& unread) {
  static constexpr std::string_view kName = "Custom Service Name:";
  std::vector<TService> found;
  // Each block runs from one name label to the next label or to the end of the text. at moves to
  // the next label before the block is parsed, so continue still advances.
  for (std::size_t at = text.find(kName); at != std::string_view::npos;) {
    const std::size_t next = text.find(kName, at + kName.size());
    const std::string_view block =
        text.substr(at, next == std::string_view::npos ? text.npos : next - at);
    at = next;
    TService service;
    service.Kind = TService::Custom;
    service.Name = std::string(Trimmed(LabelValue(block, kName)));
    const std::string_view type = LabelValue(block, "Custom Service Type:");
    // TCP/UDP is tested first, because its text also contains TCP and UDP.
    if (type.find("TCP/UDP") != std::string_view::npos)
      service.Protocol = TService::TcpUdp;
    else if (type.find("TCP") != std::string_view::npos)
      service.Protocol = TService::Tcp;
    else if (type.find("UDP") != std::string_view::npos)
      service.Protocol = TService::Udp;
    else {
      console.Log("Custom service \"" + service.Name + "\" skipped: no protocol read");
      unread.Add(std::string(kName) + " " + service.Name + "; " +
                 std::string(Trimmed(LabelValue(block, "Custom Service Type:"))));
      continue;
    }
    // Missing or unreadable ports become 0 instead of causing the block to be skipped.
    service.FirstPort = Port(Trimmed(LabelValue(block, "Custom Service Start Port:"))).value_or(0);
    service.LastPort = Port(Trimmed(LabelValue(block, "Custom Service End Port:"))).value_or(0);
    found.push_back(std::move(service));
  }
  return found;
}

// One row of a NAT server table: 8 characters of entry number, the server address in a column of
// 16, the protocol word in a column of 8, then the ports ("a" or "a-b").
std::optional<TService> NatServerRow(std::string_view line) {
  // With 8 characters of entry number, 16 of address and 8 of protocol, the ports start at column
  // 32, so a line of 32 characters or fewer has no ports.
  if (line.size() <= 32) return std::nullopt;
  TService service;
  service.Kind = TService::Custom;
  // Only the first word of the protocol column counts, in upper case, and anything other than UDP
  // or TCP+UDP reads as TCP.
  std::string word(Trimmed(line.substr(24, 8)));
  word = word.substr(0, word.find(' '));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  service.Protocol = word == "UDP"       ? TService::Udp
                     : word == "TCP+UDP" ? TService::TcpUdp
                                         : TService::Tcp;
  const std::string_view ports = Trimmed(line.substr(32));
  // Without a dash, substr takes the whole text as one port: "8080" gives 8080-8080, and "21-25"
  // gives 21-25. If either port is unreadable, the row is rejected.
  const std::size_t dash = ports.find('-');
  const auto first = Port(ports.substr(0, dash));
  const auto last = dash == std::string_view::npos ? first : Port(ports.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  service.FirstPort = *first;
  service.LastPort = *last;
  return service;
}

// The NAT_RULES names by their ports: entry n (1 to COUNT) gives the name of its PMINn and PMAXn,
// the first entry of a pair of ports winning. The file is read once.
class NatRulesNames {
 public:
  explicit NatRulesNames(const std::filesystem::path& settingsFile) {
    // Keys are upper-cased through CaptionUpper, so the lookups below use upper-case keys whatever
    // the file's spelling.
    std::unordered_map<std::string, std::string> values;
    for (auto& [key, value] :
         platform::win::IniFile(settingsFile).ReadSectionValues(kNatRulesSection))
      values.emplace(CaptionUpper(key), std::move(value));
    // A missing or unparsable value reads as 0.
    const auto integer = [&values](const std::string& key) {
      int value = 0;
      const auto found = values.find(key);
      return found != values.end() && platform::win::IniFile::ParseInteger(found->second, value)
                 ? value
                 : 0;
    };
    // A count no settings file of ours holds: the section is damaged.
    static constexpr int kMaxEntries = 1000;
    // A missing COUNT gives no entries.
    const int count = std::min(integer("COUNT"), kMaxEntries);
    for (int n = 1; n <= count; ++n) {
      const std::string i = std::to_string(n);
      const auto name = values.find("NAME" + i);
      // emplace keeps an existing key, so the first entry with a given port pair wins. An entry
      // without NAME stores an empty name, which ReadServices then replaces with a number.
      names_.emplace(std::pair{integer("PMIN" + i), integer("PMAX" + i)},
                     name == values.end() ? std::string() : name->second);
    }
  }
  // The name of the entry with these ports, else empty.
  std::string Of(int32_t first, int32_t last) const {
    const auto found = names_.find({first, last});
    return found == names_.end() ? std::string() : found->second;
  }

 private:
  std::map<std::pair<int32_t, int32_t>, std::string> names_;
};

}  // namespace

void TServicesList::ReadServices(uint8_t kind, const ListConsole& console,
                                 const std::filesystem::path& settingsFile) {
  // The flag and the unread rows are reset for every kind, including a kind that this method does
  // not read.
  servicesNotAllRead_ = false;
  unread_.Clear();
  // The listing and the reply to the empty line are joined; an unanswered part adds nothing, and
  // the text is still parsed.
  if (kind == 0) {
    RemoveCustom();
    const auto listing = console.send("config display custom-service", 8000, "Available");
    const auto rest = console.send("", 30000, {});
    if (!listing || !rest) console.Log("The custom-service listing went unanswered in part");
    const std::string text = listing.value_or("") + rest.value_or("");
    console.Log(text);
    int added = 0;
    for (TService& service : CustomServiceListing(text, console, unread_)) {
      // A block is skipped when some listed service has its ports and some listed service has its
      // name; these need not be the same service.
      if (FindByPorts(service.FirstPort, service.LastPort) && FindByName(service.Name)) continue;
      // added is compared before it is incremented, so kMaxListedServices services are taken and
      // the next one stops the reading with servicesNotAllRead_ set.
      if (added++ == kMaxListedServices) {
        console.Log("The custom-service listing holds more than " +
                    std::to_string(kMaxListedServices) + " services: the rest are not read");
        servicesNotAllRead_ = true;
        break;
      }
      items_.push_back(std::make_shared<TService>(std::move(service)));
    }
  } else if (kind == 1) {
    RemoveCustom();
    const auto listing = console.send("ip nat server disp", 10000, {});
    // With no answer, or no Port Range header, nothing is read, and only the services left after
    // RemoveCustom remain.
    if (!listing) {
      console.Log("The NAT server table went unanswered");
      return;
    }
    console.Log(*listing);
    const std::string_view text = *listing;
    const std::size_t header = text.find("Port Range");
    if (header == std::string_view::npos) {
      console.Log("The NAT server table has no header: no service read from it");
      return;
    }
    const NatRulesNames names(settingsFile);
    // The set is seeded with every listed port pair, so a row repeating the ports of a listed
    // service or of an earlier row is skipped without a log line.
    std::set<std::pair<int32_t, int32_t>> ports;
    for (const auto& service : items_) ports.emplace(service->FirstPort, service->LastPort);
    int made = 0, unnamed = 0;
    // pos starts at the newline that ends the header line. Each pass takes the text between pos
    // and the next newline, then moves pos to that newline.
    std::size_t pos = std::min(text.find('\n', header), text.size());
    while (pos < text.size()) {
      const std::size_t end = std::min(text.find('\n', pos + 1), text.size());
      std::string_view line = text.substr(pos + 1, end - pos - 1);
      pos = end;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // A line starting with "=" ends the table.
      if (line.starts_with('=')) break;
      if (Trimmed(line).empty()) continue;
      auto service = NatServerRow(line);
      if (!service) {
        console.Log("NAT server row skipped, its ports do not read: \"" + std::string(line) + "\"");
        unread_.Add(line);
        continue;
      }
      // emplace fails for a known pair before the limit check, so duplicate rows never count
      // toward kMaxListedServices.
      if (!ports.emplace(service->FirstPort, service->LastPort).second) continue;
      if (made == kMaxListedServices) {
        console.Log("The NAT server table lists more than " + std::to_string(kMaxListedServices) +
                    " applications: the rest are not read");
        servicesNotAllRead_ = true;
        break;
      }
      service->Name = names.Of(service->FirstPort, service->LastPort);
      // Unnamed rows are numbered 1, 2 and so on in table order, within each reading.
      if (service->Name.empty()) service->Name = std::to_string(++unnamed);
      ++made;
      items_.push_back(std::make_shared<TService>(std::move(*service)));
    }
  } else if (kind == 3) {
    // The set's last page ends with entry 8; a lone CR asks for what follows it.
    const auto listing = console.send("ip nat server disp", 10000, " 8 ");
    const auto rest = console.send("", 30000, {});
    if (!listing || !rest) console.Log("The NAT server set went unanswered in part");
    const std::string text = listing.value_or("") + rest.value_or("");
    console.Log(text);
    // ParseNatSet logs through the console and sends unread lines to unread_. An entry with no
    // service, or whose ports are already listed, is skipped, and custom services are not removed
    // first for this kind.
    for (const portforwarding::RNAT& entry : portforwarding::ParseNatSet(
             text, [&console](const std::string& line) { console.Log(line); }, unread_.Sink())) {
      std::optional<TService> service = portforwarding::NatSetService(entry);
      if (!service || FindByPorts(service->FirstPort, service->LastPort)) continue;
      items_.push_back(std::make_shared<TService>(std::move(*service)));
    }
  }
}

void TServicesList::WriteServices(uint8_t kind, const ListConsole& console,
                                  const TRulesList& rules) {
  // Only kind 0 writes services here.
  if (kind != 0) return;
  std::vector<std::string> clear = {"ip nat server load 1", "ip nat server clear 1",
                                    "config delete firewall set 2", "config save firewall"};
  // Custom-service numbers 1 to 10 are each deleted and saved, whatever the device holds, before
  // the new ones are written.
  for (int n = 1; n <= 10; ++n) {
    clear.push_back("config delete custom-service " + std::to_string(n));
    clear.push_back("config save custom-service " + std::to_string(n));
  }
  // Each clearing line is sent with one retry, and its result is not checked.
  for (const std::string& line : clear) console.SendWithOneRetry(line, 30000);

  // One custom service per name: where two listed services share a name, the one a rule holds
  // is written (a rule names its service by name on the device), the other left out, logged.
  std::set<std::string> written;
  int number = 0;
  for (const auto& service : items_) {
    // Standard services, and services that no rule names, are skipped; UsesService compares names
    // in upper case.
    if (service->Kind == TService::Standard || !rules.UsesService(*service)) continue;
    const std::string name = CaptionUpper(service->Name);
    // Names are compared in the form CaptionUpper gives, so the first service written under a name
    // keeps that name.
    if (written.count(name) > 0) {
      console.Log("Service \"" + service->Name + "\" not written: a service of that name is");
      continue;
    }
    // A service that no rule holds by pointer gives way to a same-named service that a rule does
    // hold, even when it comes first in the list.
    if (!rules.HoldsService(*service) &&
        std::any_of(items_.begin(), items_.end(), [&](const auto& other) {
          return other != service && CaptionUpper(other->Name) == name &&
                 rules.HoldsService(*other);
        })) {
      console.Log("Service \"" + service->Name + "\" (" + std::to_string(service->FirstPort) + "-" +
                  std::to_string(service->LastPort) +
                  ") not written: a rule uses another service of that name");
      continue;
    }
    // The name is recorded before the name check, so a rejected name also blocks later services of
    // that name.
    written.insert(name);
    if (const std::string why = portforwarding::ServiceNameProblem(service->Name); !why.empty()) {
      console.Log("Service \"" + service->Name + "\" not written: " + why);
      continue;
    }
    static constexpr const char* kProtocolWords[] = {"tcp", "udp", "tcp/udp"};
    // Only Tcp, Udp and TcpUdp index kProtocolWords, so OtherProtocol is skipped.
    if (service->Protocol > TService::TcpUdp) {
      console.Log("Service \"" + service->Name +
                  "\" not written: the device has no protocol word "
                  "for it");
      continue;
    }
    // The numbers count only the services written: with three to write and the second refused, the
    // others get 1 and 2.
    const std::string i = std::to_string(++number);
    const std::string head = "config edit custom-service " + i;
    for (const std::string& line : {head + " name " + service->Name,
                                    head + " range " + std::to_string(service->FirstPort) + " " +
                                        std::to_string(service->LastPort),
                                    head + " ip-protocol " + kProtocolWords[service->Protocol],
                                    "conf save custom-service " + i})
      console.SendWithOneRetry(line, 30000);
  }
}

// Writes each Custom service as NAMEn, PMINn and PMAXn starting at 1, then COUNT, which is the
// layout NatRulesNames reads. With no custom service, the values are only COUNT set to 0.
void TServicesList::SaveNatRules(uint8_t kind, const std::filesystem::path& settingsFile) const {
  if (kind != 1 && kind != 3) return;
  std::vector<std::pair<std::string, std::string>> values;
  int count = 0;
  for (const auto& service : items_) {
    if (service->Kind != TService::Custom) continue;
    const std::string n = std::to_string(++count);
    values.emplace_back("NAME" + n, service->Name);
    values.emplace_back("PMIN" + n, std::to_string(service->FirstPort));
    values.emplace_back("PMAX" + n, std::to_string(service->LastPort));
  }
  values.emplace_back("COUNT", std::to_string(count));
  platform::win::IniFile(settingsFile).ReplaceSection(kNatRulesSection, values);
}
