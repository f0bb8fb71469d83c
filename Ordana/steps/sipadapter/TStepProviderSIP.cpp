/*
 * Runs the SIP operator page, filled from providersip.xml, with read-only details and a
 * registration-data link for the chosen operator. Build fills the combo, lets the account file
 * restore the stored provider numbers, preselects from them, and only then connects the change
 * handler and runs it once by hand. Each combo item's data is an index into the provider store's
 * list; ChosenOperator and Preselect turn it back into a provider. unread_ carries a load failure
 * from LoadOperators to every later note decision.
 */
#include "Ordana/steps/sipadapter/TStepProviderSIP.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kLinkColour(0, 0, 255);
// kLeft is the x of the captions and combo; kDetailLeft is the x of the detail edits, in pixels.
constexpr int kLeft = 27, kDetailLeft = 140;

// A left click on a control runs work (the read-only site and e-mail, the link label).
class ClickFilter : public QObject {
 public:
  // The filter is parented to the control, so it is deleted with it.
  ClickFilter(QWidget* control, std::function<void()> work)
      : QObject(control), work_(std::move(work)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) work_();
    // The base result is returned, so the event is never consumed and the widget still handles it.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> work_;
};

void StyleLink(QWidget* control) {
  SetTextColour(control, kLinkColour);
  QFont font = control->font();
  font.setUnderline(true);
  control->setFont(font);
  control->setCursor(Qt::PointingHandCursor);
}

}  // namespace

void TStepProviderSIP::Build(QWidget* inner) {
  cbProvider = new QComboBox;
  cbProvider->setObjectName("cbPROVIDER_SIP");
  PlaceInput(inner, cbProvider, QString(), 30, kLeft, 300);
  AddCaption(inner, addedtexts::kSipProviderCaption, 30, kLeft);
  cbProvider->setPlaceholderText(QStringLiteral("(выберите оператора из списка)"));

  // AddDetail puts the caption at top+20 and the edit at top-3. For the web row at 75, the caption
  // goes to 95 and the edit to y 72 at x 140.
  edWeb = AddDetail(inner, laWeb, addedtexts::kSipWebCaption, 75, true);
  edEmail = AddDetail(inner, laEmail, addedtexts::kSipEmailCaption, 100, true);
  edPhone = AddDetail(inner, laPhone, addedtexts::kSipPhoneCaption, 125, false);
  new ClickFilter(edWeb, [this] { Open(edWeb->text()); });
  new ClickFilter(edEmail, [this] { Open("mailto:" + edEmail->text()); });

  laRegData = new QLabel(inner);
  laRegData->setObjectName("laSIP_GET_REG_DATA");
  laRegData->setTextFormat(Qt::PlainText);
  StyleWizardFont(laRegData);
  StyleLink(laRegData);
  laRegData->setText(Services().addedText(addedtexts::kSipRegDataLink));
  laRegData->adjustSize();
  laRegData->move(kLeft, 155);
  laRegData->hide();
  // The link reads the stored provider number at click time. A negative number means none is
  // stored, and then nothing opens.
  new ClickFilter(laRegData, [this] {
    const int32_t number = Services().setup->SipProviderIndex;
    if (number < 0) return;
    if (const TProviderSIP* p = Devices().SipProviders().GetByNumber(number))
      Open(QString::fromStdString(p->GET_REG_DATA_REF));
  });
  CreateNotePanel(inner, 10, 185, 453, 50, kTextColour);

  LoadOperators();
  // The account file is read after the list and before Preselect, so the provider numbers it
  // restores can pick the combo entry.
  FamilyStoresOf<SipAdapterStores>().XmlSip.LoadOncePerRun();
  Preselect();
  // The handler is connected only after Preselect, so its setCurrentIndex does not clear the
  // account. OperatorChanged then runs once explicitly to show the details and set NEXT.
  QObject::connect(cbProvider, &QComboBox::currentIndexChanged, cbProvider,
                   [this] { OperatorChanged(); });
  cbProvider->setFocus();
  OperatorChanged();
}

QLineEdit* TStepProviderSIP::AddDetail(QWidget* inner, QLabel*& caption, const AddedText& text,
                                       int top, bool link) {
  caption = AddCaption(inner, text, top + 20, kLeft);
  QLineEdit* edit = AddFlatEdit(inner, top - 3, kDetailLeft, inner->width() - kDetailLeft - 8);
  edit->setReadOnly(true);
  if (link) StyleLink(edit);
  return edit;
}

void TStepProviderSIP::LoadOperators() {
  TXMLProviderSIP& operators = Devices().SipProviders();
  // The reason is cleared first, so a reload that succeeds drops an earlier failure.
  unread_.clear();
  try {
    operators.Load();
  } catch (const std::exception& e) {
    unread_ = QString::fromStdString(e.what());
  }
  const TSetup& state = *Services().setup;
  const std::string model = state.CurrentDevice ? state.CurrentDevice->Model : std::string();
  FillComboBox(*cbProvider, operators.FillCombo(-1, model));
  // Nothing is chosen, so the combo's placeholder shows.
  cbProvider->setCurrentIndex(-1);
  if (!unread_.isEmpty()) Services().writeLog("providersip.xml: " + unread_.toStdString());
  ShowUnreadOrHideNote();
}

void TStepProviderSIP::ShowUnreadOrHideNote() {
  if (unread_.isEmpty())
    HideNote();
  else
    ShowNoteColored(Services().addedText(addedtexts::kSipProvidersUnread).arg(unread_), kRed);
}

void TStepProviderSIP::Preselect() {
  const TSetup& state = *Services().setup;
  // A non-zero sub index is the operator of a stored tariff, and only operators are listed.
  // Example: a stored tariff numbered 12 under operator 5 gives index 12 and sub index 5, so the
  // loop looks for 5.
  const int32_t wanted =
      state.SipProviderSubIndex != 0 ? state.SipProviderSubIndex : state.SipProviderIndex;
  const TXMLProviderSIP& operators = Devices().SipProviders();
  for (int i = 0; i < cbProvider->count(); ++i) {
    const int at = cbProvider->itemData(i).toInt();
    if (operators.Providers.at(static_cast<std::size_t>(at))->NUM_PP == wanted) {
      cbProvider->setCurrentIndex(i);
      return;
    }
  }
}

const TProviderSIP* TStepProviderSIP::ChosenOperator() const {
  const int item = cbProvider->currentIndex();
  if (item < 0) return nullptr;
  const auto& list = Devices().SipProviders().Providers;
  const auto at = static_cast<std::size_t>(cbProvider->itemData(item).toInt());
  // An index beyond the current list gives no operator instead of an entry.
  return at < list.size() ? list[at].get() : nullptr;
}

void TStepProviderSIP::OperatorChanged() {
  TSetup& state = *Services().setup;
  const TProviderSIP* chosen = ChosenOperator();
  // The remembered account belongs to the stored choice: the operator itself, or the operator of
  // a stored tariff (which this list does not show), so showing the page keeps it.
  const bool stored =
      chosen && (chosen->NUM_PP == state.SipProviderIndex ||
                 (state.SipProviderSubIndex != 0 && chosen->NUM_PP == state.SipProviderSubIndex));
  // With no operator chosen, the account and the stored index stay untouched.
  if (chosen && !stored) {
    state.SipPhone.clear();
    state.SipLogin.clear();
    state.SipPassword.clear();
  }
  // Every detail is hidden and emptied first, so nothing of the previous operator lingers.
  // ShowDetails shows only the details the new one has.
  for (QWidget* control :
       std::initializer_list<QWidget*>{laWeb, edWeb, laEmail, edEmail, laPhone, edPhone})
    control->hide();
  edWeb->clear();
  edEmail->clear();
  edPhone->clear();
  // The sub index is zeroed only after the stored test above has read it.
  state.SipProviderSubIndex = 0;
  if (chosen) {
    state.SipProviderIndex = chosen->NUM_PP;
    ShowDetails(*chosen);
  } else {
    laRegData->hide();
    ShowUnreadOrHideNote();
  }
  // The view may be absent; then only the state changes.
  if (IMainView* view = Services().view) view->SetNextButtonsEnabled(chosen != nullptr);
}

void TStepProviderSIP::ShowDetails(const TProviderSIP& chosen) {
  // As wide as the text and 16 px, within the panel (a longer address scrolls in its edit).
  const int widest = Inner() ? Inner()->width() - kDetailLeft - 8 : 320;
  const auto show = [widest](QLabel* caption, QLineEdit* edit, const std::string& text, bool fit) {
    if (text.empty()) return;
    edit->setText(QString::fromStdString(text));
    if (fit) {
      const int width = QFontMetrics(edit->font()).horizontalAdvance(edit->text()) + 16;
      edit->resize(std::min(width, widest), edit->height());
    }
    // Moving the cursor to 0 shows the start of an address longer than its edit.
    edit->setCursorPosition(0);
    caption->show();
    edit->show();
  };
  show(laWeb, edWeb, chosen.SIP_WWW, true);
  show(laEmail, edEmail, chosen.SIP_EMAIL, true);
  std::string phones = chosen.SIP_PHONE_1;
  // The second phone is added only after a first one, so a lone second phone is not shown.
  if (!phones.empty() && !chosen.SIP_PHONE_2.empty()) phones += ", " + chosen.SIP_PHONE_2;
  show(laPhone, edPhone, phones, false);
  ShowProviderLogo(Host(), QString::fromStdString(chosen.SIP_LOGO));
  // The registration-data note takes the panel whenever a link exists, hiding an unread-file note
  // until the chosen operator has no link.
  if (chosen.GET_REG_DATA_REF.empty()) {
    laRegData->hide();
    ShowUnreadOrHideNote();
  } else {
    laRegData->show();
    ShowNoteColored(Services().addedText(addedtexts::kSipRegDataNote), kTextColour);
  }
}

void TStepProviderSIP::Open(const QString& target) {
  // Only web and mail addresses open (the opener logs what it refuses); never a shell.
  Services().openUrl(target);
}

int TStepProviderSIP::SelectedListIndex() const {
  // -1 before Build has made the combo.
  return cbProvider ? cbProvider->currentIndex() : -1;
}

void TStepProviderSIP::Apply(QObject* sender, bool&) {
  Services().writeLog("ProviderSIP: " + cbProvider->currentText().toStdString());
  // The object name is compared in upper case, so going back with PRIOR hides the logo whatever
  // the name's case.
  if (sender && sender->objectName().toUpper() == "PRIOR") HideProviderLogo(Host());
}
