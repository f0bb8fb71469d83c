#pragma once
// The desktop's proxy settings, switched to a direct connection: GNOME's proxy mode through
// GSettings (schema org.gnome.system.proxy, key mode := "none") and KDE's kioslaverc
// ([Proxy Settings] ProxyType=0) where that file exists. Nothing else of the desktop changes;
// every value found is reported so that the caller can log it.
//
// GNOME's settings are those of the session this process runs in (its settings service answers
// on the session's bus). A wizard started as root through sudo or pkexec also reaches the GNOME
// settings of the desktop user who started it: written as that user, over that user's own session
// bus. Other accounts' GNOME settings are out of reach. KDE's are a file,
// which is also written for another account when this process may: only a regular file owned by
// that account, never through a symbolic link, and it keeps its owner and mode.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::desktop {

// One proxy setting of one account, as found and as left.
struct ProxySetting {
  bool found = false;    // the account has this setting
  std::string previous;  // its value before: GNOME's mode, or KDE's ProxyType ("" when unset)
  bool direct = false;   // it says direct now (written, or it said so already)
  bool changed = false;  // this call wrote it
  std::string problem;   // why it was not found or not written
};

// A local account whose desktop settings may be reached.
struct Account {
  std::string name;
  uid_t uid = 0;
  std::string home;
  gid_t gid = 0;
};

struct AccountProxies {
  Account account;
  ProxySetting gnome;
  ProxySetting kde;

  // At least one setting found, and every one found says direct now.
  bool Direct() const;
};

// The account this process runs as, with its home ($HOME, else the password database).
Account CurrentAccount();
// The other local accounts of people (user ids 1000 to 59999 with an existing home folder), in
// the order of the password file (in the passwd layout).
std::vector<Account> OtherAccounts(const std::string& passwdFile = "/etc/passwd");

// The account this process runs as: GNOME's mode through GSettings, given at most `bound` to
// answer (a settings service that does not answer is reported, never waited for longer), and
// kioslaverc in $XDG_CONFIG_HOME (else ~/.config).
AccountProxies SetDirectForCurrentAccount(std::chrono::milliseconds bound);
// Another account: its kioslaverc in home/.config alone.
AccountProxies SetDirectForAccount(const Account& account);

// The desktop user who started this process through sudo or pkexec (SUDO_UID, else PKEXEC_UID):
// only while this process runs as root, and only a plain number naming another account that the
// system's name service knows (the password file or a directory service: getpwuid_r) with an
// absolute home folder. None otherwise; a caller that keeps the desktop user's settings as they
// are unsets both variables.
std::optional<Account> InvokingAccount();

// Another account's GNOME mode, set as that account: gdbus and gsettings run as its user and group
// (setpriv, with a clean environment, in a session of their own: no terminal of this process's)
// on its session bus, runtimeRoot/<uid>/bus, which must be a socket of that account in a folder of
// its own and answer. Given at most `bound` in all. GSETTINGS_BACKEND, GSETTINGS_SCHEMA_DIR and
// XDG_DATA_DIRS of this process are passed on.
ProxySetting SetGnomeAsAccount(const Account& account, std::chrono::milliseconds bound,
                               const std::string& runtimeRoot = "/run/user");

// With an invoking desktop user (InvokingAccount) that account first, its GNOME mode through
// SetGnomeAsAccount and its kioslaverc; then the running account; then with allUsers every other
// account of the password file passwdFile (OtherAccounts).
std::vector<AccountProxies> SetDirect(bool allUsers, std::chrono::milliseconds bound,
                                      const std::string& passwdFile = "/etc/passwd",
                                      const std::string& runtimeRoot = "/run/user");

// KDE's file text with [Proxy Settings] ProxyType=0 (the group and the key added when missing),
// every other line as it was; previous gets the value it had ("" when unset).
std::string WithDirectProxyType(const std::string& text, std::string& previous);

}  // namespace platform::desktop
