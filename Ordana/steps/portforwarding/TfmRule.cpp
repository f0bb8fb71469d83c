/*
 * Builds the rule editor's widgets at fixed places on a 471 by 257 form and refills its two
 * drop-down lists on each Open. services_ and hosts_ hold one entry per list row, so a row index
 * maps back to its object. Choosing a service shows the name field only for the manual entry,
 * enables the port fields only then, and copies a listed service's ports into them. Each edit
 * rechecks its field and shows or hides a red note beside it, in Text's words when set, else the
 * built-in ones.
 */
#include "Ordana/steps/portforwarding/TfmRule.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/portforwarding/RuleText.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TRulesList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "Ordana/steps/shared/StepForm.h"

// Only the row counts, not this text: ManualChosen tests for the last row, which Open always adds
// as this entry.
const QString TfmRule::kManualEntry = QStringLiteral("(Задать вручную)");

namespace {

// Pixel layout: kLeft is the left edge shared by captions and fields, and the note labels' places
// are computed from these widths.
constexpr int kLeft = 28;
constexpr int kFieldWidth = 250;
constexpr int kPortWidth = 70;
constexpr int kPortGap = 20;
constexpr int kHostWidth = 415;
// Background of the port fields while they take input; disabled, they take the page colour.
const QColor kFieldColour(255, 255, 255);
// What a range typed by hand may hold.
const AddedText kPortsAllowed{"PORTS_ALLOWED",
                              "Порты: числа от 1 до 65535, первый не больше последнего",
                              "Ports are numbers from 1 to 65535, the first not above the last"};
// A plain-text caption at the left margin and the given top, sized to its text by adjustSize and
// owned by form.
QLabel* Caption(QWidget* form, const char* name, const QString& text, int top) {
  auto* label = new QLabel(text, form);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFont(WizardFont(14));
  SetTextColour(label, kTextColour);
  label->move(kLeft, top);
  label->adjustSize();
  return label;
}

// The height comes from the size hint after the wizard font is set, so the box fits that font.
QLineEdit* PortEdit(QWidget* form, const char* name, int left, int top) {
  auto* edit = new QLineEdit(form);
  edit->setObjectName(name);
  StyleWizardFont(edit);
  edit->setGeometry(left, top, kPortWidth, edit->sizeHint().height());
  return edit;
}

// The port of a field's text; 0 for none.
int PortOf(const QLineEdit& edit) {
  // A failed parse leaves the function returning 0, which PortRangeProblem then receives like any
  // other number.
  int32_t port = 0;
  return portforwarding::ParsePort(edit.text().toStdString(), port) ? port : 0;
}

// Kept only as named, hidden widgets; nothing in this form connects them.
QPushButton* HiddenButton(QWidget* form, const char* name) {
  auto* button = new QPushButton(form);
  button->setObjectName(name);
  button->hide();
  return button;
}

// Row text of the host list: the IP alone when the name is empty or "-", else the name, a slash
// and the IP, with a suffix for this computer.
QString HostEntry(const THost& host) {
  const QString ip = QString::fromStdString(host.Ip);
  QString text =
      host.Name.empty() || host.Name == "-" ? ip : QString::fromStdString(host.Name) + " / " + ip;
  if (host.IsThisPc) text += QStringLiteral(" - этот компьютер");
  return text;
}

}  // namespace

namespace portforwarding {

const AddedText kServiceNameAllowed{
    "SERVICE_NAME_ALLOWED",
    "Название: латинские буквы, цифры, \"-\" и \"_\", без пробелов, не длиннее %1 знаков",
    "A name holds Latin letters, digits, \"-\" and \"_\", no blanks, at most %1 characters"};
const AddedText kServiceNameEmpty{"SERVICE_NAME_EMPTY", "Введите название приложения.",
                                  "Type the application's name."};

// Falls back to BuiltInText when no text function is given, then fills %1 with
// kMaxServiceNameLength.
QString ServiceNameRule(const std::function<QString(const AddedText&)>& text) {
  return (text ? text(kServiceNameAllowed) : BuiltInText(kServiceNameAllowed))
      .arg(static_cast<int>(kMaxServiceNameLength));
}

}  // namespace portforwarding

TfmRule::TfmRule() {
  ShapeStepForm(*this, "fmRule", 471, 257);

  laSERVICE = Caption(this, "laSERVICE", QStringLiteral("Выберите приложение"), 12);
  cbServiceList = new QComboBox(this);
  cbServiceList->setObjectName("cbServiceList");
  StyleWizardFont(cbServiceList);
  cbServiceList->setGeometry(kLeft, 32, kFieldWidth, cbServiceList->sizeHint().height());

  laSERVICE_NAME =
      Caption(this, "laSERVICE_NAME", QStringLiteral("Введите название приложения"), 66);
  edServiceName = new QLineEdit(this);
  edServiceName->setObjectName("edServiceName");
  // The same limit fills %1 of the note, so typing stops where the stated rule ends.
  edServiceName->setMaxLength(static_cast<int>(portforwarding::kMaxServiceNameLength));
  StyleWizardFont(edServiceName);
  edServiceName->setGeometry(kLeft, 86, kFieldWidth, edServiceName->sizeHint().height());
  // Beside the field: what a name may hold, while the typed one holds something else.
  laSERVICE_NAME_NOTE = new QLabel(this);
  laSERVICE_NAME_NOTE->setObjectName("laSERVICE_NAME_NOTE");
  laSERVICE_NAME_NOTE->setTextFormat(Qt::PlainText);
  laSERVICE_NAME_NOTE->setWordWrap(true);
  laSERVICE_NAME_NOTE->setFont(WizardFont(11));
  SetTextColour(laSERVICE_NAME_NOTE, QColor(255, 0, 0));
  // Right of the name field: left 28+250+8 = 286, width 471-28-250-12 = 181, ending 4 pixels
  // inside the form.
  laSERVICE_NAME_NOTE->setGeometry(kLeft + kFieldWidth + 8, 62, 471 - kLeft - kFieldWidth - 12, 56);
  laSERVICE_NAME_NOTE->hide();

  laPORTS = Caption(this, "laPORTS", QStringLiteral("Диапазон портов TCP/UDP"), 120);
  sePortMin = PortEdit(this, "sePortMin", kLeft, 140);
  sePortMax = PortEdit(this, "sePortMax", kLeft + kPortWidth + kPortGap, 140);
  // Beside the fields: what a range may hold, while the typed one is refused.
  laPORTS_NOTE = new QLabel(this);
  laPORTS_NOTE->setObjectName("laPORTS_NOTE");
  laPORTS_NOTE->setTextFormat(Qt::PlainText);
  laPORTS_NOTE->setWordWrap(true);
  laPORTS_NOTE->setFont(WizardFont(11));
  SetTextColour(laPORTS_NOTE, QColor(255, 0, 0));
  // Right of both port fields: 28 + 2×70 + 20 + 12 = 200, width 471-200-8 = 263.
  const int noteLeft = kLeft + 2 * kPortWidth + kPortGap + 12;
  laPORTS_NOTE->setGeometry(noteLeft, 136, 471 - noteLeft - 8, 34);
  laPORTS_NOTE->hide();

  laHOST =
      Caption(this, "laHOST", QStringLiteral("Выберите компьютер/сервер в домашней сети"), 176);
  cbHostList = new QComboBox(this);
  cbHostList->setObjectName("cbHostList");
  StyleWizardFont(cbHostList);
  cbHostList->setGeometry(kLeft, 196, kHostWidth, cbHostList->sizeHint().height());

  sbOK = HiddenButton(this, "sbOK");
  sbCancel = HiddenButton(this, "sbCancel");
  sbRefresh = HiddenButton(this, "sbRefresh");

  // Connected last, once every widget the handlers touch exists; the host list has no handler of
  // its own.
  connect(cbServiceList, &QComboBox::currentIndexChanged, this, [this] { cbServiceListChange(); });
  connect(edServiceName, &QLineEdit::textChanged, this, [this] { edServiceNameChange(); });
  for (QLineEdit* edit : {sePortMin, sePortMax})
    connect(edit, &QLineEdit::textChanged, this, [this] { PortsChange(); });
}

void TfmRule::Open(const TService& service, const TServicesList& services, const TRulesList& rules,
                   const THostList& hosts) {
  // The manual fields take service's values first; cbServiceListChange overwrites the ports when a
  // listed service ends up chosen.
  edServiceName->setText(QString::fromStdString(service.Name));
  sePortMin->setText(QString::number(service.FirstPort));
  sePortMax->setText(QString::number(service.LastPort));

  {
    // Signals are held while the rows and services_ are rebuilt, so cbServiceListChange never sees
    // them out of step; it runs once by hand afterwards.
    const QSignalBlocker quiet(cbServiceList);
    cbServiceList->clear();
    services_.clear();
    for (int i = 0; i < services.GetCount(); ++i) {
      const std::shared_ptr<TService>& listed = services.Items(i);
      if (!rules.IsServiceNameFree(listed->Name)) continue;
      // A name the device could not be given (from its own listing or the settings file) would
      // only be refused on accepting: such an application is not offered.
      if (!portforwarding::ServiceNameProblem(listed->Name).empty()) continue;
      cbServiceList->addItem(QString::fromStdString(listed->Name));
      services_.push_back(listed);
    }
    // The manual entry comes last, with null at the same index of services_, so ChosenService
    // gives null for it; with no free service it is row 0 and chosen.
    cbServiceList->addItem(kManualEntry);
    services_.push_back(nullptr);
    cbServiceList->setCurrentIndex(0);
  }
  cbServiceListChange();

  cbHostList->clear();
  hosts_.clear();
  int thisPc = -1;
  for (int i = 0; i < hosts.GetCount(); ++i) {
    const std::shared_ptr<THost>& host = hosts.Items(i);
    // Taken before the push, so it is this host's row; with several such hosts the last one wins.
    if (host->IsThisPc) thisPc = static_cast<int>(hosts_.size());
    cbHostList->addItem(HostEntry(*host));
    hosts_.push_back(host);
  }
  if (thisPc >= 0) cbHostList->setCurrentIndex(thisPc);
  // Run again now that hosts_ is filled: the first call saw the previous host list, so its host
  // preselection only takes effect here.
  cbServiceListChange();
  // Tells the borrowing page whether a host row is selected: false for an empty host list.
  if (HostChosen) HostChosen(ChosenHost() != nullptr);
  show();
}

bool TfmRule::ManualChosen() const {
  // Before the first Open both sides are -1, so an empty list counts as manual.
  return cbServiceList->currentIndex() == cbServiceList->count() - 1;
}

std::shared_ptr<TService> TfmRule::ChosenService() const {
  const int index = cbServiceList->currentIndex();
  // Guards the -1 of an empty list and any row past services_.
  if (index < 0 || index >= static_cast<int>(services_.size())) return nullptr;
  return services_[static_cast<std::size_t>(index)];
}

std::shared_ptr<THost> TfmRule::ChosenHost() const {
  const int index = cbHostList->currentIndex();
  if (index < 0 || index >= static_cast<int>(hosts_.size())) return nullptr;
  return hosts_[static_cast<std::size_t>(index)];
}

QString TfmRule::ServiceName() const { return edServiceName->text(); }
int TfmRule::FirstPort() const { return PortOf(*sePortMin); }
int TfmRule::LastPort() const { return PortOf(*sePortMax); }

bool TfmRule::PortsRefused() const {
  return !portforwarding::PortRangeProblem(FirstPort(), LastPort()).empty();
}

void TfmRule::cbServiceListChange() {
  const QString chosen = cbServiceList->currentText();
  cbServiceList->setToolTip(chosen);
  // For these two names the host list moves to the last host of type dtNAS, found by searching
  // from the end; with none, the choice stays.
  if (chosen == "BitTorrentTCP-KDX" || chosen == "BitTorrentUDP-KDX") {
    for (int i = static_cast<int>(hosts_.size()) - 1; i >= 0; --i) {
      if (hosts_[static_cast<std::size_t>(i)]->DevType != dtNAS) continue;
      cbHostList->setCurrentIndex(i);
      break;
    }
  }
  const bool manual = ManualChosen();
  laSERVICE_NAME->setVisible(manual);
  edServiceName->setVisible(manual);
  // The name note also depends on the manual entry, so leaving it hides the note.
  edServiceNameChange();
  for (QLineEdit* edit : {sePortMin, sePortMax}) {
    edit->setEnabled(manual);
    SetBackground(edit, manual ? kFieldColour : kPageColour);
  }
  if (!manual) {
    // A listed service copies its ports into the disabled fields; their textChanged runs
    // PortsChange, which keeps the note hidden since manual is false.
    if (const std::shared_ptr<TService> service = ChosenService()) {
      sePortMin->setText(QString::number(service->FirstPort));
      sePortMax->setText(QString::number(service->LastPort));
    }
  }
  PortsChange();
}

bool TfmRule::ServiceNameRefused() const {
  const QString name = edServiceName->text();
  // An empty field is not refused; the text goes as UTF-8 so letters outside Latin reach
  // ServiceNameProblem as their bytes.
  return !name.isEmpty() &&
         !portforwarding::ServiceNameProblem(name.toUtf8().toStdString()).empty();
}

void TfmRule::edServiceNameChange() {
  // The typed text stays as typed: accepting refuses it, and the note says what a name may hold.
  const bool refused = ManualChosen() && ServiceNameRefused();
  if (refused) {
    // The text is set only while the note shows; a hidden note may keep stale text.
    laSERVICE_NAME_NOTE->setText(portforwarding::ServiceNameRule(Text));
  }
  laSERVICE_NAME_NOTE->setVisible(refused);
}

void TfmRule::PortsChange() {
  // The typed ports stay as typed: accepting refuses them, and the note says what a range holds.
  const bool refused = ManualChosen() && PortsRefused();
  // Text's wording when set, else the built-in text.
  if (refused) laPORTS_NOTE->setText(Text ? Text(kPortsAllowed) : BuiltInText(kPortsAllowed));
  laPORTS_NOTE->setVisible(refused);
}
