#pragma once
// The applications port forwarding offers: the built-in ones, the storage device's when one is
// found, the custom ones the device or the settings file knows, and those the user makes.

#include "Ordana/steps/portforwarding/CursorList.h"
#include "Ordana/steps/portforwarding/TService.h"

#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"
#include "Ordana/steps/portforwarding/RuleText.h"

#include <filesystem>
#include <string_view>

class TRulesList;

// The section of the wizard's settings file that keeps the names of the custom services, for
// devices that keep only their ports.
inline constexpr const char* kNatRulesSection = "NAT_RULES";

// The most custom services one device listing adds: far past what a device keeps (10 custom
// services, 11 NAT server entries); the rest of a longer listing is logged and left out.
inline constexpr int kMaxListedServices = 64;

class TServicesList : public CursorList<TService> {
 public:
  // Starts with the built-in services.
  TServicesList();

  void AddFirst(std::shared_ptr<TService> service);
  // Removes the service under the cursor; the cursor then stands on the one after it.
  void DeleteCurrent();
  // Removes the first service named exactly name; false when there is none.
  bool RemoveFirstNamed(const std::string& name);
  // The first service whose name equals name in upper case, or null.
  std::shared_ptr<TService> FindByName(const std::string& name) const;
  // The first service with exactly these ports, or null.
  std::shared_ptr<TService> FindByPorts(int32_t firstPort, int32_t lastPort) const;
  // Removes every custom service.
  void RemoveCustom();

  // Adds the services the device already knows, in the dialect of kind (0 to 5); settingsFile
  // names custom services of kind 1 by their ports (the file read once). A row that does not
  // read is skipped, logged and kept as unread; at most kMaxListedServices are added.
  void ReadServices(uint8_t kind, const ListConsole& console,
                    const std::filesystem::path& settingsFile);
  // Whether the last ReadServices left entries of the device's listing unread (past
  // kMaxListedServices): a write that clears the device's table would drop them.
  bool ServicesNotAllRead() const { return servicesNotAllRead_; }
  // The rows of the device's listing the last ReadServices could not read (a custom service of
  // no protocol it knows, a NAT row whose ports do not read): the write clears the device's
  // table, so they count as not read.
  const portforwarding::UnreadRows& UnreadServices() const { return unread_; }
  // Kind 0 only: clears the device's forwarding (NAT server set 1, firewall set 2, custom
  // services 1 to 10) and writes each predefined or custom service a rule of rules uses as a
  // custom service of the device. A service whose name fails ServiceNameProblem, or whose
  // protocol the device has no word for, is not written and is logged.
  void WriteServices(uint8_t kind, const ListConsole& console, const TRulesList& rules);
  // Kinds 1 and 3: rewrites kNatRulesSection of settingsFile from the custom services; the file's
  // other sections stay as they are; the section is written whole in one go, COUNT with it. Throws
  // platform::win::IniFileError when the file cannot be written.
  void SaveNatRules(uint8_t kind, const std::filesystem::path& settingsFile) const;

 private:
  bool servicesNotAllRead_ = false;
  portforwarding::UnreadRows unread_;
};
