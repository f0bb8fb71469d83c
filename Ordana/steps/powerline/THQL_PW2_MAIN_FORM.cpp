/*
 * The main page of the powerline network dialog, over a run-long form from the powerline stores.
 * Build wires the form's hooks for the Next button, the texts, a proposed password, the user
 * questions, deleting a registered key, reading the adapters and the add click. ReadForm copies
 * the chosen mode and the password into TSetup. Apply checks, on Next only, that the adapters
 * found match the keys. ReadAdapters opens its own Kestrum session to list the adapters.
 */
#include "Ordana/steps/powerline/THQL_PW2_MAIN_FORM.h"

#include <QComboBox>
#include <QLineEdit>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"
#include "Ordana/steps/powerline/RouterPowerlineAction.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"
#include "Ordana/steps/powerline/UserQuestion.h"

namespace nd = networkdialog;

TfmHQL_PW2_MAIN_FORM& THQL_PW2_MAIN_FORM::Form() const {
  return *FamilyStoresOf<PowerlineStores>().NetworkForm;
}

void THQL_PW2_MAIN_FORM::Build(QWidget*) {
  TfmHQL_PW2_MAIN_FORM& form = Form();
  BorrowForm(form);
  // The services outlive the page; a later page that borrows the form sets its own hooks.
  StepServices* services = &Services();
  form.hooks = {
      .state = services->setup,
      .enableNext = [this](bool enabled) { EnableNextButton(enabled); },
      .text = [services](const AddedText& text) { return services->addedText(text); },
      .proposeNmk = [] { return MakeDefaultSsid(); },
      .ask =
          [services](const QString& message, const QString& ok, const QString& cancel, int width,
                     int height) {
            return powerline::AskUser(*services, message, ok, cancel, width, height);
          },
      .deleteKey =
          [services](std::size_t index) {
            // A click's handler: an error ends here, told and logged, the key still listed.
            try {
              powerline::RemoveRegisteredKey(*services->setup, index,
                                             Required(services->registry, "registry"));
            } catch (const std::exception& e) {
              services->writeLog(std::string("The device key is not deleted: ") + e.what());
              powerline::AskUser(*services, services->addedText(nd::kDeleteFailed),
                                 services->addedText(nd::kCloseAnswer), QString(), 400, 150);
            }
          },
      .readAdapters = [this] { ReadAdapters(); },
      .addKey = [this] { AddKeyClick(); },
  };
  form.FormShow();
}

void THQL_PW2_MAIN_FORM::UpdateNextButton() { Form().edNMKChange(); }

void THQL_PW2_MAIN_FORM::ReadForm() {
  TSetup& state = *Services().setup;
  const TfmHQL_PW2_MAIN_FORM& form = Form();
  // currentIndex is -1 when nothing is chosen; max clamps it to mode 0.
  state.HpavMode = static_cast<uint8_t>(std::max(0, form.cbPW_MODE->currentIndex()));
  // In mode 2, the one the set-up write treats as switched off, the typed password is not taken.
  if (state.HpavMode != 2) state.Nmk = form.edNMK->text().toStdString();
}

void THQL_PW2_MAIN_FORM::AddKeyClick() {
  // The form is read first so the typed mode and password survive the move to the add page, which
  // starts with an empty entry.
  ReadForm();
  Services().setup->DakEntry.clear();
  RunTransitionLater("_AddDAK");
}

void THQL_PW2_MAIN_FORM::Apply(QObject* sender, bool& proceed) {
  // Back and the other buttons always go on; only Next in a mode other than 2 is checked.
  proceed = true;
  ReadForm();
  const TSetup& state = *Services().setup;
  if (!IsNext(sender) || state.HpavMode == 2) return;
  StepServices& services = Services();
  const QString device = QString::fromStdString(state.DefaultNmk);
  // Fewer adapters found than keys only shows a notice and keeps the page: with 3 keys and 2
  // adapters found, the user cannot go on.
  if (state.PowerlineFound.size() < state.PowerlineDaks.size()) {
    powerline::AskUser(services, services.addedText(nd::kMissingAdapters).arg(device),
                       services.addedText(nd::kCloseAnswer), QString(), 500, 200);
    proceed = false;
    return;
  }
  // More adapters found than keys asks yes or no, and no keeps the page; equal counts go on
  // without a question.
  if (state.PowerlineDaks.size() < state.PowerlineFound.size() &&
      !powerline::AskUser(services, services.addedText(nd::kUnregisteredAdapters).arg(device),
                          services.addedText(nd::kYesAnswer), services.addedText(nd::kNoAnswer),
                          500, 200))
    proceed = false;
}

void THQL_PW2_MAIN_FORM::ReadAdapters() {
  StepServices& services = Services();
  TSetup& state = *services.setup;
  // Without a current device nothing is read and PowerlineFound stays as it was.
  if (!state.CurrentDevice) return;
  const DeviceContext& devices = Devices();
  const std::optional<std::string> list =
      devices.ModelCommand(powerline::kListSection, powerline::kListKey);
  if (!list || list->empty()) {
    services.writeLog("The model has no command PW_DISP/PW_DISP: the adapters are not read");
    return;
  }
  // This session is opened here with two attempts, not through RouterPowerlineAction's login.
  KestrumConsole console =
      ConsoleSessions(devices, *services.waits, services.writeLog)
          .OpenKestrum(*state.CurrentDevice,
                       {.attempts = 2,
                        .logConnection = true,
                        .exitCommand = devices.ModelCommand("EXIT", "EXIT").value_or(""),
                        .progress = PumpConsoleEvents});
  if (!console) return;
  std::string reply;
  // Any non-zero result counts as unanswered, and the list is left as it was.
  if (console.Send(*list, powerline::kQueryMs, reply) != 0) {
    services.writeLog("The powerline part did not list its adapters");
    return;
  }
  services.writeLog(reply);
  // The parse result is not checked, so a listing without its rule line gives no notice here.
  powerline::ParseAdapterList(reply, state.PowerlineFound);
}
