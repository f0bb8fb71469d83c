/*
 * Builds a menu page from the step's transitions. Each menu-item transition becomes a row: a band,
 * a bullet and a clickable label covering the whole row, whose caption has its status key and
 * placeholders expanded. At most two radio-button transitions become radio buttons. When there is
 * a wizard state, the row records live in its shared menu lines, so the next menu can delete this
 * menu's widgets. Hovering a row colours its bullet and shows the row's note below the rows, and
 * clicking a row runs its transition; Apply stores the checked radio button as MenuChoice.
 */
#include "Ordana/steps/shell/TStepMenu.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <algorithm>
#include <array>

#include "Ordana/shell/MenuWidgets.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/WrapButtons.h"

namespace {

const QColor kBulletRest(146, 148, 151);
const QColor kBulletHover(51, 51, 51);
const QColor kBand(221, 221, 223);
// The label starts at x = 10 and is 454 px wide, so it ends at x = 464, where the band that starts
// at x = 16 with width 448 also ends; the caption starts 16 px in, at x = 26.
constexpr int kRowLeft = 10, kRowWidth = 454, kCaptionLeft = 26;

// Menus whose build sets the state's FinalMenu flag.
constexpr std::array kFinalMenus{"VOG2_Menu_Bridge", "VOG2_Menu_Router", "VOG_Menu_Bridge",
                                 "VOG_Menu_PFA",     "HQL_Menu",         "724_Menu",
                                 "9108_Menu",        "720_Menu"};
// Menus whose build hides the provider logo.
constexpr std::array kMenusWithoutLogo{"HQL_Menu", "724_Menu", "9108_Menu", "720_Menu"};

template <std::size_t N>
bool NameIn(const std::string& name, const std::array<const char*, N>& names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Calls work on every mouse move over the watched widget.
class MouseMoveWatch : public QObject {
 public:
  MouseMoveWatch(QObject* parent, std::function<void()> work)
      : QObject(parent), work_(std::move(work)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseMove) work_();
    // Returning false lets the move reach the widget as usual; the filter only watches.
    return false;
  }

 private:
  std::function<void()> work_;
};

// The status key between the first "<%" and the next "%>"; empty without one.
QString StatusKey(const QString& caption) {
  const int start = caption.indexOf("<%");
  if (start < 0) return QString();
  const int end = caption.indexOf("%>", start + 2);
  return end < 0 ? QString() : caption.mid(start + 2, end - start - 2);
}

}  // namespace

// An empty MAC returns true and leaves text as it was. Dashes, colons and blanks are dropped, and
// only the first 12 characters are paired, so "00-11-22-33-44-55" becomes "00:11:22:33:44:55".
// Fewer than 12 characters give false.
bool FormatMacText(const QString& mac, QString& text) {
  if (mac.isEmpty()) return true;
  QString digits = mac;
  digits.remove('-').remove(':').remove(' ');
  if (digits.size() < 12) return false;
  QStringList pairs;
  for (int i = 0; i < 12; i += 2) pairs << digits.mid(i, 2);
  text = pairs.join(':');
  return true;
}

// Everything after the placeholder is dropped, so the replacement ends the text. The callers check
// that the placeholder is present before calling.
QString TextBefore(const QString& caption, const QString& placeholder, const QString& replacement) {
  return caption.left(caption.indexOf(placeholder)) + replacement;
}

// A device with status 50 reads as "IP: <ip> - " plus the not-identified text. A device with an
// official name shows only that name. Any other device shows the password-error text after its
// address.
QString DeviceStatusText(const MenuTextContext& context) {
  const TDev* device = context.setup ? context.setup->CurrentDevice : nullptr;
  if (!device) return QString();
  const QString address = "IP: " + QString::fromStdString(device->IP) + " - ";
  if (device->Status == 50) return address + context.languageText("DEVICE_NOT_IDENTED");
  if (!device->Device.OfficialName.empty())
    return QString::fromStdString(device->Device.OfficialName);
  return address + context.languageText("PASSWORD_ERROR");
}

// Only the first "<%...%>" key is cut out. An unterminated key is logged and the caption comes
// back untouched.
QString ExpandConditionals(const QString& caption, const MenuTextContext& context) {
  QString text = caption;
  const int start = text.indexOf("<%");
  if (start >= 0) {
    const int end = text.indexOf("%>", start + 2);
    if (end < 0) {
      context.writeLog("Menu caption with an unterminated status key: " + caption.toStdString());
      return caption;
    }
    text.remove(start, end + 2 - start);
  }
  const TDev* device = context.setup ? context.setup->CurrentDevice : nullptr;
  // [MAC_PC] is checked first, so a caption that holds both placeholders gets only this one.
  if (text.contains("[MAC_PC]"))
    return TextBefore(text, "[MAC_PC]",
                      device ? QString::fromStdString(device->AdapterMac) : QString());
  if (text.contains("[MAC_CURR]")) {
    const QString mac =
        context.setup ? QString::fromStdString(context.setup->DeviceWanMac) : QString();
    // An empty MAC, or one that is all zeros with or without colons, reads as the factory MAC
    // text.
    if (mac.isEmpty() || mac == "00:00:00:00:00:00" || mac == "000000000000")
      return TextBefore(text, "[MAC_CURR]", QStringLiteral("заводской MAC-адрес"));
    QString formatted;
    if (!FormatMacText(mac, formatted)) {
      context.writeLog("Menu caption with a malformed MAC address " + mac.toStdString() + ": " +
                       caption.toStdString());
      return caption;
    }
    return TextBefore(text, "[MAC_CURR]", formatted);
  }
  // The device placeholders count only when they make up the whole remaining text.
  if (text == "[DeviceName]" || text == "[DeviceNameSecond]") return DeviceStatusText(context);
  return text;
}

// Creates the shared line list on first use, so the records outlive this step and the next menu
// can release its widgets.
std::vector<MenuItem>& TStepMenu::MenuItems(TSetup& state) {
  if (!state.MenuLines) state.MenuLines = std::make_shared<TMenuLines>();
  return state.MenuLines->items;
}

std::vector<MenuItem>& TStepMenu::Lines() {
  // Without a wizard state, the lines stay with this step.
  return Services().setup ? MenuItems(*Services().setup) : ownLines_.items;
}

MenuTextContext TStepMenu::TextContext() const {
  MenuTextContext context;
  context.setup = Services().setup;
  context.languageText = Services().languageText;
  context.writeLog = Services().writeLog;
  return context;
}

// Counts menu items and radio buttons together: five lines give 23 px rows, six or more give 20 px
// rows.
int TStepMenu::RowHeight() const {
  int lines = 0;
  for (const TTransList& t : Trans.Items)
    if (t.TransType == kTransMenuItem || t.TransType == kTransRadioButton) ++lines;
  return lines < 6 ? 23 : 20;
}

bool TStepMenu::FactoryPassword() const {
  const TSetup* setup = Services().setup;
  const TDev* device = setup ? setup->CurrentDevice : nullptr;
  // True only for a current device whose password equals the factory password.
  return device && device->Password == setup->FactoryPassword;
}

void TStepMenu::Build(QWidget* inner) {
  BuildMenu(inner);
  IPageHost& host = Host();
  CreateWideNotePanel(inner, 10, inner->height() - 60, 453, 52, kTextColour);
  inner->setMouseTracking(true);
  // Every mouse move that the inner widget receives sets every bullet back to its rest colour.
  inner->installEventFilter(new MouseMoveWatch(inner, [this] { ResetItemColors(); }));
  if (TSetup* setup = Services().setup; setup && NameIn(Name, kFinalMenus)) setup->FinalMenu = true;
  if (NameIn(Name, kMenusWithoutLogo)) HideProviderLogo(host);
}

void TStepMenu::BuildMenu(QWidget* inner) {
  // The previous menu's lines go once the running event returns: the click that led here is
  // still being handled by one of them.
  for (MenuItem& item : Lines()) {
    // Each widget is deleted only when non-null, so a line that has no status widgets is still
    // released.
    for (QWidget* w : std::initializer_list<QWidget*>{item.Label, item.Bullet, item.Band,
                                                      item.StatusImage, item.StatusLabel})
      if (w) w->deleteLater();
  }
  Lines().clear();

  const int h = RowHeight();
  const MenuTextContext context = TextContext();
  const TSetup* setup = Services().setup;
  int y = 10;
  // Lines 4 px apart; a menu with more lines than that holds closes them up to stay whole on the
  // panel, its last line clear of the panel's bottom edge.
  constexpr int kBottomRoom = 6;
  int lines = 0;
  for (const TTransList& t : Trans.Items)
    if (t.TransType == kTransMenuItem) ++lines;
  // For example, with a 300 px panel, 14 lines and h = 20, pitch = min(24, (300 − 6 − 8 − 20) /
  // 13) = 20. The last band then spans 268–288, which stays within the 294 px limit. Radio buttons
  // count toward h but not toward lines.
  const int pitch =
      lines > 1 ? std::min(h + 4, (inner->height() - kBottomRoom - (y - 2) - h) / (lines - 1))
                : h + 4;
  int radios = 0;
  for (const TTransList& t : Trans.Items) {
    if (t.TransType == kTransRadioButton) {
      ++radios;
      // A third radio button or any later one is skipped. The radio buttons do not advance y, so
      // they sit at y + 10 and y + 50 over the first rows' places.
      if (radios > 2) continue;
      auto* radio = new WrapRadioButton(inner);
      radio->setObjectName(radios == 1 ? "rb1" : "rb2");
      radio->setGeometry(30, radios == 1 ? y + 10 : y + 50, 500, 20);
      radio->setText(ExpandConditionals(t.Caption, context));
      radio->setFont(WizardFont(15));
      SetTextColour(radio, kTextColour);
      radio->setChecked(setup && setup->MenuChoice == radios);
      radio->show();
      (radios == 1 ? RadioButton1 : RadioButton2) = radio;
      continue;
    }
    if (t.TransType != kTransMenuItem) continue;
    Lines().push_back(MenuItem{});
    // The reference stays valid for this pass only: the next push_back may move the records.
    MenuItem& item = Lines().back();
    const QString key = StatusKey(t.Caption);

    auto* band = new Shape(inner, kBand);
    band->setGeometry(16, y - 2, 448, h);
    band->show();
    band->lower();
    item.Band = band;
    auto* bullet = new Shape(inner, kBulletRest);
    bullet->setGeometry(10, y - 2, 7, h);
    bullet->show();
    item.Bullet = bullet;
    // The line's label spans its whole row, bullet and band included, with the caption at its
    // place: a click or hover anywhere on the row is the line's.
    auto* label = new ClickLabel(inner);
    // Lines are numbered from 1, because the record was pushed first.
    label->setObjectName("menuItem" + QString::number(Lines().size()));
    label->setText(ExpandConditionals(t.Caption, context));
    label->setTextFormat(Qt::PlainText);
    label->setFont(WizardFont(15, true));
    SetTextColour(label, kTextColour);
    label->setGeometry(kRowLeft, y - 2, kRowWidth, h);
    label->setIndent(kCaptionLeft - kRowLeft);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->show();
    label->raise();
    item.Label = label;
    // Must follow setting item.Label, because AddStatus places its widgets relative to that label.
    if (!key.isEmpty()) AddStatus(item, key, y);

    item.Note = ExpandConditionals(t.Note, context);
    // The password line's note is shown only while the password is still the factory one.
    if (t.Caption.contains("<%PASSWORD_STATUS%>") && !FactoryPassword()) item.Note.clear();
    // The copied transition supplies TargetId to ItemClick.
    item.Trans = t;
    QObject::connect(label, &ClickLabel::Clicked, label, [this, label] { ItemClick(label); });
    QObject::connect(label, &ClickLabel::Entered, label, [this, label] { ItemMouseEnter(label); });
    QObject::connect(label, &ClickLabel::Left, label, [this, label] { ItemMouseLeave(label); });
    y += pitch;
  }

  // The note panel is 129 px tall for up to three lines, 109 px for up to six, and 79 px for more.
  const int height = lines <= 3 ? 129 : lines <= 6 ? 109 : 79;
  // y is one pitch past the last row, so this gives that row's y + h. For example, three 23 px
  // rows at pitch 27 end with y = 91, which gives rowsBottom_ = 87.
  rowsBottom_ = y - (pitch - h);
  PlaceLineNote(inner->height() - height - 1, height);
}

void TStepMenu::PlaceLineNote(int top, int height) {
  // The note of the line under the pointer stays below the lines, so it never covers one, and
  // lets the mouse through to the page.
  const int below = std::max(top, rowsBottom_ + 4);
  // Room is clipped to the panel and is never negative. For example, on a 300 px panel with a 129
  // px note whose top is 170, below = 170 and room = min(129, 129) = 129.
  const int room = std::max(0, std::min(height, Inner()->height() - 1 - below));
  NotePanels& notes = Host().Notes();
  // A note panel that already sits on this page is moved; otherwise a new one is made here.
  if (notes.NotePanel && notes.NotePanel->parentWidget() == Inner()) {
    notes.NotePanel->setGeometry(10, below, 453, room);
    if (notes.NoteInnerPanel) notes.NoteInnerPanel->resize(451, std::max(0, room - 2));
  } else {
    CreateNotePanel(Inner(), 10, below, 453, room, kTextColour);
  }
  if (notes.NotePanel) notes.NotePanel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TStepMenu::AddStatus(MenuItem& item, const QString& key, int y) {
  const TSetup* setup = Services().setup;
  QString text;
  int left = 0;
  // Only one status applies. Each status shows only when its setup flag reports a problem; without
  // a state, only the password status can appear.
  if (key == "INTERNET_STATUS" && setup && !setup->InternetOk) {
    text = QStringLiteral("Отсутствует или ограничено");
    left = 270;
  } else if (key == "SIP_STATUS" && setup && !setup->SipStatusOpen) {
    text = QStringLiteral("Отсутствует");
    left = 360;
  } else if (key == "WLAN_STATUS" && setup && setup->WlanStatusOpen) {
    text = QStringLiteral("Сеть не защищена");
    left = 320;
  } else if (key == "HPAV_STATUS" && setup && setup->HpavStatusOpen && setup->HpavMode != 2) {
    text = QStringLiteral("Сеть не защищена");
    left = 320;
  } else if (key == "PASSWORD_STATUS" && FactoryPassword()) {
    text = QStringLiteral("Пароль не задан");
    left = 330;
  } else if (key == "DIAL_RULES_SET" && setup && !setup->DialRulesSet) {
    text = QStringLiteral("Не настроено");
    left = 345;
  }
  // On the line's label, whose row they share, and transparent to its clicks.
  const QPoint row = item.Label->pos();
  // The image and the label are always created and then hidden, so every line that has a key owns
  // both widgets and BuildMenu can release them later.
  auto* image = new QLabel(item.Label);
  image->setObjectName("StatusImage");
  // Page coordinates are turned into label coordinates by subtracting the label's position: x =
  // 440 on the page becomes x = 430 inside a label at x = 10.
  image->setGeometry(440 - row.x(), y - 2 - row.y(), 18, 18);
  image->setScaledContents(true);
  auto* status = new QLabel(item.Label);
  status->setObjectName("StatusLabel");
  status->setFont(WizardFont(15));
  SetTextColour(status, kTextColour);
  status->move(350 - row.x(), y - row.y());
  for (QLabel* part : {image, status}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
  item.StatusImage = image;
  item.StatusLabel = status;
  image->hide();
  status->hide();
  if (text.isEmpty()) return;
  LoadPicture(image, Host().ProgramDir() + "images/Attention.jpg", false);
  image->show();
  status->setText(text);
  // The position chosen by the status replaces the default x of 350.
  status->move(left - row.x(), y - row.y());
  status->adjustSize();
  status->show();
}

void TStepMenu::ItemClick(const ClickLabel* label) {
  int32_t target = 0;
  bool found = false;
  for (const MenuItem& item : Lines()) {
    if (item.Label) {
      // Hover handling stops on every line, so the next step's work sees no colour or note
      // changes. A label that matches no line still loses these connections, but nothing runs.
      QObject::disconnect(item.Label, &ClickLabel::Entered, nullptr, nullptr);
      QObject::disconnect(item.Label, &ClickLabel::Left, nullptr, nullptr);
    }
    if (item.Label == label) {
      target = item.Trans.TargetId;
      found = true;
    }
  }
  // The chain may build the next menu, which releases these lines; they go only once this
  // event has returned.
  if (found) RunStep(target);
}

void TStepMenu::ItemMouseEnter(const ClickLabel* label) {
  for (MenuItem& item : Lines()) {
    if (item.Label != label) continue;
    item.Label->setCursor(Qt::PointingHandCursor);
    // A line without a note gets only the hand cursor; its bullet keeps its rest colour.
    if (item.Note.isEmpty()) return;
    if (item.Bullet) item.Bullet->SetColour(kBulletHover);
    ShowNote(item.Note);
    // The line's note stands in for the page's wide note while the pointer is on the line.
    NotePanels& notes = Host().Notes();
    // The wide note is hidden only when the two panels overlap; wideNoteCovered_ records this so
    // that leaving the line shows it again.
    if (notes.NotePanel && notes.WideNotePanel && notes.WideNotePanel->isVisible() &&
        notes.NotePanel->geometry().intersects(notes.WideNotePanel->geometry())) {
      notes.WideNotePanel->hide();
      wideNoteCovered_ = true;
    }
  }
}

void TStepMenu::ItemMouseLeave(const ClickLabel* label) {
  for (MenuItem& item : Lines()) {
    if (item.Label != label) continue;
    item.Label->unsetCursor();
    // The bullet reset and the note hiding run even for a line without a note; they have no
    // visible effect there.
    if (item.Bullet) item.Bullet->SetColour(kBulletRest);
    HideNote();
    if (NotePanels& notes = Host().Notes(); wideNoteCovered_ && notes.WideNotePanel) {
      notes.WideNotePanel->show();
      if (notes.WideNoteInnerPanel) notes.WideNoteInnerPanel->show();
    }
    wideNoteCovered_ = false;
  }
}

void TStepMenu::ResetItemColors() {
  for (MenuItem& item : Lines())
    if (item.Bullet) item.Bullet->SetColour(kBulletRest);
}

void TStepMenu::Apply(QObject*, bool& proceed) {
  // The page always lets the wizard go on; Apply only records the choice.
  proceed = true;
  const auto& items = Trans.Items;
  // The page counts as a radio menu only when its first or second transition is a radio button.
  const bool radio = (!items.empty() && items[0].TransType == kTransRadioButton) ||
                     (items.size() > 1 && items[1].TransType == kTransRadioButton);
  TSetup* setup = Services().setup;
  if (!radio || !setup) return;
  // When neither button is checked, MenuChoice keeps its earlier value.
  if (RadioButton1 && RadioButton1->isChecked())
    setup->MenuChoice = 1;
  else if (RadioButton2 && RadioButton2->isChecked())
    setup->MenuChoice = 2;
}
