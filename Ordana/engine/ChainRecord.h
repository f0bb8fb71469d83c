#pragma once
// What a chain of steps did to the device, from the menu line that started it to its result page
// (or back to the menu): a reset, a switch of the device's mode, a firmware image sent and what
// the device then holds, and what the chain wrote, whole or in part, checked or not. The steps
// that change the device mark it here as they do it; the record lives across the chain's steps,
// and every stop of the chain and the window's close on one of its pages take their last words
// from it (ChainLastWords).
//
// Every list of lines that changes the device enters the record as it goes out (the one line
// sender marks it at its first line, ChangeBegins): other settings, written in part until the list
// ends whole. A thing the user names (the Internet connection, a SIP account, the Wi-Fi uplink) is
// written in part from its first line on, until its step marks it whole; what the device now
// holds that the user must know of (a new LAN address, a new password, routes removed) is a held
// act, in the step's words. Other settings are named only while nothing else is: a reset erases
// them, and a named write, switch or reset of the chain (or what the chain awaits after one)
// speaks for its set-up. A page shown once every named write is checked and nothing awaited is
// left has told the user the chain's result, unless the chain goes on from it (NEXT) past other
// settings or held acts it has not told: only a page the chain ends on tells those. A close on a
// page that told owes no last words.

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
  enum class Kind { Reset, Mode, Firmware, Written, Held };
  Kind kind = Kind::Written;
  ChainWrite what = ChainWrite::Settings;    // Written
  ChainDevice device = ChainDevice::Device;  // Reset
  bool whole = true;
  bool checked = false;
  // Checked: whether the check found it working (the Internet through it, the operator taking
  // the account).
  bool passed = true;
  // Firmware and Held: what the device holds once the act is over; Mode: the mode it runs in;
  // with "%1".. from values.
  const AddedText* held = nullptr;
  // Firmware and Held: the held text's values; WifiUplink: the network's name.
  std::vector<std::string> values;
};

class ChainRecord {
 public:
  // The device was reset to its factory settings; awaited: what the chain is to write to it next.
  void Reset(ChainDevice device, std::optional<ChainWrite> awaited = std::nullopt);
  // The gateway was switched to router mode (or to bridge mode) and restarts in it.
  void ModeSwitched(bool toRouter, std::optional<ChainWrite> awaited = std::nullopt);
  // The device was switched to the mode the text names ("роутер переведён в режим ...") and
  // restarts in it; device: the one the record names from then on.
  // values: the mode text's own (the address the device answers at in it).
  void ModeSwitched(const AddedText& mode, ChainDevice device,
                    std::optional<ChainWrite> awaited = std::nullopt,
                    std::vector<std::string> values = {});
  // A firmware transfer ended: held (with values) says what the device holds; the general
  // "nothing changed" text records nothing.
  void Firmware(const AddedText& held, std::vector<std::string> values);
  // A write of `what` begins (values: the uplink's network name): in part until Written.
  void WriteBegins(ChainWrite what, std::vector<std::string> values = {});
  // The write of `what` is whole.
  void Written(ChainWrite what);
  // A check of what the chain wrote ran to its verdict: the named write made last is checked,
  // and passed or not.
  void Checked(bool passed = true);
  // Whether the device's password is now its factory one (the set-up wrote it so, or another).
  void FactoryPassword(bool factory);
  // The device now holds what the text says, in the user's terms, with "%1".. from values (its
  // LAN address moved, a new password, routes removed). A held act of the same text before it
  // is replaced, and so is one of the text instead (the same fact, told more fully now). What a
  // page said of the device before may no longer hold.
  void Holds(const AddedText& held, std::vector<std::string> values = {},
             const AddedText* instead = nullptr);

  // What a held act said no longer holds: the step set the device back as it was. The record
  // keeps that it did (SetBack), and says nothing of it.
  void Released(const AddedText& held);

  // The line sender's marks: a list of lines that changes the device has its first line out;
  // the list ended, whole or not. Other settings are in part while such a list runs, and stay in
  // part after one that did not end whole.
  void ChangeBegins();
  void ChangeEnds(bool whole);

  // The engine's marks: an action starts; a stop cut the running action between its writes; a
  // page is on the screen (a main menu starts a new chain; goesOn: the chain goes on from it by
  // NEXT).
  void ActionStarts();
  void StopCutTheAction();
  void PageShown(bool mainMenu, bool goesOn = false);
  void Clear();

  bool Empty() const { return acts_.empty() && !factoryPassword_; }
  // The chain changed the device and no page has told the user its whole result.
  bool Untold() const { return !Empty() && !told_; }
  // A reset, mode switch, firmware transfer or held act since the last page: what that page said
  // of the device may no longer hold.
  bool ChangedSincePage() const { return changedSincePage_; }
  const std::vector<ChainAct>& Acts() const { return acts_; }
  // What the chain is still to write after its reset or switch; none once its write began.
  std::optional<ChainWrite> Awaited() const;
  bool FactoryPasswordLeft() const { return factoryPassword_; }
  // A step of the chain changed the device and set it back as it was (Released).
  bool SetBack() const { return setBack_; }
  // The device the record names (the one reset, else the gateway a switch named).
  ChainDevice Device() const { return device_; }

 private:
  ChainAct* Last(ChainWrite what);
  bool Settled() const;
  // Other settings the record takes (none where a named act speaks for them).
  ChainAct* SettingsTaken();
  void Changed();
  // Takes out the other settings recorded: a named act of the chain speaks for them.
  void AbsorbSettings();
  // Takes out the acts which names, keeping what the last telling page covered in step.
  void EraseActs(const std::function<bool(const ChainAct&)>& which);

  std::vector<ChainAct> acts_;
  std::optional<ChainWrite> awaited_;
  ChainDevice device_ = ChainDevice::Device;
  bool factoryPassword_ = false;
  bool setBack_ = false;
  bool told_ = false;
  bool changedSincePage_ = false;
  // The running action wrote other settings.
  bool settingsThisAction_ = false;
  // Lists of changing lines under way, and whether one ended cut since other settings began.
  int openChanges_ = 0;
  bool changeCut_ = false;
  // The other settings recorded began in the running action.
  bool settingsOwnAction_ = false;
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
