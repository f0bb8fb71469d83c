/*
 * Keeps the ordered acts a chain did to the device and turns them into last words. Reset,
 * ModeSwitched, Firmware and Holds record what the user must hear of. WriteBegins, Written and
 * Checked track named writes, while ChangeBegins and ChangeEnds track other settings, which are
 * recorded only while no untold act speaks for them. PageShown moves toldActs_, the prefix of acts
 * a page has told, and EraseActs keeps that prefix in step. ChainLastWords walks the acts in order
 * and builds a shown text and an English logged text.
 */
#include "Ordana/engine/ChainRecord.h"

#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Ordana/engine/AddedTexts.h"

namespace {

// Only Settings is unnamed; every other write is one the user names.
bool Named(ChainWrite what) { return what != ChainWrite::Settings; }

}  // namespace

// Only firmware acts survive a reset: earlier writes, switches and held acts are erased.
void ChainRecord::Reset(ChainDevice device, std::optional<ChainWrite> awaited) {
  // The reset erases what the chain wrote and switched before it.
  EraseActs([](const ChainAct& act) { return act.kind != ChainAct::Kind::Firmware; });
  device_ = device;
  acts_.push_back({.kind = ChainAct::Kind::Reset, .device = device});
  awaited_ = awaited;
  factoryPassword_ = false;
  Changed();
}

void ChainRecord::ModeSwitched(bool toRouter, std::optional<ChainWrite> awaited) {
  ModeSwitched(toRouter ? addedtexts::kChainGatewayRouterMode : addedtexts::kChainGatewayBridgeMode,
               ChainDevice::Gateway, awaited);
}

void ChainRecord::ModeSwitched(const AddedText& mode, ChainDevice device,
                               std::optional<ChainWrite> awaited, std::vector<std::string> values) {
  // A switch speaks for the other settings before it and replaces any earlier switch, so at most
  // one Mode act is recorded.
  AbsorbSettings();
  EraseActs([](const ChainAct& act) { return act.kind == ChainAct::Kind::Mode; });
  // A device already named by a reset or an earlier switch stays; only the generic Device is
  // replaced.
  if (device_ == ChainDevice::Device) device_ = device;
  acts_.push_back({.kind = ChainAct::Kind::Mode, .held = &mode, .values = std::move(values)});
  awaited_ = awaited;
  Changed();
}

void ChainRecord::Firmware(const AddedText& held, std::vector<std::string> values) {
  // The general unchanged text records nothing and leaves any earlier firmware act in place.
  if (&held == &addedtexts::kStoppedUnchanged) return;
  AbsorbSettings();
  EraseActs([](const ChainAct& act) { return act.kind == ChainAct::Kind::Firmware; });
  acts_.push_back({.kind = ChainAct::Kind::Firmware, .held = &held, .values = std::move(values)});
  Changed();
}

// Newest Written act of that kind, or null; the pointer holds only until acts_ next grows or is
// erased.
ChainAct* ChainRecord::Last(ChainWrite what) {
  for (auto act = acts_.rbegin(); act != acts_.rend(); ++act)
    if (act->kind == ChainAct::Kind::Written && act->what == what) return &*act;
  return nullptr;
}

ChainAct* ChainRecord::SettingsTaken() {
  // Settings written on the way to what the chain awaits, or beside a named write, reset or switch
  // not yet told, belong to that act: it speaks for them.
  if (Awaited()) return nullptr;
  // Any untold act past toldActs_ other than a held act or an unnamed write (a reset, switch,
  // firmware or named write) speaks for settings; a reset already told by a page does not.
  const bool namedUntold = std::any_of(
      acts_.begin() + static_cast<std::ptrdiff_t>(toldActs_), acts_.end(), [](const ChainAct& act) {
        return act.kind != ChainAct::Kind::Held &&
               (act.kind != ChainAct::Kind::Written || Named(act.what));
      });
  if (namedUntold) return nullptr;
  told_ = false;
  // An existing settings act is reused; a new one starts whole, with no cut counted, as the
  // running action's own.
  if (ChainAct* settings = Last(ChainWrite::Settings)) return settings;
  acts_.push_back({.what = ChainWrite::Settings});
  changeCut_ = false;
  settingsOwnAction_ = true;
  return &acts_.back();
}

void ChainRecord::WriteBegins(ChainWrite what, std::vector<std::string> values) {
  if (!Named(what)) {
    if (SettingsTaken()) settingsThisAction_ = true;
    return;
  }
  // A named write speaks for earlier settings; a rewrite reuses its act, in part and unchecked
  // again, with the new values.
  AbsorbSettings();
  ChainAct* act = Last(what);
  if (!act) {
    acts_.push_back({.what = what});
    act = &acts_.back();
  }
  act->whole = false;
  act->checked = false;
  act->values = std::move(values);
  told_ = false;
}

void ChainRecord::Released(const AddedText& held) {
  // SetBack stays true although the held act goes; told_ and changedSincePage_ are left as they
  // were.
  setBack_ = true;
  EraseActs([&held](const ChainAct& act) {
    return act.kind == ChainAct::Kind::Held && act.held == &held;
  });
}

void ChainRecord::ChangeBegins() {
  ChainAct* settings = SettingsTaken();
  // With no settings act taken, the list is not counted in openChanges_.
  if (!settings) return;
  settingsThisAction_ = true;
  settings->whole = false;
  ++openChanges_;
}

void ChainRecord::ChangeEnds(bool whole) {
  if (openChanges_ == 0) return;
  --openChanges_;
  // Settings turn whole only when every counted list has ended and none ended cut since they
  // began: with two lists open, a cut second one keeps them in part although the first ended
  // whole.
  if (!whole) changeCut_ = true;
  ChainAct* settings = Last(ChainWrite::Settings);
  if (settings && openChanges_ == 0 && !changeCut_) settings->whole = true;
}

void ChainRecord::Holds(const AddedText& held, std::vector<std::string> values,
                        const AddedText* instead) {
  // The held act names what the running action's own lines did; settings of earlier actions
  // stay beside it.
  if (settingsOwnAction_) AbsorbSettings();
  // A null instead matches no held act, since every held act points at a text.
  EraseActs([&held, instead](const ChainAct& act) {
    return act.kind == ChainAct::Kind::Held && (act.held == &held || act.held == instead);
  });
  acts_.push_back({.kind = ChainAct::Kind::Held, .held = &held, .values = std::move(values)});
  Changed();
}

void ChainRecord::Written(ChainWrite what) {
  // Written need not follow WriteBegins: a missing act is created whole; its checked mark is left
  // as it was.
  ChainAct* act = Last(what);
  if (!act) {
    acts_.push_back({.what = what});
    act = &acts_.back();
  }
  act->whole = true;
  told_ = false;
}

void ChainRecord::Checked(bool passed) {
  // Marks the newest named write; with none recorded the verdict is dropped.
  for (auto act = acts_.rbegin(); act != acts_.rend(); ++act)
    if (act->kind == ChainAct::Kind::Written && Named(act->what)) {
      act->checked = true;
      act->passed = passed;
      return;
    }
}

void ChainRecord::FactoryPassword(bool factory) {
  // Only a change to the factory password makes the record untold again; clearing it does not.
  if (factory && !factoryPassword_) told_ = false;
  factoryPassword_ = factory;
}

void ChainRecord::ActionStarts() {
  settingsThisAction_ = false;
  settingsOwnAction_ = false;
}

void ChainRecord::StopCutTheAction() {
  if (!settingsThisAction_) return;
  // Settings the stopped action was writing stay in part, even if its lists ended whole.
  if (ChainAct* settings = Last(ChainWrite::Settings)) settings->whole = false;
}

void ChainRecord::PageShown(bool mainMenu, bool goesOn) {
  changedSincePage_ = false;
  if (mainMenu) {
    Clear();
    return;
  }
  // No page tells while a named write is unchecked, a write is awaited or the factory password is
  // left.
  if (!Settled()) return;
  // A page the chain goes on from tells named writes once checked; other settings and what the
  // device holds now are told only by a page the chain ends on.
  const bool unnamedUntold = std::any_of(
      acts_.begin() + static_cast<std::ptrdiff_t>(toldActs_), acts_.end(), [](const ChainAct& act) {
        return act.kind == ChainAct::Kind::Held ||
               (act.kind == ChainAct::Kind::Written && !Named(act.what));
      });
  if (goesOn && unnamedUntold) return;
  told_ = true;
  // The told prefix now covers every act, so SettingsTaken and later pages look only at acts added
  // after this page.
  toldActs_ = acts_.size();
}

void ChainRecord::Clear() { *this = ChainRecord(); }

std::optional<ChainWrite> ChainRecord::Awaited() const {
  // The awaited write counts as begun once any Written act of its kind exists, whole or not.
  if (!awaited_) return std::nullopt;
  for (const ChainAct& act : acts_)
    if (act.kind == ChainAct::Kind::Written && act.what == *awaited_) return std::nullopt;
  return awaited_;
}

bool ChainRecord::Settled() const {
  if (Awaited() || factoryPassword_) return false;
  return std::all_of(acts_.begin(), acts_.end(), [](const ChainAct& act) {
    return act.kind != ChainAct::Kind::Written || !Named(act.what) || act.checked;
  });
}

void ChainRecord::Changed() {
  told_ = false;
  changedSincePage_ = true;
}

void ChainRecord::AbsorbSettings() {
  EraseActs([](const ChainAct& act) {
    return act.kind == ChainAct::Kind::Written && act.what == ChainWrite::Settings;
  });
  changeCut_ = false;
}

void ChainRecord::EraseActs(const std::function<bool(const ChainAct&)>& which) {
  // Compacts in place keeping order; toldKept keeps the told prefix ending after the same acts:
  // with [A, B, C] and toldActs_ 2, erasing B leaves [A, C] and toldActs_ 1.
  std::size_t kept = 0, toldKept = 0;
  for (std::size_t i = 0; i < acts_.size(); ++i) {
    if (which(acts_[i])) continue;
    if (i < toldActs_) ++toldKept;
    if (kept != i) acts_[kept] = std::move(acts_[i]);
    ++kept;
  }
  acts_.resize(kept);
  toldActs_ = toldKept;
}

namespace {

struct Clause {
  QString shown, logged;
};

Clause Say(const AddedText& said, const std::function<QString(const AddedText&)>& text,
           const std::vector<std::string>& values = {}) {
  Clause clause{text(said), QString::fromUtf8(said.english)};
  // Each value fills the lowest-numbered remaining %n of both texts in turn, as QString::arg does.
  for (const std::string& value : values) {
    clause.shown = clause.shown.arg(QString::fromStdString(value));
    clause.logged = clause.logged.arg(QString::fromStdString(value));
  }
  return clause;
}

// The texts of a write: whole and not checked, checked and working, in part, not written,
// checked and found not working.
struct WriteTexts {
  const AddedText *written, *checked, *part, *none, *failed;
};

WriteTexts TextsOf(ChainWrite what) {
  using namespace addedtexts;
  switch (what) {
    case ChainWrite::Internet:
      return {&kChainInternetWritten, &kChainInternetChecked, &kChainInternetPart,
              &kChainInternetNone, &kChainInternetFailed};
    case ChainWrite::SipAccount:
      return {&kChainSipWritten, &kChainSipChecked, &kChainSipPart, &kChainSipNone,
              &kChainSipFailed};
    case ChainWrite::WifiUplink:
      return {&kChainUplinkWritten, &kChainUplinkChecked, &kChainUplinkPart, &kChainUplinkNone,
              &kChainUplinkFailed};
    case ChainWrite::Settings:
      break;
  }
  // Settings are never checked (Checked marks named writes only), so the checked and failed slots
  // reuse the written text.
  return {&kChainSettingsWritten, &kChainSettingsWritten, &kChainSettingsPart, &kChainSettingsNone,
          &kChainSettingsWritten};
}

const AddedText& ResetText(ChainDevice device) {
  switch (device) {
    case ChainDevice::Router:
      return addedtexts::kChainRouterReset;
    case ChainDevice::Gateway:
      return addedtexts::kChainGatewayReset;
    case ChainDevice::Adapter:
      return addedtexts::kChainAdapterReset;
    case ChainDevice::Device:
      break;
  }
  return addedtexts::kChainDeviceReset;
}

const AddedText& PasswordText(ChainDevice device) {
  switch (device) {
    case ChainDevice::Router:
      return addedtexts::kChainRouterPassword;
    case ChainDevice::Gateway:
      return addedtexts::kChainGatewayPassword;
    case ChainDevice::Adapter:
      return addedtexts::kChainAdapterPassword;
    case ChainDevice::Device:
      break;
  }
  return addedtexts::kChainDevicePassword;
}

QString Capitalised(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A firmware text says "Остановлено." itself; the last words say it once, where they do.
QString WithoutLead(const QString& text, const QString& lead) {
  // Drops the lead and one space only when both start the text; otherwise the text is unchanged.
  return text.startsWith(lead + ' ') ? text.mid(lead.size() + 1) : text;
}

}  // namespace

ChainWords ClosingWords(const ChainRecord& record,
                        const std::function<QString(const AddedText&)>& text, bool stopping) {
  // A stop speaks whenever the record holds anything; a close on a page speaks only while the
  // result is untold, and then without the lead.
  if (stopping ? record.Empty() : !record.Untold()) return {};
  return ChainLastWords(record, text, stopping);
}

ChainWords ChainLastWords(const ChainRecord& record,
                          const std::function<QString(const AddedText&)>& text, bool stopped) {
  // An empty record says nothing unless stopped, and then only that nothing changed, without the
  // lead.
  if (record.Empty()) {
    if (!stopped) return {};
    const Clause unchanged = Say(addedtexts::kStoppedUnchanged, text);
    return {unchanged.shown, unchanged.logged.toStdString()};
  }
  const Clause lead = Say(addedtexts::kStoppedLead, text);
  QStringList shown, logged;
  if (stopped) {
    shown << lead.shown;
    logged << lead.logged;
  }
  // The firmware's own sentence first; then one sentence of the chain's acts in their order, what
  // it still awaits and the password left.
  std::vector<Clause> clauses;
  // Each firmware text is its own sentence, first, with a repeated lead removed.
  for (const ChainAct& act : record.Acts()) {
    if (act.kind == ChainAct::Kind::Firmware && act.held) {
      const Clause held = Say(*act.held, text, act.values);
      shown << WithoutLead(held.shown, lead.shown);
      logged << WithoutLead(held.logged, lead.logged);
    }
  }
  for (const ChainAct& act : record.Acts()) {
    switch (act.kind) {
      case ChainAct::Kind::Reset:
        clauses.push_back(Say(ResetText(act.device), text));
        break;
      case ChainAct::Kind::Mode:
      case ChainAct::Kind::Held:
        clauses.push_back(Say(*act.held, text, act.values));
        break;
      case ChainAct::Kind::Written: {
        const WriteTexts texts = TextsOf(act.what);
        // In part wins over all else; a whole write reads as written until checked, then as
        // checked or failed by its verdict.
        const AddedText* said = !act.whole     ? texts.part
                                : !act.checked ? texts.written
                                : act.passed   ? texts.checked
                                               : texts.failed;
        clauses.push_back(Say(*said, text, act.values));
        break;
      }
      case ChainAct::Kind::Firmware:
        break;
    }
  }
  // What a reset or switch still awaits is told as not written, after the acts.
  if (const std::optional<ChainWrite> awaited = record.Awaited())
    clauses.push_back(Say(*TextsOf(*awaited).none, text));
  if (record.FactoryPasswordLeft()) clauses.push_back(Say(PasswordText(record.Device()), text));
  if (!clauses.empty()) {
    QStringList shownClauses, loggedClauses;
    for (const Clause& clause : clauses) {
      shownClauses << clause.shown;
      loggedClauses << clause.logged;
    }
    // Clauses form one sentence: joined by semicolons, first letter raised, a period added; the
    // sentences are then joined by spaces.
    shown << Capitalised(shownClauses.join("; ")) + '.';
    logged << Capitalised(loggedClauses.join("; ")) + '.';
  }
  return {shown.join(' '), logged.join(' ').toStdString()};
}
