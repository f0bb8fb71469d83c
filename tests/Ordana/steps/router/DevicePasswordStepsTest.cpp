// The device password pages and actions against simulated devices: the check of a new password
// (one rule for the routers and the SIP adapters), the console lines that set it, the reboot of
// the models that need one, and what the device record keeps when the device did not take the
// password.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "Ordana/steps/router/TSASetDevicePass.h"
#include "Ordana/steps/router/TStepDevicePass.h"
#include "Ordana/steps/router/TStepModemPassword.h"
#include "Ordana/steps/shared/DevicePassword.h"
#include "tests/BuildPaths.h"

namespace device_password_steps_test {

// The outcomes offered to every run of algoritm_set_device_pass below: the tests expect Next when
// the device took the password, and DeviceLoginPassError for a refused entry, an unreachable
// device or a device that dropped both sends.
const std::vector<std::string> kSetOutcomes = {"Next", "DeviceLoginPassError"};

// One pair of entries for the new password. Both tests read it: the plain check of the shared
// rule, and the page's NEXT state with its note.
struct CheckCase {
  const char* password;
  const char* repeat;
  bool acceptable;
  const char* note = "";  // the page's note on a character the set-up refuses; empty: none
};

// The two notes the page may show. The page test looks for them with contains. kLatinOnly covers a
// blank, a Cyrillic letter, punctuation or a hyphen; kControl covers a carriage return. "Neo-42"
// against "Neo42" still gets kLatinOnly even though the entries also differ.
constexpr const char* kLatinOnly = "только латинские буквы и цифры";
constexpr const char* kControl = "управляющие символы";

// Prints the two entries in quotes, so a failing case names the pair typed instead of the raw
// bytes of the struct that gtest would print.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << '"' << c.password << "\" \"" << c.repeat << '"';
}

class NewPasswordCheck : public ::testing::TestWithParam<CheckCase> {};

// The shared rule on its own. The pair passes only when both entries are equal, non-empty, and
// made of Latin letters and digits. Case counts, so "Abc1" against "abc1" fails; a one-character
// "x" passes, and so do fifteen characters.
TEST_P(NewPasswordCheck, OnlyTwoEqualEntriesOfLettersAndDigitsPass) {
  EXPECT_EQ(devicepassword::Acceptable(GetParam().password, GetParam().repeat),
            GetParam().acceptable);
}

// The new password page holds NEXT back by the set-up's own rule, so that what passes the page
// is what the set-up sends, and names the character the device cannot take.
TEST_P(NewPasswordCheck, ThePageHoldsNextBackByTheSetupsRule) {
  const CheckCase& c = GetParam();
  // The sample stores for the R-5300 are loaded, and the page is run with NEXT as its one
  // navigation button.
  SampleStoresRig rig("R-5300");
  // The step the run left open is cast to the page type to reach its line edits; a null here means
  // some other step ran.
  auto* page = dynamic_cast<TStepDevicePass*>(rig.Run("step_device_pass", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(rig.View().nextEnabled) << "nothing typed yet";
  // setText goes through the page's checks as typing would. The next lines therefore see NEXT and
  // the note as they stand after both entries.
  page->edNew1->setText(QString::fromUtf8(c.password));
  page->edNew2->setText(QString::fromUtf8(c.repeat));
  EXPECT_EQ(rig.View().nextEnabled, c.acceptable);
  // The note is hidden exactly when the case gives no note. A case with a note must show it, and
  // the text must contain that note.
  EXPECT_EQ(page->laBadChar->isHidden(), *c.note == 0);
  EXPECT_TRUE(page->laBadChar->text().contains(QString::fromUtf8(c.note)))
      << page->laBadChar->text().toStdString();
}

// The cases cover the lengths the page allows (one and fifteen characters), blanks, a mismatch
// only of letter case, empty entries, Cyrillic, punctuation, and a carriage return followed by a
// console command in the repeat only.
INSTANTIATE_TEST_SUITE_P(
    Entries, NewPasswordCheck,
    ::testing::Values(CheckCase{"Neo42", "Neo42", true}, CheckCase{"x", "x", true},
                      CheckCase{"abcdefghij01234", "abcdefghij01234", true},
                      CheckCase{"ab 12", "ab 12", false, kLatinOnly},
                      CheckCase{"Abc1", "abc1", false}, CheckCase{"   ", "   ", false, kLatinOnly},
                      CheckCase{"", "", false}, CheckCase{"пароль", "пароль", false, kLatinOnly},
                      CheckCase{"ab1;", "ab1;", false, kLatinOnly},
                      CheckCase{"Neo-42", "Neo42", false, kLatinOnly},
                      CheckCase{"Neo42", "Neo42\rsys reboot", false, kControl},
                      CheckCase{"ab1", "ab2", false}));

// PasswordLine puts the password where the model's command has <DEVICE_PASSWORD>. When the command
// has no placeholder, it adds the password after one blank. Both forms give "sys password Neo42".
TEST(PasswordLine, TheModelsCommandTakesThePasswordInItsPlaceOrAfterABlank) {
  EXPECT_EQ(TSASetDevicePass::PasswordLine("sys password <DEVICE_PASSWORD>", "Neo42"),
            "sys password Neo42");
  EXPECT_EQ(TSASetDevicePass::PasswordLine("sys password", "Neo42"), "sys password Neo42");
}

// One model, and the console lines it must receive after login, in order, with the login's own
// lines cut away.
struct SetCase {
  const char* model;
  std::vector<std::string> lines;  // what the device received after logging in
};

void PrintTo(const SetCase& c, std::ostream* out) { *out << c.model; }

class SetDevicePass : public ::testing::TestWithParam<SetCase> {};

// The device takes the new password; the record follows, later logins use it, and the log
// never shows it.
TEST_P(SetDevicePass, SendsTheModelsLinesAndTheRecordFollowsTheDevice) {
  // The console is built from the model's own profile, so each model answers its own commands and
  // its own exit line.
  ConsoleStepsRig rig(GetParam().model, ModelProfile(GetParam().model));
  // Both entries get the same valid password, so the check passes and the step goes on to the
  // device.
  rig.Setup().NewDevicePassword = rig.Setup().NewDevicePasswordRepeat = "Neo42";
  const StepRun run = rig.Run("algoritm_set_device_pass", kSetOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  // The record and the simulated console must agree. The record's password is what later logins
  // send; the console's is what it now accepts.
  EXPECT_EQ(rig.device.Password, "Neo42");
  EXPECT_EQ(rig.console.Password(), "Neo42");
  // The device reads on a thread of its own: the last line may still be on its way.
  rig.console.Journal().WaitFor(GetParam().lines.back() + "\r", std::chrono::seconds(10));
  // Only the first session is compared. Everything up to and including the line "6381", the
  // password the rig starts with, belongs to the login and is dropped.
  std::vector<std::string> lines = ConsoleLines(rig.console, 1);
  const auto loggedIn = std::find(lines.begin(), lines.end(), "6381");
  ASSERT_NE(loggedIn, lines.end());
  lines.erase(lines.begin(), loggedIn + 1);
  // Lines that are exactly "24" or "8" are dropped as well, so only the model's commands remain
  // for the comparison.
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l == "24" || l == "8"; }),
              lines.end());
  EXPECT_EQ(lines, GetParam().lines);
  // The new password must never reach the log, although the step does write "Set password." there.
  EXPECT_EQ(rig.LogText().find("Neo42"), std::string::npos) << rig.LogText();
  EXPECT_NE(rig.LogText().find("Set password."), std::string::npos) << rig.LogText();
}

// A stop or the window's close right after the password went out names it, and the restart.
TEST_P(SetDevicePass, TheChainsRecordNamesTheNewPassword) {
  ConsoleStepsRig rig(GetParam().model, ModelProfile(GetParam().model));
  rig.Setup().NewDevicePassword = rig.Setup().NewDevicePasswordRepeat = "Neo42";
  // The outcome is not checked here; only the words the chain leaves after the run matter.
  rig.Run("algoritm_set_device_pass", kSetOutcomes);
  // Only a case whose last line is "sys reboot" (the R-5320W) expects the restart to be named.
  const bool restarts = GetParam().lines.back() == "sys reboot";
  EXPECT_EQ(rig.LastWords(true),
            restarts ? "Остановлено. Пароль входа в устройство изменён, устройство перезапускается."
                     : "Остановлено. Пароль входа в устройство изменён.");
  // The words name the change but never the password itself.
  EXPECT_EQ(rig.LastWords(true).find("Neo42"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Models, SetDevicePass,
                         ::testing::Values(SetCase{"R-5300", {"sys password Neo42", "exit"}},
                                           // No DEVICE_PASSWORD command: the console's own.
                                           SetCase{"R-720W", {"sys password Neo42", "EXIT"}},
                                           // Rebooted after the change; the session is gone then.
                                           SetCase{"R-5320W",
                                                   {"sys password Neo42", "sys reboot"}}));

TEST(SetDevicePass, ARefusedNewPasswordSendsNothing) {
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  // "ab 12" holds a blank, which the shared rule refuses. The step must therefore end before any
  // console is opened.
  rig.Setup().NewDevicePassword = "ab 12";
  rig.Setup().NewDevicePasswordRepeat = "ab 12";
  const StepRun run = rig.Run("algoritm_set_device_pass", kSetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceLoginPassError"));
  // The journal is empty: not even the login went out.
  EXPECT_EQ(rig.console.Journal().Received(), "");
  // The record keeps the password the rig starts with, so the next login is unchanged.
  EXPECT_EQ(rig.device.Password, "6381");
}

TEST(SetDevicePass, AnUnreachableDeviceKeepsItsPasswordAndTheStepFails) {
  ConsoleStepsRig rig("R-5300", ModelProfile("R-5300"));
  // With the simulated console stopped, the connection fails, and the step can neither log in nor
  // send.
  rig.console.Stop();
  rig.Setup().NewDevicePassword = rig.Setup().NewDevicePasswordRepeat = "Neo42";
  const StepRun run = rig.Run("algoritm_set_device_pass", kSetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceLoginPassError"));
  EXPECT_EQ(rig.device.Password, "6381") << "a following login still works";
}

TEST(SetDevicePass, ADeviceThatDropsBothSendsKeepsItsPasswordAndTheStepFails) {
  // In this profile the device logs in menu style, drops the session on any "sys password" line,
  // and closes on exit.
  ConsoleStepsRig rig("R-5300", devsim::DeviceProfile::Parse(R"(
[device]
login-style = menu
[command sys password *]
action = drop
[command exit]
action = close
)"));
  rig.Setup().NewDevicePassword = rig.Setup().NewDevicePasswordRepeat = "Neo42";
  const StepRun run = rig.Run("algoritm_set_device_pass", kSetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceLoginPassError"));
  // Neither the record nor the device changed: the device never answered the line.
  EXPECT_EQ(rig.device.Password, "6381");
  EXPECT_EQ(rig.console.Password(), "6381");
  const std::string all = rig.console.Journal().Received();
  // Every occurrence of the line is counted across all received text. Searching again from at + 1
  // moves past each match, so no match is counted twice. Two are expected: one send per session,
  // after one reconnect.
  std::size_t sends = 0;
  for (auto at = all.find("sys password Neo42"); at != std::string::npos;
       at = all.find("sys password Neo42", at + 1))
    ++sends;
  EXPECT_EQ(sends, 2u) << "sent once more after connecting again";
  // The password stays out of the log even though it was sent twice and both sends failed.
  EXPECT_EQ(rig.LogText().find("Neo42"), std::string::npos) << rig.LogText();
}

// The factory password of the settings, the password the device record holds, and the outcome
// expected.
struct NeedCase {
  const char* factory;
  const char* password;
  const char* outcome;
};

class IsNeedDevicePass : public ::testing::TestWithParam<NeedCase> {};

TEST_P(IsNeedDevicePass, AsksOnlyWhileTheDeviceHasTheFactoryPasswordOfTheSettings) {
  SampleStoresRig rig("R-5300");
  // The settings' factory password decides, not a fixed one. With 2468 in the settings, a record
  // holding 2468 asks (Next) and one holding 6381 skips.
  rig.Setup().FactoryPassword = GetParam().factory;
  rig.device.Password = GetParam().password;
  const StepRun run = rig.Run("algoritm_is_need_device_pass", {"Next", "Skip"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(GetParam().outcome));
}

INSTANTIATE_TEST_SUITE_P(Passwords, IsNeedDevicePass,
                         ::testing::Values(NeedCase{"6381", "6381", "Next"},
                                           NeedCase{"6381", "Neo42", "Skip"},
                                           NeedCase{"2468", "2468", "Next"},
                                           NeedCase{"2468", "6381", "Skip"}));

// The page for a locked device, with the factory password of the settings.
struct ModemPasswordPage {
  // Sets the settings' factory password to 2468 before the page opens, so the page can prefill it.
  // page stays null when the run left some other step open.
  explicit ModemPasswordPage(SampleStoresRig& rig) {
    rig.Setup().FactoryPassword = "2468";
    // NEXT and CANCEL are the page's navigation buttons; an error text from the run fails the test
    // that built the page.
    const StepRun run = rig.Run("modem_password", {"NEXT", "CANCEL"});
    EXPECT_EQ(run.error, "");
    page = dynamic_cast<TStepModemPassword*>(run.step);
  }
  TStepModemPassword* page = nullptr;
};

TEST(ModemPasswordPage, PrefillsTheSettingsFactoryPasswordMaskedAndShowsItOnRequest) {
  SampleStoresRig rig("R-5300");
  // The IP is set before the page opens, because the note quotes it.
  rig.device.IP = "192.168.1.1";
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->laNote->text(),
            "Обнаружено устройство с IP-адресом 192.168.1.1, для доступа к которому требуется "
            "пароль. 2468 - "
            "пароль по умолчанию. Введите пароль и нажмите \"Далее\".");
  // Both entries are prefilled with the settings' factory password. The confirmation stays hidden
  // until it is asked for.
  EXPECT_EQ(page->edPassword->text(), "2468");
  EXPECT_EQ(page->edPassword2->text(), "2468");
  EXPECT_EQ(page->edPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(page->edPassword2->isHidden());
  EXPECT_FALSE(page->cbShow->isChecked());
  // NEXT is on at once, because the prefilled password alone is enough.
  EXPECT_TRUE(rig.View().nextEnabled);
  // The show box unmasks the entry and masks it again when unchecked.
  page->cbShow->setChecked(true);
  EXPECT_EQ(page->edPassword->echoMode(), QLineEdit::Normal);
  page->cbShow->setChecked(false);
  EXPECT_EQ(page->edPassword->echoMode(), QLineEdit::Password);
}

TEST(ModemPasswordPage, EveryChangeReachesTheDeviceAndTheConfirmationGuardsNext) {
  SampleStoresRig rig("R-5300");
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  // Each edit of the first entry reaches the device record at once, before NEXT.
  page->edPassword->setText("Lock3d");
  EXPECT_EQ(rig.device.Password, "Lock3d");
  // Asking for the confirmation shows the second entry. An empty confirmation against "Lock3d"
  // reports a mismatch and holds NEXT off.
  page->cbPASSWORD->setChecked(true);
  EXPECT_FALSE(page->edPassword2->isHidden());
  EXPECT_EQ(page->laMatch->text(), "Пароли не совпадают!");
  EXPECT_FALSE(rig.View().nextEnabled);
  page->edPassword2->setText("Lock3d");
  EXPECT_EQ(page->laMatch->text(), QString::fromUtf8("Пароли совпадают"));
  EXPECT_TRUE(rig.View().nextEnabled);
  // An agreeing confirmation leaves the record as the first entry set it.
  EXPECT_EQ(rig.device.Password, "Lock3d");
  page->edPassword2->setText("other");
  EXPECT_FALSE(rig.View().nextEnabled);
  page->cbPASSWORD->setChecked(false);
  EXPECT_TRUE(rig.View().nextEnabled) << "the password alone is enough again";
  // An empty password holds NEXT off even without a confirmation.
  page->edPassword->clear();
  EXPECT_FALSE(rig.View().nextEnabled);
  page->cbPASSWORD->setChecked(true);
  // With both entries empty the match label says nothing, yet NEXT stays off.
  page->edPassword2->clear();
  EXPECT_EQ(page->laMatch->text(), "");
  EXPECT_FALSE(rig.View().nextEnabled);
}

// A pasted line end would type a console line of its own with the password
// ("Lock3d\rsys password Pwn3d" changed the device's password): the page refuses such a text
// with a note, keeps it from the device record and holds NEXT off until it is gone.
TEST(ModemPasswordPage, AControlCharacterIsRefusedWithANoteAndNeverStored) {
  SampleStoresRig rig("R-5300");
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  page->edPassword->setText("Lock3d");
  // ASSERT, since the following checks compare against this stored "Lock3d".
  ASSERT_EQ(rig.device.Password, "Lock3d");
  EXPECT_TRUE(page->laBadChar->isHidden());
  page->edPassword->setText("Lock3d\rsys password Pwn3d");
  // The record keeps the last acceptable text, not the one holding the carriage return.
  EXPECT_EQ(rig.device.Password, "Lock3d");
  EXPECT_FALSE(rig.View().nextEnabled);
  EXPECT_FALSE(page->laBadChar->isHidden());
  EXPECT_EQ(page->laBadChar->text(),
            "Пароль не может содержать управляющие символы (перевод строки, табуляцию).");
  // A clean text is stored again, hides the note and lets NEXT back on.
  page->edPassword->setText("Lock3d2");
  EXPECT_EQ(rig.device.Password, "Lock3d2");
  EXPECT_TRUE(rig.View().nextEnabled);
  EXPECT_TRUE(page->laBadChar->isHidden());
  // Typed twice: the confirmation is checked as well.
  page->cbPASSWORD->setChecked(true);
  // A line feed is refused as well as a carriage return, here in the confirmation only.
  page->edPassword2->setText("Lock3d2\n");
  EXPECT_FALSE(rig.View().nextEnabled);
  EXPECT_FALSE(page->laBadChar->isHidden());
  page->edPassword2->setText("Lock3d2");
  EXPECT_TRUE(rig.View().nextEnabled);
  EXPECT_TRUE(page->laBadChar->isHidden());
}

// The note's text comes from the language file when it has one.
TEST(ModemPasswordPage, TheNoteTakesTheLanguageTextWhenThereIsOne) {
  SampleStoresRig rig("R-5300");
  // Replaces the text lookup. Only the key ModemPasswordBadChar gets its own text; every other key
  // falls back to BuiltInText, so the rest of the page reads as usual.
  rig.Services().addedText = [](const AddedText& text) {
    return std::string(text.key) == "ModemPasswordBadChar" ? QStringLiteral("from the file")
                                                           : BuiltInText(text);
  };
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  // A tab alone is enough to show the note.
  page->edPassword->setText("x\ty");
  EXPECT_EQ(page->laBadChar->text(), "from the file");
}

TEST(ModemPasswordPage, EnterAndEscapePressTheNavigationButtons) {
  SampleStoresRig rig("R-5300");
  QWidget& window = rig.Pages().HostWindow();
  int next = 0, cancel = 0;
  // The buttons are placed in the host window before the page opens and carry the object names the
  // run is given.
  auto* nextButton = new QPushButton(&window);
  nextButton->setObjectName("NEXT");
  QObject::connect(nextButton, &QPushButton::clicked, [&next] { ++next; });
  auto* cancelButton = new QPushButton(&window);
  cancelButton->setObjectName("CANCEL");
  QObject::connect(cancelButton, &QPushButton::clicked, [&cancel] { ++cancel; });
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  // Return in the first entry presses NEXT once.
  QTest::keyClick(page->edPassword, Qt::Key_Return);
  EXPECT_EQ(next, 1);
  // Escape, even in the hidden confirmation entry, presses CANCEL and leaves NEXT at one press.
  QTest::keyClick(page->edPassword2, Qt::Key_Escape);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(next, 1);
}

TEST(DevicePassPage, BothEntriesReachTheStateMaskedAndAtMost15Characters) {
  SampleStoresRig rig("R-5300");
  // A stale "old" from earlier is cleared when the page opens.
  rig.Setup().NewDevicePassword = "old";
  const StepRun run = rig.Run("step_device_pass", {"NEXT"});
  auto* page = dynamic_cast<TStepDevicePass*>(run.step);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rig.Setup().NewDevicePassword, "");
  EXPECT_EQ(page->edNew1->echoMode(), QLineEdit::Password);
  EXPECT_EQ(page->edNew2->echoMode(), QLineEdit::Password);
  // Twenty characters are typed; the entry keeps the first fifteen, and the state follows it.
  QTest::keyClicks(page->edNew1, "abcdefghij0123456789");
  EXPECT_EQ(rig.Setup().NewDevicePassword, "abcdefghij01234");
  // The repeat reaches the state as it is, whether or not it agrees.
  page->edNew2->setText("abc");
  EXPECT_EQ(rig.Setup().NewDevicePasswordRepeat, "abc");
  page->cbShow->setChecked(true);
  EXPECT_EQ(page->edNew1->echoMode(), QLineEdit::Normal);
}

// The confirmation says while it is typed whether it agrees, as the login pages do.
TEST(DevicePassPage, TheConfirmationSaysWhileTypedWhetherItAgrees) {
  SampleStoresRig rig("R-5300");
  const StepRun run = rig.Run("step_device_pass", {"NEXT"});
  auto* page = dynamic_cast<TStepDevicePass*>(run.step);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->laMatch, nullptr);
  EXPECT_EQ(page->laMatch->text(), "") << "nothing typed yet";
  // "Neo4" against "Neo42" shows the mismatch; typing one more "2" makes the entries agree.
  QTest::keyClicks(page->edNew1, "Neo42");
  QTest::keyClicks(page->edNew2, "Neo4");
  EXPECT_FALSE(page->laMatch->isHidden());
  EXPECT_EQ(page->laMatch->text(), "Пароли не совпадают!");
  QTest::keyClicks(page->edNew2, "2");
  EXPECT_EQ(page->laMatch->text(), QString::fromUtf8("Пароли совпадают"));
  // The match label must not overlap the repeat entry and must stay within its parent's width.
  const QRect match = page->laMatch->geometry();
  EXPECT_FALSE(match.intersects(page->edNew2->geometry()));
  EXPECT_LE(match.right(), page->laMatch->parentWidget()->width());
}

TEST(DevicePassPage, AControlCharacterShowsTheNoteAndHoldsNextOff) {
  SampleStoresRig rig("R-5300");
  const StepRun run = rig.Run("step_device_pass", {"NEXT"});
  auto* page = dynamic_cast<TStepDevicePass*>(run.step);
  ASSERT_NE(page, nullptr);
  // NEXT is forced on first, so the test shows that the page itself turns it off.
  rig.View().nextEnabled = true;
  page->edNew1->setText("Neo42");
  EXPECT_TRUE(page->laBadChar->isHidden());
  // The control character is only in the repeat entry, and that is enough to show the note.
  page->edNew2->setText("Neo42\rsys reboot");
  EXPECT_FALSE(page->laBadChar->isHidden());
  EXPECT_FALSE(rig.View().nextEnabled);
  // Removing it hides the note and gives NEXT back.
  page->edNew2->setText("Neo42");
  EXPECT_TRUE(page->laBadChar->isHidden());
  EXPECT_TRUE(rig.View().nextEnabled);
}

// A device whose owner changed the password: the page gives the record the typed password, and
// the new password is set over a login with it.
TEST(LockedDevice, ThePasswordTypedOnThePageLogsInToSetTheNewOne) {
  // The device comes from the r5300-locked profile in the simulator's profile directory. The login
  // uses the password typed on the page.
  ConsoleStepsRig rig("R-5300",
                      devsim::DeviceProfile::Load(std::string(build_paths::kDevsimProfileDir) +
                                                  "/r5300-locked.profile"));
  TStepModemPassword* page = ModemPasswordPage(rig).page;
  ASSERT_NE(page, nullptr);
  // The typed password goes into the record, and the set-password run then logs in with it.
  page->edPassword->setText("Lock3d");
  rig.Setup().NewDevicePassword = rig.Setup().NewDevicePasswordRepeat = "Neo42";
  const StepRun run = rig.Run("algoritm_set_device_pass", kSetOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.console.Password(), "Neo42");
  EXPECT_EQ(rig.device.Password, "Neo42");
  // The typed login password stays out of the log, just as the new one does.
  EXPECT_EQ(rig.LogText().find("Lock3d"), std::string::npos) << rig.LogText();
}

}  // namespace device_password_steps_test
