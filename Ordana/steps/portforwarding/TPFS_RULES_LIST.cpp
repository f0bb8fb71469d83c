/*
 * Builds the rule page's grid of port-forwarding rules with Add and Delete, and runs the add flow
 * over a borrowed rule editor. AddClick hides the page's controls, borrows the shared TfmRule
 * form, puts its own Back and Accept where the main window's navigation was, and opens the form on
 * fresh service and host records. BackClick and a successful AcceptClick both end in CloseEditor,
 * which gives the form back, restores the title and navigation and shows the page again. Accepted
 * rules and any new custom service go straight into the PortForwardingStores lists, and FillGrid
 * redraws from them after every change.
 */
#include "Ordana/steps/portforwarding/TPFS_RULES_LIST.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/shell/FormBorrow.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleText.h"
#include "Ordana/steps/portforwarding/TfmRule.h"

namespace {

// Layout in the inner panel's pixels: Delete sits at 130, which is kLeft plus Add's width plus a
// 12-pixel gap.
constexpr int kLeft = 28;
constexpr int kGridTop = 58;
constexpr int kGridHeight = 161;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 22;
// The editor's buttons take the places of the main window's Back and Next.
constexpr int kEditorBackLeft = 166;
constexpr int kEditorAcceptLeft = 266;
constexpr int kEditorButtonTop = 437;
constexpr int kEditorButtonWidth = 80;
constexpr int kEditorButtonHeight = 24;
const QColor kRed(255, 0, 0);

const QString kCaution = QStringLiteral("Внимание!");

// A name of "-" counts as none, since ResolveHosts gives that name to a rule's host when its
// address matches no listed host.
bool HasName(const THost& host) { return !host.Name.empty() && host.Name != "-"; }

}  // namespace

// btBACK and btACCEPT are QPointers, so a button already deleted reads as null, and deleting null
// does nothing. The rule form lives in the stores beyond this page, so its HostChosen callback is
// dropped here as well as in CloseEditor.
TPFS_RULES_LIST::~TPFS_RULES_LIST() {
  // The editor's buttons live on the main window, which outlives the page.
  delete btBACK.data();
  delete btACCEPT.data();
  if (auto* stores = dynamic_cast<PortForwardingStores*>(
          Services().familyStores.Find(PortForwardingStores::kFamily)))
    if (stores->ruleForm) stores->ruleForm->HostChosen = nullptr;
}

PortForwardingStores& TPFS_RULES_LIST::Stores() const {
  return FamilyStoresOf<PortForwardingStores>();
}

TfmRule& TPFS_RULES_LIST::Form() const { return Stores().RuleForm(); }

QString TPFS_RULES_LIST::PortsCell(const TService& service) {
  // The name the result page shows too: one the user typed that is a number stays shown.
  return QString::fromStdString(
      portforwarding::ServiceText(service.FirstPort, service.LastPort, service.Name));
}

// Example: a host named nas gives "nas (address)", and one named "-" or unnamed gives the bare
// address. The this-computer mark appends its suffix to the name, or to the address when there is
// no name.
QString TPFS_RULES_LIST::HostCell(const THost& host) {
  const QString ip = QString::fromStdString(host.Ip);
  if (host.IsThisPc)
    return (HasName(host) ? QString::fromStdString(host.Name) : ip) +
           QStringLiteral(" (этот компьютер)");
  // A host without a learnt name shows its address once.
  if (!HasName(host)) return ip;
  return QString::fromStdString(host.Name) + " (" + ip + ")";
}

void TPFS_RULES_LIST::Build(QWidget* inner) {
  laNOTE = new QLabel(inner);
  laNOTE->setObjectName("laNOTE");
  laNOTE->setTextFormat(Qt::PlainText);
  laNOTE->setWordWrap(true);
  StyleWizardFont(laNOTE);
  // Above the grid, across the panel: the note takes three lines of the wizard's font.
  laNOTE->setGeometry(kLeft, 6, inner->width() - kLeft - 8, kGridTop - 8);
  laNOTE->setText(
      QStringLiteral("Добавьте порты, которые будут открыты для входящих соединений из Интернета "
                     "с компьютером/сервером в домашней сети."));
  laNOTE->show();

  // The grid spans the panel less 50 pixels. Column widths are set after the columns exist, and
  // edits are off because rules change only through Add and Delete.
  sgRULES = AddGrid(inner, "sgRULES", kGridTop, kLeft, inner->width() - 50, kGridHeight);
  sgRULES->setColumnCount(2);
  sgRULES->setHorizontalHeaderLabels(
      {QStringLiteral("Порт (Приложение)"), QStringLiteral("Компьютер/Сервер")});
  sgRULES->setColumnWidth(0, 180);
  sgRULES->setColumnWidth(1, 220);
  sgRULES->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  sgRULES->setShowGrid(true);
  sgRULES->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgRULES->setSelectionMode(QAbstractItemView::SingleSelection);

  // This label is a child of the viewport and is sized to one default row, so it covers the first
  // row that FillGrid keeps even when there are no rules.
  paEMPTY =
      new QLabel(QStringLiteral("  Все входящие соединения блокируются"), sgRULES->viewport());
  paEMPTY->setObjectName("paEMPTY");
  paEMPTY->setTextFormat(Qt::PlainText);
  paEMPTY->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StyleWizardFont(paEMPTY);
  SetBackground(paEMPTY, kPageColour);
  SetTextColour(paEMPTY, kTextColour);
  paEMPTY->setGeometry(0, 0, sgRULES->width(), sgRULES->verticalHeader()->defaultSectionSize());

  const int buttonTop = inner->height() - 33;
  btADD = new QPushButton(QStringLiteral("Добавить"), inner);
  btADD->setObjectName("btADD");
  TfmMAIN::StyleButtonAt(btADD, kLeft, buttonTop, kButtonWidth, kButtonHeight);
  QObject::connect(btADD, &QPushButton::clicked, btADD, [this] { AddClick(); });
  btADD->show();
  btDELETE = new QPushButton(QStringLiteral("Удалить"), inner);
  btDELETE->setObjectName("btDELETE");
  TfmMAIN::StyleButtonAt(btDELETE, 130, buttonTop, kButtonWidth, kButtonHeight);
  QObject::connect(btDELETE, &QPushButton::clicked, btDELETE, [this] { DeleteClick(); });
  btDELETE->show();

  // The note beside the buttons, below the grid: two lines of room for the reversed range.
  const int noteLeft = 130 + kButtonWidth + 6;
  // With the layout numbers, left is 130+90+6 = 226 and top is 58+161+1 = 220. The note fills the
  // rest of the panel to 2 pixels from the right and 1 from the bottom.
  const int noteTop = kGridTop + kGridHeight + 1;
  CreateWideNotePanel(inner, noteLeft, noteTop, inner->width() - noteLeft - 2,
                      inner->height() - noteTop - 1, kRed);
  // The note stays hidden until the rule editor shows one; FillGrid then draws the current rules
  // and sets the buttons.
  HideWideNote();
  FillGrid();
}

// Redraws from the stores' rule list, one row per rule, and clearContents drops the old items. The
// row count never falls below 1, so paEMPTY has a row to cover. The first row is selected, so
// Delete acts on it unless the user picks another.
void TPFS_RULES_LIST::FillGrid() {
  const TRulesList& rules = Stores().RulesList;
  sgRULES->clearContents();
  sgRULES->setRowCount(std::max(1, rules.GetCount()));
  for (int i = 0; i < rules.GetCount(); ++i) {
    const TRule& rule = *rules.Items(i);
    sgRULES->setItem(i, 0, new QTableWidgetItem(PortsCell(*rule.Service)));
    sgRULES->setItem(i, 1, new QTableWidgetItem(HostCell(*rule.Host)));
  }
  if (rules.GetCount() > 0) sgRULES->selectRow(0);
  paEMPTY->setVisible(rules.GetCount() == 0);
  EnableButtons();
}

// With kMaxRules at 8, Add is disabled at 8 rules and Delete is disabled at 0. AddClick still
// checks the limit itself.
void TPFS_RULES_LIST::EnableButtons() {
  const int count = Stores().RulesList.GetCount();
  btADD->setEnabled(count < kMaxRules);
  btDELETE->setEnabled(count >= 1);
}

void TPFS_RULES_LIST::ShowPageControls(bool shown) {
  // The editor covers the page; hidden, the page's controls cannot take the focus under it.
  for (QWidget* control : {static_cast<QWidget*>(laNOTE), static_cast<QWidget*>(sgRULES),
                           static_cast<QWidget*>(btADD), static_cast<QWidget*>(btDELETE)})
    control->setVisible(shown);
}

// The order of steps matters. The page's controls hide and the form is borrowed before the main
// view's buttons go. The title is saved before it is replaced. The editor buttons are created on
// the host window and raised so they sit above the borrowed form. editedService_ and editedHost_
// start as fresh empty records, and the form is opened on the service record.
void TPFS_RULES_LIST::AddClick() {
  HideWideNote();
  if (Stores().RulesList.GetCount() >= kMaxRules) {
    ShowMessage(Services(), QStringLiteral("Нельзя создать больше 8 правил!"));
    return;
  }
  editedService_ = std::make_shared<TService>();
  editedHost_ = std::make_shared<THost>();
  newService_ = false;
  editorOpen_ = true;
  ShowPageControls(false);
  TfmRule& form = Form();
  // loan_ keeps the borrow so that CloseEditor can give the form back.
  loan_ = &BorrowForm(form);
  IMainView* view = Services().view;
  // Without a main view, the title and navigation are left as they are, both here and in
  // CloseEditor.
  if (view) {
    savedTitle_ = view->TitleLineText(TitleLine::StepName);
    view->HideNavButtons();
  }
  QWidget& window = Host().HostWindow();
  btBACK = new QPushButton(QStringLiteral("Назад"), &window);
  btBACK->setObjectName("btRULE_BACK");
  TfmMAIN::StyleButtonAt(btBACK, kEditorBackLeft, kEditorButtonTop, kEditorButtonWidth,
                         kEditorButtonHeight);
  QObject::connect(btBACK, &QPushButton::clicked, btBACK, [this] { BackClick(); });
  btACCEPT = new QPushButton(QStringLiteral("Далее"), &window);
  btACCEPT->setObjectName("btRULE_ACCEPT");
  TfmMAIN::StyleButtonAt(btACCEPT, kEditorAcceptLeft, kEditorButtonTop, kEditorButtonWidth,
                         kEditorButtonHeight);
  QObject::connect(btACCEPT, &QPushButton::clicked, btACCEPT, [this] { AcceptClick(); });
  for (QPushButton* button : {btBACK.data(), btACCEPT.data()}) {
    button->show();
    button->raise();
  }
  if (view)
    view->SetTitleLine(TitleLine::StepName, QStringLiteral("Добавление порта (приложения)"));
  // Accepting needs a computer to forward to: none found, the editor can only go back.
  QPointer<QPushButton> accept = btACCEPT;
  // The lambda holds a QPointer rather than the button, so a call after the button is deleted
  // changes nothing.
  form.HostChosen = [accept](bool chosen) {
    if (accept) accept->setEnabled(chosen);
  };
  // The form's text lookups go through the page's services.
  form.Text = [this](const AddedText& text) { return Services().addedText(text); };
  const PortForwardingStores& stores = Stores();
  form.Open(*editedService_, stores.ServicesList, stores.RulesList, stores.HostList);
}

// Deletes the selected row through TRulesList::Delete, which also removes a custom service by
// name. Delete ignores an out-of-range index, such as the row that paEMPTY covers when there are
// no rules.
void TPFS_RULES_LIST::DeleteClick() {
  PortForwardingStores& stores = Stores();
  stores.RulesList.Delete(sgRULES->currentRow(), stores.ServicesList);
  FillGrid();
}

// This is called from Back's or Accept's own click, so the buttons are hidden at once but deleted
// by deleteLater after the handler returns; deleting the sender inside its clicked signal would
// remove it during the running emission. The QPointers are cleared by hand because deleteLater has
// not run yet.
void TPFS_RULES_LIST::CloseEditor() {
  // The buttons go once their click has returned.
  for (QPushButton* button : {btBACK.data(), btACCEPT.data()}) {
    if (!button) continue;
    button->hide();
    button->deleteLater();
  }
  btBACK.clear();
  btACCEPT.clear();
  // The form outlives the editor, so its callback to this page's button is dropped before the form
  // is given back.
  Form().HostChosen = nullptr;
  if (loan_) loan_->GiveBack();
  loan_ = nullptr;
  editorOpen_ = false;
  // The title saved in AddClick is restored, and the main view rebuilds its navigation for this
  // page, undoing HideNavButtons.
  if (IMainView* view = Services().view) {
    view->SetTitleLine(TitleLine::StepName, savedTitle_);
    view->BuildNavButtons(*this);
  }
  ShowPageControls(true);
  EnableButtons();
}

// A click after the editor has closed does nothing.
void TPFS_RULES_LIST::BackClick() {
  if (editorOpen_) CloseEditor();
}

// Shows a caution box with one OK button at the given size. With no message service nothing is
// shown, and the caller still stays in the editor.
void TPFS_RULES_LIST::Warn(const QString& text, int width, int height) {
  if (Services().messages)
    Services().messages->Ask(kCaution, text, QStringLiteral("OK"), QString(), width, height);
}

// The checks run in order, and each failure returns with the editor still open: no chosen host, a
// refused manual range, an empty name, a taken name, a name that ServiceNameProblem rejects, then
// ports that overlap an existing rule. Only after all of them pass does the editor close and the
// rule join the list.
void TPFS_RULES_LIST::AcceptClick() {
  if (!editorOpen_) return;
  TfmRule& form = Form();
  const std::shared_ptr<THost> host = form.ChosenHost();
  if (!host) return;  // the button is disabled then
  PortForwardingStores& stores = Stores();
  // A range typed by hand that no rule writer takes stays in the editor with its note beside it.
  if (form.ManualChosen() && form.PortsRefused()) return;
  // A manual entry builds a new Custom service for both TCP and UDP. It is marked newService_ so
  // that it is added to the services list on success.
  if (form.ManualChosen()) {
    editedService_ = std::make_shared<TService>();
    editedService_->Name = form.ServiceName().toStdString();
    editedService_->Protocol = TService::TcpUdp;
    editedService_->FirstPort = form.FirstPort();
    editedService_->LastPort = form.LastPort();
    editedService_->Kind = TService::Custom;
    newService_ = true;
  } else if (const std::shared_ptr<TService> listed = form.ChosenService()) {
    // A refused try by hand before leaves no mark: the listed application is not added twice.
    editedService_ = listed;
    newService_ = false;
  }
  const TService& service = *editedService_;
  if (service.Name.empty()) {
    Warn(Services().addedText(portforwarding::kServiceNameEmpty), 350, 150);
    return;
  }
  // One application per name: a name typed by hand that a listed application has already
  // (the device's own custom service among them) would write two services of that name.
  const bool nameListed = newService_ && stores.ServicesList.FindByName(service.Name) != nullptr;
  // For example, a listed application already used by a rule fails IsServiceNameFree, so each
  // listed application can back at most one rule. A manual name that matches a listed one fails
  // nameListed even when no rule uses that listed application.
  if (nameListed || !stores.RulesList.IsServiceNameFree(service.Name)) {
    Warn(QStringLiteral("Указанное название приложения уже существует."), 350, 150);
    return;
  }
  if (!portforwarding::ServiceNameProblem(service.Name).empty()) {
    Warn(portforwarding::ServiceNameRule(Services().addedText), 370, 160);
    return;
  }
  // Ranges are inclusive: with a rule on 20-21, the range 21-25 overlaps and is refused, while
  // 22-25 is accepted.
  if (!stores.RulesList.PortsFree(service.FirstPort, service.LastPort)) {
    Warn(QStringLiteral("Указанные порты уже открыты для других приложений."), 350, 150);
    return;
  }
  // The editor closes before the rule is added. FillGrid then redraws with the new rule and sets
  // the buttons for the new count.
  CloseEditor();
  editedHost_ = host;
  // Only a manual service joins the services list. A listed service is already there and is shared
  // by pointer with the rule.
  if (newService_) stores.ServicesList.Add(editedService_);
  auto rule = std::make_shared<TRule>();
  rule->Service = editedService_;
  rule->Host = editedHost_;
  // A rule made here gets both marks.
  rule->FirewallMark = true;
  rule->NatMark = true;
  stores.RulesList.Add(rule);
  FillGrid();
}
