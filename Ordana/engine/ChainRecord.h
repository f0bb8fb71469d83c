#pragma once
// What a chain of steps did to the device, from the menu line that started it to its result page
// (or back to the menu): a reset, a switch of the device's mode, a firmware image sent and what
// the device then holds, and what the chain wrote, whole or in part, checked or not. The steps
// that change the device mark it here as they do it; the record lives across the chain's steps,
// and every stop of the chain and the window's close on one of its pages take their last words
// from it (ChainLastWords).
//
// A thing the user names (the Internet connection, a SIP account, the Wi-Fi uplink) is written in
// part from its first line on, until its step marks it whole; other settings count as written
// whole unless a stop cut the action writing them. Such other settings are named only while
// nothing else is: a reset erases them, and a named write, switch or reset of the chain (or what
// the chain awaits after one) speaks for its set-up. A page shown once every named write is checked
// and nothing awaited is left has told the user the chain's result: a close there owes no last
// words.

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct AddedText;

// The device a reset or a password names.
enum class ChainDevice { Device, Router, Gateway, Adapter };

// What a chain writes, in the user's terms.
enum class ChainWrite { Settings, Internet, SipAccount, WifiUplink };

struct ChainAct {
  enum class Kind { Reset, RouterMode, BridgeMode, Firmware, Written };
  Kind kind = Kind::Written;
  ChainWrite what = ChainWrite::Settings;    // Written
  ChainDevice device = ChainDevice::Device;  // Reset
  bool whole = true;
  bool checked = false;
  // Firmware: what the device holds once the transfer is over, with "%1".. from values.
  const AddedText* held = nullptr;
  // Firmware: the held text's values; WifiUplink: the network's name.
  std::vector<std::string> values;
};

class ChainRecord {
 public:
  // The device was reset to its factory settings; awaited: what the chain is to write to it next.
  void Reset(ChainDevice device, std::optional<ChainWrite> awaited = std::nullopt);
  // The gateway was switched to router mode (or to bridge mode) and restarts in it.
  void ModeSwitched(bool toRouter, std::optional<ChainWrite> awaited = std::nullopt);
  // A firmware transfer ended: held (with values) says what the device holds; the general
  // "nothing changed" text records nothing.
  void Firmware(const AddedText& held, std::vector<std::string> values);
  // A write of `what` begins (values: the uplink's network name): in part until Written.
  void WriteBegins(ChainWrite what, std::vector<std::string> values = {});
  // The write of `what` is whole.
  void Written(ChainWrite what);
  // A check of what the chain wrote ran to its verdict: the named write made last is checked.
  void Checked();
  // Whether the device's password is now its factory one (the set-up wrote it so, or another).
  void FactoryPassword(bool factory);

  // The engine's marks: an action starts; a stop cut the running action between its writes; a
  // page is on the screen (a main menu starts a new chain).
  void ActionStarts();
  void StopCutTheAction();
  void PageShown(bool mainMenu);
  void Clear();

  bool Empty() const { return acts_.empty() && !factoryPassword_; }
  // The chain changed the device and no page has told the user its whole result.
  bool Untold() const { return !Empty() && !told_; }
  // A reset, mode switch or firmware transfer since the last page: what that page said of the
  // device may no longer hold.
  bool ChangedSincePage() const { return changedSincePage_; }
  const std::vector<ChainAct>& Acts() const { return acts_; }
  // What the chain is still to write after its reset or switch; none once its write began.
  std::optional<ChainWrite> Awaited() const;
  bool FactoryPasswordLeft() const { return factoryPassword_; }
  // The device the record names (the one reset, else the gateway a switch named).
  ChainDevice Device() const { return device_; }

 private:
  ChainAct* Last(ChainWrite what);
  bool Settled() const;
  void Changed();
  // Takes out the other settings recorded: a named act of the chain speaks for them.
  void AbsorbSettings();
  // Takes out the acts which names, keeping what the last telling page covered in step.
  void EraseActs(const std::function<bool(const ChainAct&)>& which);

  std::vector<ChainAct> acts_;
  std::optional<ChainWrite> awaited_;
  ChainDevice device_ = ChainDevice::Device;
  bool factoryPassword_ = false;
  bool told_ = false;
  bool changedSincePage_ = false;
  // The running action wrote other settings.
  bool settingsThisAction_ = false;
  // The acts the last telling page covered.
  std::size_t toldActs_ = 0;
};

struct ChainWords {
  QString shown;
  std::string logged;  // in English, for the log
};

// The record's last words in the user's terms: the firmware's sentence, then one sentence of the
// rest ("Роутер сброшен к заводским настройкам; подключение к Интернету не записано."). A stop
// leads with "Остановлено." and says nothing was changed where the record is empty; without a
// stop an empty record has no words. text looks up a text in the wizard's language.
ChainWords ChainLastWords(const ChainRecord& record,
                          const std::function<QString(const AddedText&)>& text, bool stopped);
// What the window's close says before the wizard ends: a close that stops a running action, the
// stop's words where the chain changed the device; a close on a page (or the scenario's exit),
// the words without the lead where no page has told the chain's result yet. Empty: nothing.
ChainWords ClosingWords(const ChainRecord& record,
                        const std::function<QString(const AddedText&)>& text, bool stopping);
