#pragma once

#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

// How the console greets a new connection.
enum class LoginStyle {
  LoginPassword,  // "Login: ", then "Password: ", then the prompt
  PasswordOnly,   // "Password: ", then the prompt
  Menu,           // "Password: ", then a menu; "24" opens maintenance, "8" there opens the prompt
  None,           // the prompt at once
  Silent,         // the greeting (if any), then nothing: never a login prompt
};

// How the command prompt follows a reply.
enum class PromptMode {
  Same,   // reply and prompt in one write
  Split,  // the prompt's second half in a second write, split-delay later
  None,   // no prompt at all after the reply
};

// What a command does besides replying.
enum class CommandAction {
  Reply,        // reply and prompt
  Drop,         // close the connection at once, without a reply
  Close,        // reply (no prompt), then close: the console's exit commands
  SetPassword,  // the rest of the line after the command's prefix becomes the login password
  Reboot,       // reply (no prompt), then the device reboots: every session ends, connections are
                // refused for reboot-time, then the pending values (set-on-reboot) take effect
  OpenFtp,      // reply and prompt; the FTP side starts listening if it does not yet
  Fetch,        // the file at fetch-url is fetched (FTP, libcurl) before the reply: its first line
                // goes into fetch-into and becomes the image variable at the next reboot
};

// A condition on the device's state: a variable equal (or not) to a value, or a line the device
// received earlier (from any connection since it started).
struct Guard {
  enum class Kind { Equals, NotEquals, After };
  Kind kind = Kind::Equals;
  std::string name;   // the variable; the line for After
  std::string value;  // a template
};

// One assignment: NAME to a template value.
struct Assignment {
  std::string name;
  std::string value;
};

struct CommandRule {
  std::string command;  // the whole line, or its prefix when `prefix` is set
  bool prefix = false;
  // A regular expression the line must also match (searched, so anchors are the author's); its
  // groups fill %1% ... %9% in the rule's guards, sets and replies before the variables do.
  std::optional<std::regex> match;
  std::string reply;                      // the reply body, without the final line end
  std::optional<std::string> firstReply;  // the body of the first run in a session, when set
  int delayMs = 0;
  std::optional<PromptMode> promptMode;  // the device's mode when unset
  CommandAction action = CommandAction::Reply;
  std::vector<std::pair<int, std::string>>
      numberedReplies;           // (call number, body): device-wide calls
  std::vector<Guard> guards;     // all must hold for the rule to answer
  std::string capture;           // the variable that gets the rest of the line after the prefix
  std::vector<Assignment> sets;  // assigned after the reply
  std::vector<Assignment> rebootSets;  // assigned when the device next reboots
  int dropOnCall = 0;  // this device-wide call hangs up instead of replying (0: none)
  // action fetch: where from and as whom (templates, groups first), and the variable that gets
  // the file's first line or "error: ..." when the fetch fails.
  std::string fetchUrl, fetchUser, fetchPassword;
  std::string fetchInto = "fetched";
};

// The groups of `line` under the rule's match (an unmatched group is empty); none when the rule
// has a match the line does not meet. A rule without a match gives no groups.
std::optional<std::vector<std::string>> MatchGroups(const CommandRule& rule, std::string_view line);

// How a group's text goes in: into a template (its "%" doubled, so that it stays text), or into a
// variable name or a remembered line as it is.
enum class GroupText { Template, Plain };
// `text` with each %N% (N from 1 to the number of groups) replaced by group N, also inside a
// variable's name ("%slot%1%-on%"); %%, any other "%" and a %N% beyond the groups stay as written.
std::string FillGroups(std::string_view text, const std::vector<std::string>& groups,
                       GroupText kind);
// The rule's guards with the groups filled in.
std::vector<Guard> GuardsWithGroups(const std::vector<Guard>& guards,
                                    const std::vector<std::string>& groups);

// A line whose reply the test holds back ([hold LINE]): the reply, whatever answers the line, waits
// while the hold of that name stands (see Holds), after any delay of its rule; the device sends a
// NUL every paddingMs meanwhile (0: nothing), as a console that pads its line while it works.
struct ReplyHold {
  std::string line;  // the exact line, blanks at both ends removed
  std::string name;
  int paddingMs = 0;
};

// One route of the web side.
struct HttpRoute {
  std::string method;  // GET, POST, ...
  std::string path;
  std::string user;  // required Basic credentials (templates); no check when user is empty
  std::string password;
  int status = 200;
  std::string contentType = "text/html";
  std::string reply;  // the body (template)
  std::vector<Assignment> sets;
  // The multipart part whose first line (printable, at most 64 bytes) the next reboot puts into
  // the image variable (an uploaded firmware image); none when empty. Like reboot, only for an
  // authorised request of a route whose status is below 400.
  std::string imagePart;
  bool reboot = false;  // the request is answered, then the device reboots
  // All must hold for the route to answer; the first route of a method and path whose guards
  // hold answers the request (each but the last of them needs a guard).
  std::vector<Guard> guards;
};

struct HttpSide {
  bool enabled = false;
  int port = 80;
  std::string realm = "Device";
  std::vector<HttpRoute> routes;
};

// When the FTP side listens.
enum class FtpOpen {
  AtStart,    // with the console
  OnCommand,  // after a command with action open-ftp
};

struct FtpSide {
  bool enabled = false;
  int port = 21;
  FtpOpen open = FtpOpen::AtStart;
  // A side a command opened listens again after each reboot (an upload's too), until devsim ends.
  bool stayOpen = false;
  std::string user = "%login%";  // templates, read at every FTP login
  std::string password = "%password%";
  std::string imageVariable =
      "firmware";      // an uploaded image's first line becomes this, after the reboot
  int failedGets = 0;  // the first downloads refused after each start of the side
  std::vector<std::pair<std::string, std::string>> files;  // served files: name, content (template)
};

// busybox udhcpd on the device's link, handing out host numbers of the device's own network;
// after the device moved, its new network's.
struct DhcpSide {
  bool enabled = false;
  int poolFirst = 33;  // host numbers: .33 to .62 of a /24
  int poolLast = 62;
  int leaseSeconds = 600;
  // udhcpd's ARP check of a free address before it offers it (its -a): the time a first offer
  // takes. Its default; a delay, so the time scale shortens it.
  int arpCheckMs = 2000;
};

// busybox udhcpc on the device's link: with it, the value "dhcp" of the address variable makes
// the device ask the link for a lease and move to the address it gets.
struct DhcpClientSide {
  bool enabled = false;
  int tries = 3;            // discovers before the device gives up and keeps its address
  int intervalSeconds = 1;  // between two discovers
};

class ProfileError : public std::runtime_error {
 public:
  ProfileError(const std::string& source, int line, const std::string& message);
  int Line() const { return line_; }

 private:
  int line_;
};

// One model's console: its login dialogue, prompt and command replies. The defaults are those of
// a factory-fresh device with a "ras> " prompt and no commands known.
struct DeviceProfile {
  LoginStyle loginStyle = LoginStyle::LoginPassword;
  std::string login = "admin";
  std::string password = "6381";
  std::string prompt = "ras> ";
  std::string greeting;  // shown on connect, before any login prompt
  std::string loginPrompt = "Login: ";
  std::string passwordPrompt = "Password: ";
  std::string welcome;                 // shown after a good login, before the prompt or menu
  std::optional<std::string> refusal;  // after bad credentials; the style's own text when unset
  int loginAttempts = 3;               // bad logins before the console hangs up
  std::string menu;                    // the main menu (Menu style); a built-in one when empty
  std::string maintenanceMenu;         // the menu that "24" opens; a built-in one when empty
  std::string unknownReply = "Invalid command";
  bool echo = false;  // echo command lines and the login name, never passwords
  // Split also cuts the login prompts and the prompt after the login in two writes.
  PromptMode promptMode = PromptMode::Same;
  int splitDelayMs = 50;
  int answerDelayMs = 0;        // before the answer to every line, login and menu lines included
  std::string factoryPassword;  // the password after a ROM-0 upload; `password` when empty
  int rebootTimeMs = 3000;      // connections refused while the device reboots
  // How long a device keeps its old address after a command gave it a new one. On the system
  // clock, unscaled: the wizard waits for a move on the system clock too.
  int moveTimeMs = 0;
  int dropOnLine = 0;  // the device-wide k-th command line hangs up (0: none)
  // The longest a reply waits for its hold to be released: then it goes out all the same. On the
  // system clock, unscaled: it bounds a wait for the test, not one of the device's.
  int holdLimitMs = 60000;
  std::vector<Assignment> variables;  // initial values, in file order
  std::vector<CommandRule> commands;
  std::vector<ReplyHold> holds;
  HttpSide http;
  FtpSide ftp;
  DhcpSide dhcp;
  DhcpClientSide dhcpClient;

  // The rules for a received line, best first: exact rules in file order, then the prefix rules
  // longest first. The first whose guards hold answers.
  std::vector<const CommandRule*> FindCommands(std::string_view line) const;
  // The first candidate, regardless of guards.
  const CommandRule* FindCommand(std::string_view line) const;
  // The hold of a received line (blanks at both ends removed); none when no [hold] names it.
  const ReplyHold* FindHold(std::string_view line) const;

  // The text sent after bad credentials.
  std::string RefusalText() const;
  std::string MenuText() const;
  std::string MaintenanceMenuText() const;
  std::string FactoryPasswordText() const {
    return factoryPassword.empty() ? password : factoryPassword;
  }

  // Multiplies the device's waits (the reboot time, the answer delay, every command's delay and
  // the DHCP server's ARP check before an offer) by scale, 0 < scale <= 1, for tests whose wizard
  // runs on a faster clock; a wait that was not zero stays at least 1 ms. The prompt split keeps
  // its delay: it shapes the writes.
  void ScaleDelays(double scale);

  // Throw ProfileError naming the source and line of the first fault.
  static DeviceProfile Parse(std::string_view text, const std::string& sourceName = "profile");
  static DeviceProfile Load(const std::filesystem::path& file);
};

}  // namespace devsim
