#pragma once
// What the steps reach of the device layer: its stores and the console sessions, wired once by
// the program (or by a test rig) and handed to every step through StepServices::device. A part
// that is not wired is an error naming it, raised where a step asks for it, so no step checks a
// pointer of its own.

#include <optional>
#include <stdexcept>
#include <string>

class TADS4;
class TComList;
class ConsoleSessions;
class TDev;
class TDevList;
class TFTP;
class TOvTel;
class TTelnet2;
class TTelnet3R;
class TXMLChannel;
class TXMLDevice;
class TXMLProvider;
class TXMLProviderSIP;
class TXML_WLAN;
struct ReplyLabelTexts;

struct DeviceContext {
  // Stores.
  TXMLDevice* models = nullptr;
  TXMLProvider* providers = nullptr;
  TXMLChannel* channels = nullptr;
  TXMLProviderSIP* sipProviders = nullptr;
  TComList* commands = nullptr;
  TXML_WLAN* wlan = nullptr;
  ReplyLabelTexts* replyLabels = nullptr;
  // Device access.
  TADS4* search = nullptr;
  TFTP* ftp = nullptr;
  TOvTel* kestrum = nullptr;
  TTelnet3R* blocking = nullptr;
  TTelnet2* events = nullptr;

  TXMLDevice& Models() const { return Need(models, "the model database"); }
  TXMLProvider& Providers() const { return Need(providers, "the provider database"); }
  TXMLChannel& Channels() const { return Need(channels, "the channel store"); }
  TXMLProviderSIP& SipProviders() const { return Need(sipProviders, "the SIP provider list"); }
  // The same stores where a caller can do without them (a usage report names no provider then).
  const TXMLProvider* ProvidersIfAny() const { return providers; }
  const TXMLProviderSIP* SipProvidersIfAny() const { return sipProviders; }
  TComList& Commands() const { return Need(commands, "the device command list"); }
  TXML_WLAN& Wlan() const { return Need(wlan, "the Wi-Fi settings store"); }
  ReplyLabelTexts& ReplyLabels() const { return Need(replyLabels, "the reply labels"); }
  TADS4& Search() const { return Need(search, "the device search"); }
  TFTP& Ftp() const { return Need(ftp, "the FTP transfer"); }

  // The text of the model's command (section, key); nullopt when the model has none. The one
  // way a step reads a command outside the console verbs (ConsoleStep::ModelCommand).
  std::optional<std::string> ModelCommand(const std::string& section, const std::string& key) const;
  // The devices the search found; none before the search is set up (the wizard's first
  // activation makes it).
  TDevList* FoundDevices() const;
  // The device really moved: the record follows, through the search's device list where the
  // record is listed there (so its row shows the address), else the record alone.
  void MoveDevice(TDev& record, const std::string& address) const;

  // The session over Kestrum for the device search and the identification only: they log in to
  // many devices in rounds of their own, below the steps (TADS4::DeviceSearch2, TDev::Identify).
  // A step that talks to the current device opens a console scope (ConsoleSessions).
  TOvTel& SearchSession() const { return Kestrum(); }

  // Every part from the program's globals (the wizard's own wiring and the rigs that set them).
  static DeviceContext FromGlobals();
  // Points the program's globals at the parts of this context (the reply labels are a global
  // object and stay as they are); an empty context clears them.
  void ToGlobals() const;
  // Makes each part this context has the program's global of its kind (for code that still reads
  // a global); the parts it lacks are left as they are.
  void InstallGlobals() const;
  // Sets every global of the device layer back to none.
  static void ClearGlobals();

 private:
  // The sessions themselves go out through the console scope only: it connects, reconnects and
  // leaves the device by the step's policy.
  friend class ConsoleSessions;
  TOvTel& Kestrum() const { return Need(kestrum, "the console session over Kestrum"); }
  TTelnet3R& Blocking() const { return Need(blocking, "the blocking console session"); }
  TTelnet2& Events() const { return Need(events, "the event-driven console session"); }

  template <class T>
  static T& Need(T* part, const char* name) {
    if (!part) throw std::runtime_error(std::string(name) + " is not set up");
    return *part;
  }
};
