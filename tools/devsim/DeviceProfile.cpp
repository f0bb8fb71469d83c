/*
 * Reads a device profile, an INI-like text of bracketed sections holding key = value lines, into a
 * DeviceProfile, and answers lookups on the result. Parser walks the text one line at a time and
 * hands each key to the handler of the section last opened, which fills the profile's commands,
 * holds, HTTP routes, FTP, DHCP and device settings. Checks that need the whole profile (repeated
 * commands, group references, hold names) run only after the last line, using header line numbers
 * kept beside the rules. Every problem is thrown as a ProfileError naming source and line. After
 * parsing, FindCommands orders the candidate rules for a line, MatchGroups and FillGroups put a
 * rule's regular-expression captures into its texts, and ScaleDelays shortens some timings.
 */
#include "tools/devsim/DeviceProfile.h"

#include "tools/devsim/ConsoleText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace devsim {

namespace {

// Upper bound for every delay key, in milliseconds (600000, ten minutes).
constexpr int maxDelayMs = 600000;

// Walks a text for the group references of a match: each "%" digit "%" (1 to 9) is a group, "%%"
// stays a written "%", any other "%" is text (so "%slot%1%-on%" is the variable slot<group 1>-on
// once the group is in).
template <class OnText, class OnGroup>
void ScanGroups(std::string_view text, OnText onText, OnGroup onGroup) {
  // `from` is where the plain text not yet handed to onText begins.
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // A "%%" pair is skipped over but stays inside the plain text given to onText, so callers see
    // it unchanged rather than collapsed to one "%".
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
    } else if (i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
               text[i + 2] == '%') {
      // Example "%slot%1%-on%": the "%" before "s" is plain, so onText gets "%slot", onGroup gets
      // 1, and scanning resumes after the closing "%".
      onText(text.substr(from, i - from));
      onGroup(text[i + 1] - '0');
      i += 2;
      from = i + 1;
    }
  }
  // The tail is always reported, even when empty; for "%slot%1%-on%" it is "-on%", whose last "%"
  // has nothing after it and stays text.
  onText(text.substr(from));
}

// Repeated lines of one key are joined with CRLF; the first adds no separator, but nothing earlier
// in `text` is cleared.
void AppendLine(std::string& text, const std::string& line, bool first) {
  if (!first) text += "\r\n";
  text += line;
}

// Keeps only a view of the text, so the text must outlive Run; Parse calls Run at once on its
// argument.
class Parser {
 public:
  Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  DeviceProfile Run() {
    std::size_t start = 0;
    // Using <= makes a last line without a newline count too; a text ending in "\n" yields one
    // more empty line, which HandleLine ignores.
    while (start <= text_.size()) {
      auto end = text_.find('\n', start);
      if (end == std::string_view::npos) end = text_.size();
      auto line = text_.substr(start, end - start);
      // Strips the CR of CRLF files, since Load reads in binary mode and keeps it.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNumber_;
      HandleLine(TrimBlanks(line));
      start = end + 1;
    }
    // These run after the last line because a later rule can repeat an earlier command and a match
    // key can come after the templates that use its groups.
    CheckRepeatedCommands();
    CheckGroupReferences();
    // Checked here, not at the header, because a hold's name key may come anywhere in its section.
    for (std::size_t i = 0; i < profile_.holds.size(); ++i)
      if (profile_.holds[i].name.empty())
        throw ProfileError(source_, holdLines_[i], "a hold needs its name");
    return std::move(profile_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw ProfileError(source_, lineNumber_, message);
  }

  // Unquoted values are taken literally; quotes let a value keep outer blanks (the line is already
  // trimmed) and use the escapes UnescapeBytes accepts. A lone quote character fails the size
  // test.
  std::string value(std::string_view raw) const {
    if (raw.empty() || raw.front() != '"') return std::string(raw);
    if (raw.size() < 2 || raw.back() != '"') Fail("a quoted value needs its closing quote");
    auto text = UnescapeBytes(raw.substr(1, raw.size() - 2));
    if (!text) Fail("bad escape in quoted value");
    return *text;
  }

  // from_chars must use the whole text, so "12ms", an empty text, blanks or a leading "+" all
  // fail, as does a number outside int or outside low..high.
  int Number(const std::string& text, int low, int high) const {
    int result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (error != std::errc() || end != text.data() + text.size() || result < low || result > high)
      Fail("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", got \"" + text + "\"");
    return result;
  }

  // Fail never returns, so no value is needed after it.
  bool YesNo(const std::string& text) const {
    if (text == "yes" || text == "on" || text == "true") return true;
    if (text == "no" || text == "off" || text == "false") return false;
    Fail("expected yes or no, got \"" + text + "\"");
  }

  PromptMode ParsePromptMode(const std::string& text) const {
    if (text == "same") return PromptMode::Same;
    if (text == "split") return PromptMode::Split;
    if (text == "none") return PromptMode::None;
    Fail("prompt-mode is same, split or none, not \"" + text + "\"");
  }

  void HandleLine(std::string_view line) {
    // Comments start with "#" or ";" only as the first character of the trimmed line; a trailing
    // "#" is part of a value.
    if (line.empty() || line.front() == '#' || line.front() == ';') return;
    if (line.front() == '[') {
      if (line.back() != ']') Fail("a section header ends with ]");
      OpenSection(TrimBlanks(line.substr(1, line.size() - 2)));
      return;
    }
    // Only the first "=" splits, so a value may itself contain "=".
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) Fail("expected key = value");
    const std::string key(TrimBlanks(line.substr(0, equals)));
    const std::string text = value(TrimBlanks(line.substr(equals + 1)));
    // The value has already been unescaped, so a bad quote is reported ahead of a missing section.
    if (section_ == Section::None) Fail("key \"" + key + "\" before any section");
    switch (section_) {
      case Section::Device:
        return DeviceKey(key, text);
      case Section::Command:
        return CommandKey(key, text);
      case Section::Variables:
        // A name repeated within one [vars] section fails in FirstUse; seenKeys_ is cleared per
        // section, so another [vars] section may give it again and push a second entry.
        if (!ValidName(key))
          Fail("a variable name is letters, digits, - and _, not \"" + key + "\"");
        FirstUse(key, false);
        profile_.variables.push_back({key, text});
        return;
      case Section::Http:
        return HttpKey(key, text);
      case Section::Route:
        return RouteKey(key, text);
      case Section::Ftp:
        return FtpKey(key, text);
      case Section::Dhcp:
        return DhcpKey(key, text);
      case Section::DhcpClient:
        return DhcpClientKey(key, text);
      case Section::Hold:
        return HoldKey(key, text);
      case Section::None:
        break;
    }
  }

  // The unsigned char cast keeps std::isalnum defined for bytes above 127.
  static bool ValidName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
  }

  // A variable name that may hold group references (%1% ... %9%) of the rule's match; whether the
  // rule has one is checked once the profile is read.
  static bool ValidNameWithGroups(std::string_view name) {
    // Each %N% is replaced by "0" before the usual test, so "slot%1%-on" passes as "slot0-on"
    // while "%%" stays and fails.
    return ValidName(FillGroups(name, std::vector<std::string>(9, "0"), GroupText::Plain));
  }

  // The highest %N% a text refers to (0 for none).
  static int HighestGroup(std::string_view text) {
    int highest = 0;
    ScanGroups(
        text, [](std::string_view) {}, [&](int index) { highest = std::max(highest, index); });
    return highest;
  }

  // Group references in names need the rule's match, and no rule refers to a group its match
  // lacks. A %N% in a template of a rule without a match stays the variable N, as before.
  void CheckGroupReferences() const {
    // commandLines_ was filled in step with profile_.commands, so index i gives the rule's header
    // line.
    for (std::size_t i = 0; i < profile_.commands.size(); ++i) {
      const CommandRule& rule = profile_.commands[i];
      if (rule.action == CommandAction::Fetch && rule.fetchUrl.empty())
        throw ProfileError(source_, commandLines_[i], "action fetch needs a fetch-url");
      int highest = 0, inNames = 0;
      // Views into the rule's own strings, valid while profile_ is unchanged during this check.
      std::vector<std::string_view> texts{rule.reply, rule.fetchUrl, rule.fetchUser,
                                          rule.fetchPassword};
      if (rule.firstReply) texts.push_back(*rule.firstReply);
      for (const auto& [call, body] : rule.numberedReplies) texts.push_back(body);
      for (const auto& guard : rule.guards) {
        inNames = std::max(inNames, HighestGroup(guard.name));
        texts.push_back(guard.value);
      }
      for (const auto* sets : {&rule.sets, &rule.rebootSets})
        for (const auto& [name, value] : *sets) {
          inNames = std::max(inNames, HighestGroup(name));
          texts.push_back(value);
        }
      // `highest` covers template texts, `inNames` variable names; only names are refused when the
      // rule has no match.
      for (const auto text : texts) highest = std::max(highest, HighestGroup(text));
      if (!rule.match) {
        if (inNames > 0)
          throw ProfileError(source_, commandLines_[i],
                             "%" + std::to_string(inNames) + "% in a name needs a match");
        continue;
      }
      // mark_count is the number of capture groups: match "slot (\d+) (on|off)" has 2, so a reply
      // with %3% fails here.
      const int groups = static_cast<int>(rule.match->mark_count());
      if (std::max(highest, inNames) > groups)
        throw ProfileError(source_, commandLines_[i],
                           "%" + std::to_string(std::max(highest, inNames)) +
                               "% refers to a group the match does not have (it has " +
                               std::to_string(groups) + ")");
    }
  }

  // "NAME VALUE" (the value may be empty).
  Assignment ParseAssignment(const std::string& text) const {
    // Splits at the first blank or tab; "mode" alone gives an empty value, and a quoted value with
    // a leading blank gives an empty name, which fails.
    const auto blank = text.find_first_of(" \t");
    Assignment result{text.substr(0, blank),
                      blank == std::string::npos
                          ? std::string()
                          : std::string(TrimBlanks(std::string_view(text).substr(blank)))};
    if (!ValidNameWithGroups(result.name))
      Fail("expected NAME VALUE with a variable name of letters, digits, - and _");
    return result;
  }

  Guard ParseGuard(const std::string& text) const {
    Guard result;
    // "!=" is looked for first so "a!=b" is not read as name "a!" with value "b"; a "=" text keeps
    // the guard's default kind.
    auto equals = text.find("!=");
    if (equals != std::string::npos) {
      result.kind = Guard::Kind::NotEquals;
      result.value = std::string(TrimBlanks(std::string_view(text).substr(equals + 2)));
    } else if ((equals = text.find('=')) != std::string::npos) {
      result.value = std::string(TrimBlanks(std::string_view(text).substr(equals + 1)));
    } else {
      Fail("when is NAME=VALUE or NAME!=VALUE");
    }
    // `equals` holds the position found in whichever branch ran, so the name is everything before
    // the operator.
    result.name = std::string(TrimBlanks(std::string_view(text).substr(0, equals)));
    if (!ValidNameWithGroups(result.name))
      Fail("when names a variable of letters, digits, - and _");
    return result;
  }

  // Exact repeats of a command are alternatives by guard: each but the last needs one.
  void CheckRepeatedCommands() const {
    // Only the earlier rule i needs a guard or match; the last repeat may be bare. The error names
    // the later repeat's line. Prefix flag counts, so "foo" and "foo*" differ, and two
    // [empty-line] sections count as repeats.
    const auto& commands = profile_.commands;
    for (std::size_t i = 0; i < commands.size(); ++i)
      for (std::size_t j = i + 1; j < commands.size(); ++j)
        if (commands[i].prefix == commands[j].prefix &&
            commands[i].command == commands[j].command && commands[i].guards.empty() &&
            !commands[i].match)
          throw ProfileError(
              source_, commandLines_[j],
              "command \"" + commands[i].command +
                  "\" is given twice; all but its last rule need a when or after guard or a match");
  }

  void OpenSection(std::string_view header) {
    // Once-only keys are counted per section; only http, ftp, dhcp and dhcp-client are refused as
    // repeated sections, so [device] and [vars] may be opened again.
    seenKeys_.clear();
    if (header == "device" || header == "vars" || header == "http" || header == "ftp") {
      section_ = header == "device" ? Section::Device
                 : header == "vars" ? Section::Variables
                 : header == "http" ? Section::Http
                                    : Section::Ftp;
      if ((section_ == Section::Http || section_ == Section::Ftp) &&
          !sectionNames_.insert(std::string(header)).second)
        Fail("section [" + std::string(header) + "] is given twice");
      if (section_ == Section::Http) profile_.http.enabled = true;
      if (section_ == Section::Ftp) profile_.ftp.enabled = true;
      return;
    }
    if (header == "dhcp") {
      if (!sectionNames_.insert("dhcp").second) Fail("section [dhcp] is given twice");
      section_ = Section::Dhcp;
      profile_.dhcp.enabled = true;
      return;
    }
    if (header == "dhcp-client") {
      if (!sectionNames_.insert("dhcp-client").second) Fail("section [dhcp-client] is given twice");
      section_ = Section::DhcpClient;
      profile_.dhcpClient.enabled = true;
      return;
    }
    constexpr std::string_view holdWord = "hold ";
    if (header.substr(0, holdWord.size()) == holdWord) {
      ReplyHold hold;
      // The hold's line may be quoted, and is trimmed again after unquoting, so quoted outer
      // blanks do not survive.
      hold.line = std::string(TrimBlanks(value(TrimBlanks(header.substr(holdWord.size())))));
      if (hold.line.empty()) Fail("a hold section is [hold LINE]");
      for (const ReplyHold& earlier : profile_.holds)
        if (earlier.line == hold.line) Fail("the hold of \"" + hold.line + "\" is given twice");
      profile_.holds.push_back(std::move(hold));
      // holdLines_ runs in step with profile_.holds for the name check in Run.
      holdLines_.push_back(lineNumber_);
      section_ = Section::Hold;
      return;
    }
    constexpr std::string_view routeWord = "route ";
    if (header.substr(0, routeWord.size()) == routeWord) {
      const auto rest = TrimBlanks(header.substr(routeWord.size()));
      // Method and path split at the first space only; a tab there leaves the path empty and
      // fails.
      const auto blank = rest.find(' ');
      HttpRoute route;
      route.method = std::string(rest.substr(0, blank));
      route.path = blank == std::string_view::npos ? std::string()
                                                   : std::string(TrimBlanks(rest.substr(blank)));
      if (route.method.empty() || route.path.empty() || route.path.front() != '/')
        Fail("a route section is [route METHOD /path]");
      // The earlier route is complete by now, so its guards are known; a bare earlier route with
      // the same method and path is refused.
      for (const HttpRoute& earlier : profile_.http.routes)
        if (earlier.method == route.method && earlier.path == route.path && earlier.guards.empty())
          Fail("route " + route.method + " " + route.path +
               " is given twice; all but its last route need a when guard");
      // A route section alone turns HTTP on, without an [http] section.
      profile_.http.enabled = true;
      profile_.http.routes.push_back(std::move(route));
      section_ = Section::Route;
      return;
    }
    if (header == "empty-line") {
      // Rules for a line with nothing on it (a pager's "next page"); without one that answers,
      // the line gets the bare prompt.
      profile_.commands.push_back(CommandRule{});
      commandLines_.push_back(lineNumber_);
      section_ = Section::Command;
      return;
    }
    constexpr std::string_view commandWord = "command";
    // "command" must be followed by a blank or tab, so "[command]" or "[commandx]" is an unknown
    // section.
    if (header.substr(0, commandWord.size()) != commandWord ||
        header.size() <= commandWord.size() ||
        (header[commandWord.size()] != ' ' && header[commandWord.size()] != '\t'))
      Fail("unknown section [" + std::string(header) +
           "]; sections are [device], [vars], [command TEXT], [empty-line], [http], "
           "[route METHOD /path], [ftp], [dhcp], [dhcp-client] and [hold LINE]");
    CommandRule rule;
    std::string name = value(TrimBlanks(header.substr(commandWord.size())));
    // The "*" is tested after unquoting, so a quoted "foo*" is a prefix too; "[command *]" gives
    // an empty prefix matching every line.
    if (!name.empty() && name.back() == '*') {
      rule.prefix = true;
      name.pop_back();
    }
    if (name.empty() && !rule.prefix) Fail("a command section needs its command text");
    rule.command = name;
    profile_.commands.push_back(std::move(rule));
    commandLines_.push_back(lineNumber_);
    section_ = Section::Command;
  }

  // Text keys may repeat, one line each; every other key is given once.
  bool FirstUse(const std::string& key, bool repeatable) {
    // Returns whether this is the key's first use in the section; repeatable keys return false on
    // repeats, which callers use to add a line separator.
    const bool first = seenKeys_.insert(key).second;
    if (!first && !repeatable) Fail("key \"" + key + "\" is given twice");
    return first;
  }

  void DeviceKey(const std::string& key, const std::string& text) {
    auto& p = profile_;
    // Only these text keys may repeat, each repeat adding a line.
    const bool multiLine = key == "greeting" || key == "welcome" || key == "menu" ||
                           key == "maintenance-menu" || key == "refusal" || key == "unknown-reply";
    const bool first = FirstUse(key, multiLine);
    if (key == "login-style") {
      if (text == "login-password")
        p.loginStyle = LoginStyle::LoginPassword;
      else if (text == "password-only")
        p.loginStyle = LoginStyle::PasswordOnly;
      else if (text == "menu")
        p.loginStyle = LoginStyle::Menu;
      else if (text == "none")
        p.loginStyle = LoginStyle::None;
      else if (text == "silent")
        p.loginStyle = LoginStyle::Silent;
      else
        Fail("login-style is login-password, password-only, menu, none or silent, not \"" + text +
             "\"");
    } else if (key == "login") {
      p.login = text;
    } else if (key == "password") {
      p.password = text;
    } else if (key == "prompt") {
      p.prompt = text;
    } else if (key == "login-prompt") {
      p.loginPrompt = text;
    } else if (key == "password-prompt") {
      p.passwordPrompt = text;
    } else if (key == "login-attempts") {
      p.loginAttempts = Number(text, 1, 1000);
    } else if (key == "echo") {
      p.echo = YesNo(text);
    } else if (key == "prompt-mode") {
      p.promptMode = ParsePromptMode(text);
    } else if (key == "split-delay") {
      p.splitDelayMs = Number(text, 0, maxDelayMs);
    } else if (key == "answer-delay") {
      p.answerDelayMs = Number(text, 0, maxDelayMs);
    } else if (key == "factory-password") {
      p.factoryPassword = text;
    } else if (key == "reboot-time") {
      p.rebootTimeMs = Number(text, 0, maxDelayMs);
    } else if (key == "move-time") {
      p.moveTimeMs = Number(text, 0, maxDelayMs);
    } else if (key == "drop-on-line") {
      p.dropOnLine = Number(text, 1, 1000000);
    } else if (key == "hold-limit") {
      p.holdLimitMs = Number(text, 1, 3600000);
    } else if (key == "greeting") {
      AppendLine(p.greeting, text, first);
    } else if (key == "welcome") {
      AppendLine(p.welcome, text, first);
    } else if (key == "menu") {
      AppendLine(p.menu, text, first);
    } else if (key == "maintenance-menu") {
      AppendLine(p.maintenanceMenu, text, first);
    } else if (key == "refusal") {
      // Presence of refusal, even holding an empty line, makes RefusalText use it instead of the
      // built-in text.
      if (first) p.refusal.emplace();
      AppendLine(*p.refusal, text, first);
    } else if (key == "unknown-reply") {
      // The first unknown-reply of a section replaces whatever unknownReply held before, rather
      // than adding to it.
      if (first) p.unknownReply.clear();
      AppendLine(p.unknownReply, text, first);
    } else {
      Fail("unknown key \"" + key + "\" in [device]");
    }
  }

  void CommandKey(const std::string& key, const std::string& text) {
    // Safe only because the Command section is entered just after a rule is pushed.
    auto& rule = profile_.commands.back();
    // rfind at position 0 tests that the key starts with "reply-".
    const bool numbered = key.rfind("reply-", 0) == 0;
    const bool first =
        FirstUse(key, key == "reply" || key == "first-reply" || numbered || key == "when" ||
                          key == "after" || key == "set" || key == "set-on-reboot");
    if (numbered) {
      // The call number follows "reply-"; "reply-x" or "reply-0" fails.
      const int call = Number(key.substr(6), 1, 1000000);
      // A first use adds an empty body and the loop below fills it; a repeat adds CRLF first, so
      // reply-2 = a then reply-2 = b gives "a\r\nb".
      if (first)
        rule.numberedReplies.emplace_back(call, std::string());
      else
        for (auto& [n, body] : rule.numberedReplies)
          if (n == call) body += "\r\n";
      for (auto& [n, body] : rule.numberedReplies)
        if (n == call) body += text;
    } else if (key == "when") {
      rule.guards.push_back(ParseGuard(text));
    } else if (key == "after") {
      // An after guard keeps its text as the name and an empty value; its name is not checked as a
      // variable name here.
      rule.guards.push_back({Guard::Kind::After, text, {}});
    } else if (key == "match") {
      try {
        // match may be given once; a regex_error becomes a ProfileError with its line.
        rule.match.emplace(text, std::regex::ECMAScript);
      } catch (const std::regex_error& e) {
        Fail("match is no regular expression: " + std::string(e.what()));
      }
    } else if (key == "capture") {
      if (!ValidName(text)) Fail("capture names a variable of letters, digits, - and _");
      // The prefix flag is already set by the header, so this test holds whatever the key order.
      if (!rule.prefix)
        Fail("capture needs a prefix command such as [command wan node ppp user *]");
      rule.capture = text;
    } else if (key == "set") {
      rule.sets.push_back(ParseAssignment(text));
    } else if (key == "set-on-reboot") {
      rule.rebootSets.push_back(ParseAssignment(text));
    } else if (key == "drop-on-call") {
      rule.dropOnCall = Number(text, 1, 1000000);
    } else if (key == "reply") {
      AppendLine(rule.reply, text, first);
    } else if (key == "first-reply") {
      if (first) rule.firstReply.emplace();
      AppendLine(*rule.firstReply, text, first);
    } else if (key == "delay") {
      rule.delayMs = Number(text, 0, maxDelayMs);
    } else if (key == "prompt-mode") {
      rule.promptMode = ParsePromptMode(text);
    } else if (key == "action") {
      if (text == "reply")
        rule.action = CommandAction::Reply;
      else if (text == "drop")
        rule.action = CommandAction::Drop;
      else if (text == "close")
        rule.action = CommandAction::Close;
      else if (text == "set-password")
        rule.action = CommandAction::SetPassword;
      else if (text == "reboot")
        rule.action = CommandAction::Reboot;
      else if (text == "open-ftp")
        rule.action = CommandAction::OpenFtp;
      else if (text == "fetch")
        rule.action = CommandAction::Fetch;
      else
        Fail("action is reply, drop, close, set-password, reboot, open-ftp or fetch, not \"" +
             text + "\"");
      // Tested when action is read, against the header's prefix flag.
      if (rule.action == CommandAction::SetPassword && !rule.prefix)
        Fail("set-password needs a prefix command such as [command sys password *]");
    } else if (key == "fetch-url") {
      rule.fetchUrl = text;
    } else if (key == "fetch-user") {
      rule.fetchUser = text;
    } else if (key == "fetch-password") {
      rule.fetchPassword = text;
    } else if (key == "fetch-into") {
      if (!ValidName(text)) Fail("fetch-into names a variable of letters, digits, - and _");
      rule.fetchInto = text;
    } else {
      Fail("unknown key \"" + key + "\" in [command]");
    }
  }

  void HttpKey(const std::string& key, const std::string& text) {
    FirstUse(key, false);
    if (key == "port")
      profile_.http.port = Number(text, 0, 65535);
    else if (key == "realm")
      profile_.http.realm = text;
    else
      Fail("unknown key \"" + key + "\" in [http]");
  }

  void RouteKey(const std::string& key, const std::string& text) {
    auto& route = profile_.http.routes.back();
    const bool first = FirstUse(key, key == "reply" || key == "set" || key == "when");
    // Routes have no match, so their when names take no group references and are checked with
    // plain ValidName; the guard is parsed twice.
    if (key == "when" && !ValidName(ParseGuard(text).name))
      Fail("a route's when names a variable of letters, digits, - and _");
    else if (key == "when")
      route.guards.push_back(ParseGuard(text));
    else if (key == "user")
      route.user = text;
    else if (key == "password")
      route.password = text;
    else if (key == "status")
      route.status = Number(text, 100, 599);
    else if (key == "content-type")
      route.contentType = text;
    else if (key == "reply")
      AppendLine(route.reply, text, first);
    else if (key == "set")
      route.sets.push_back(ParseAssignment(text));
    else if (key == "image-part")
      route.imagePart = text;
    else if (key == "action" && (text == "reply" || text == "reboot"))
      route.reboot = text == "reboot";
    else if (key == "action")
      Fail("a route's action is reply or reboot");
    else
      Fail("unknown key \"" + key + "\" in [route]");
  }

  void FtpKey(const std::string& key, const std::string& text) {
    auto& ftp = profile_.ftp;
    // Each "file NAME" key serves one file; NAME may not hold a folder, and the same key text
    // twice fails in FirstUse.
    if (key.rfind("file ", 0) == 0) {
      const std::string name(TrimBlanks(std::string_view(key).substr(5)));
      if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        Fail("a served file is named without a folder: file NAME = content");
      FirstUse(key, false);
      ftp.files.emplace_back(name, text);
      return;
    }
    FirstUse(key, false);
    if (key == "port") {
      ftp.port = Number(text, 0, 65535);
    } else if (key == "open") {
      if (text == "at-start")
        ftp.open = FtpOpen::AtStart;
      else if (text == "on-command")
        ftp.open = FtpOpen::OnCommand;
      else
        Fail("open is at-start or on-command, not \"" + text + "\"");
    } else if (key == "stay-open") {
      if (text == "on")
        ftp.stayOpen = true;
      else if (text == "off")
        ftp.stayOpen = false;
      else
        Fail("stay-open is on or off, not \"" + text + "\"");
    } else if (key == "user") {
      ftp.user = text;
    } else if (key == "password") {
      ftp.password = text;
    } else if (key == "image-variable") {
      if (!ValidName(text)) Fail("image-variable names a variable of letters, digits, - and _");
      ftp.imageVariable = text;
    } else if (key == "failed-gets") {
      ftp.failedGets = Number(text, 0, 1000);
    } else {
      Fail("unknown key \"" + key + "\" in [ftp]");
    }
  }

  void DhcpKey(const std::string& key, const std::string& text) {
    FirstUse(key, false);
    auto& dhcp = profile_.dhcp;
    if (key == "pool") {
      // "33-62" gives poolFirst 33 and poolLast 62; a single host such as "40-40" is allowed.
      const auto dash = text.find('-');
      if (dash == std::string::npos) Fail("pool is FIRST-LAST, host numbers such as 33-62");
      dhcp.poolFirst =
          Number(std::string(TrimBlanks(std::string_view(text).substr(0, dash))), 1, 65534);
      dhcp.poolLast =
          Number(std::string(TrimBlanks(std::string_view(text).substr(dash + 1))), 1, 65534);
      if (dhcp.poolLast < dhcp.poolFirst) Fail("the pool's last host number is below its first");
    } else if (key == "lease") {
      // From 10 seconds to 365 days.
      dhcp.leaseSeconds = Number(text, 10, 86400 * 365);
    } else {
      Fail("unknown key \"" + key + "\" in [dhcp]");
    }
  }

  void DhcpClientKey(const std::string& key, const std::string& text) {
    FirstUse(key, false);
    if (key == "tries")
      profile_.dhcpClient.tries = Number(text, 1, 20);
    else if (key == "interval")
      profile_.dhcpClient.intervalSeconds = Number(text, 1, 30);
    else
      Fail("unknown key \"" + key + "\" in [dhcp-client]");
  }

  void HoldKey(const std::string& key, const std::string& text) {
    FirstUse(key, false);
    ReplyHold& hold = profile_.holds.back();
    if (key == "name") {
      if (!ValidName(text)) Fail("a hold's name is letters, digits, - and _");
      hold.name = text;
    } else if (key == "padding") {
      hold.paddingMs = Number(text, 0, maxDelayMs);
    } else {
      Fail("unknown key \"" + key + "\" in [hold]");
    }
  }

  // None holds until the first header, so any key before it fails.
  enum class Section { None, Device, Command, Variables, Http, Route, Ftp, Dhcp, DhcpClient, Hold };

  std::string_view text_;
  std::string source_;
  int lineNumber_ = 0;
  Section section_ = Section::None;
  // Keys seen in the current section only; cleared by OpenSection.
  std::set<std::string> seenKeys_;
  // Sections that may appear once per profile.
  std::set<std::string> sectionNames_;
  // Header line of each command rule, index for index with profile_.commands.
  std::vector<int> commandLines_;
  std::vector<int> holdLines_;
  DeviceProfile profile_;
};

}  // namespace

ProfileError::ProfileError(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         message),
      line_(line) {}

std::optional<std::vector<std::string>> MatchGroups(const CommandRule& rule,
                                                    std::string_view line) {
  std::vector<std::string> groups;
  // A rule without a match gets no groups and counts as matching any line.
  if (!rule.match) return groups;
  std::cmatch found;
  // regex_search finds the match anywhere in the line unless the expression anchors it; nullopt
  // means the rule does not apply.
  if (!std::regex_search(line.data(), line.data() + line.size(), found, *rule.match))
    return std::nullopt;
  // Group 0, the whole match, is left out so groups[0] is %1%; a group that took no part gives an
  // empty string.
  for (std::size_t i = 1; i < found.size(); ++i) groups.push_back(found[i].str());
  return groups;
}

std::string FillGroups(std::string_view text, const std::vector<std::string>& groups,
                       GroupText kind) {
  std::string out;
  ScanGroups(
      text, [&](std::string_view plain) { out += plain; },
      [&](int index) {
        // A reference past the groups is written back unchanged, so in a rule without a match %N%
        // stays the variable N.
        if (index > static_cast<int>(groups.size())) {
          out += "%" + std::to_string(index) + "%";
          return;
        }
        // Template text doubles a captured "%" so later expansion sees a written "%" rather than
        // the start of a reference; Plain text keeps it single.
        for (const char c : groups[index - 1])
          out += c == '%' && kind == GroupText::Template ? std::string("%%") : std::string(1, c);
      });
  return out;
}

std::vector<Guard> GuardsWithGroups(const std::vector<Guard>& guards,
                                    const std::vector<std::string>& groups) {
  // Works on a copy; the profile's guards stay unfilled for the next line.
  std::vector<Guard> filled = guards;
  for (auto& guard : filled) {
    guard.name = FillGroups(guard.name, groups, GroupText::Plain);
    guard.value = FillGroups(guard.value, groups, GroupText::Template);
  }
  return filled;
}

std::vector<const CommandRule*> DeviceProfile::FindCommands(std::string_view line) const {
  std::vector<const CommandRule*> exact;
  std::vector<const CommandRule*> prefixes;
  for (const auto& rule : commands) {
    // Exact rules go first, in file order, then prefix rules.
    if (!rule.prefix) {
      if (line == rule.command) exact.push_back(&rule);
    } else if (line.substr(0, rule.command.size()) == rule.command) {
      prefixes.push_back(&rule);
    }
  }
  // Longer prefixes first, file order kept among equal lengths: for "sys password x", "sys
  // password *" comes before "sys *", and an empty prefix comes last.
  std::stable_sort(prefixes.begin(), prefixes.end(),
                   [](const CommandRule* a, const CommandRule* b) {
                     return a->command.size() > b->command.size();
                   });
  exact.insert(exact.end(), prefixes.begin(), prefixes.end());
  return exact;
}

const CommandRule* DeviceProfile::FindCommand(std::string_view line) const {
  const auto rules = FindCommands(line);
  // Only the ordering decides; guards and match are not consulted here.
  return rules.empty() ? nullptr : rules.front();
}

const ReplyHold* DeviceProfile::FindHold(std::string_view line) const {
  // Holds are compared with the whole line; the parser refuses two holds of the same line, so at
  // most one can match.
  for (const ReplyHold& hold : holds)
    if (hold.line == line) return &hold;
  return nullptr;
}

std::string DeviceProfile::RefusalText() const {
  if (refusal) return *refusal;
  // Every client recognises a credential prompt that comes back; the password styles show it
  // twice in one write, as a console does that reads the client's next lines as new attempts.
  if (loginStyle == LoginStyle::LoginPassword) return "\r\nLogin incorrect\r\n\r\n" + loginPrompt;
  return "\r\n" + passwordPrompt + "\r\n" + passwordPrompt;
}

std::string DeviceProfile::MenuText() const {
  // A menu given in the profile replaces the built-in one whole.
  if (!menu.empty()) return menu;
  return "\r\n"
         "                      Main Menu\r\n"
         "\r\n"
         "   1. General Setup                 21. Filter Set Configuration\r\n"
         "   2. WAN Setup                     23. System Password\r\n"
         "   3. LAN Setup                     24. System Maintenance\r\n"
         "   4. Internet Access Setup         99. Exit\r\n"
         "\r\n"
         "   Communications and console: 24, then 8\r\n"
         "\r\n"
         "   Enter Menu Selection Number: ";
}

std::string DeviceProfile::MaintenanceMenuText() const {
  // Same rule as MenuText: the profile's text, else the built-in one.
  if (!maintenanceMenu.empty()) return maintenanceMenu;
  return "\r\n"
         "                  System Maintenance\r\n"
         "\r\n"
         "   1. System Status\r\n"
         "   2. System Information\r\n"
         "   4. Upload Firmware\r\n"
         "   5. Backup Configuration\r\n"
         "   8. Command Interpreter Mode\r\n"
         "\r\n"
         "   Enter Menu Selection Number: ";
}

DeviceProfile DeviceProfile::Parse(std::string_view text, const std::string& sourceName) {
  return Parser(text, sourceName).Run();
}

DeviceProfile DeviceProfile::Load(const std::filesystem::path& file) {
  // Binary mode keeps CR bytes; Run removes the one ending each line.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ProfileError(file.string(), 0, "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  // bad() catches a failed read after opening; the file's path becomes the error's source.
  if (in.bad()) throw ProfileError(file.string(), 0, "cannot be read");
  return Parse(text.str(), file.string());
}

void DeviceProfile::ScaleDelays(double scale) {
  // The negated form also refuses NaN, which fails both comparisons.
  if (!(scale > 0 && scale <= 1))
    throw std::invalid_argument("a delay scale is above 0 and at most 1");
  const auto scaled = [scale](int& ms) {
    // Zero stays zero and a positive delay never rounds down to 0: 250 ms at 0.01 gives
    // lround(2.5) = 3, 40 ms at 0.01 gives 1.
    if (ms > 0) ms = std::max(1, static_cast<int>(std::lround(ms * scale)));
  };
  // Only these four kinds of delay are scaled; split-delay, move-time, hold padding and hold-limit
  // keep their values.
  scaled(rebootTimeMs);
  scaled(answerDelayMs);
  for (CommandRule& rule : commands) scaled(rule.delayMs);
  scaled(dhcp.arpCheckMs);
}

}  // namespace devsim
