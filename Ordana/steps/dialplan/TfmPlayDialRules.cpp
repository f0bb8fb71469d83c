/*
 * Builds the dial-rule player's form in code and wires it to a DialRulePlayer. Changes to the
 * edit's text, the line choice and the three timers' timeouts go to the player. The player answers
 * through three callbacks: one sets the number, one fills the message lines, and one locks or
 * unlocks the input. The three QTimers are wrapped as single-shot PlayerTimers, so the player
 * starts and stops its waits through that interface alone. Key presses in the edit pass a filter
 * that keeps out letters and '*', and Home asks for a verdict at once. Taking the form off its
 * page stops the player.
 */
#include "Ordana/steps/dialplan/TfmPlayDialRules.h"
#include "Ordana/steps/shared/StepForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "Ordana/shell/WizardLook.h"
#include "Ordana/shell/WrapButtons.h"

namespace {

// Layout is in pixels: the keypad's columns start every 56 px and each key is 50 wide, e.g. column
// 2 starts at 10 + 2 * 56 = 122 and ends at 172, left of the radio buttons at 190.
constexpr int kLeft = 10;
constexpr int kKeyTop = 56;
constexpr int kKeyWidth = 50;
constexpr int kKeyHeight = 28;
constexpr int kKeyStep = 56;
constexpr int kKeyRowStep = 30;
constexpr int kRadioLeft = 190;
// Room for two lines of a caption: the first radio button's wraps.
constexpr int kRadioHeight = 38;
constexpr int kRadioStep = 40;
// Below the keypad and the radio buttons, room for four lines: a verdict's second line may wrap.
constexpr int kMessageTop = 180;
// Each message label is one line high; laMes3 starts at 180 + 2 * 18 = 216 and moves lower when
// the second line wraps.
constexpr int kMessageLineHeight = 17;
constexpr int kMessageStep = 18;

const QColor kAlarmColour(255, 0, 0);

// The keypad in the order of `keypad`, with the rows and columns a telephone has.
struct Key {
  const char* name;
  const char* caption;
  int row, column;
};
// The array order fixes keypad's indexes: 0 to 8 hold keys 1 to 9, 9 holds 0, 10 holds '*' and 11
// holds '#'. Row and column give the place, e.g. "0" at row 3, column 1 sits at (66, 146).
constexpr Key kKeys[] = {{"sb1", "1", 0, 0}, {"sb2", "2", 0, 1}, {"sb3", "3", 0, 2},
                         {"sb4", "4", 1, 0}, {"sb5", "5", 1, 1}, {"sb6", "6", 1, 2},
                         {"sb7", "7", 2, 0}, {"sb8", "8", 2, 1}, {"sb9", "9", 2, 2},
                         {"sb0", "0", 3, 1}, {"sbZ", "*", 3, 0}, {"sbR", "#", 3, 2}};

QLabel* AddLabel(QWidget* parent, const char* name, const QRect& place) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(place);
  StyleWizardFont(label);
  return label;
}

QRadioButton* AddRadio(QWidget* parent, const char* name, const char* caption, int top) {
  auto* radio = new WrapRadioButton(parent);
  radio->setObjectName(name);
  radio->setText(QString::fromUtf8(caption));
  radio->setGeometry(kRadioLeft, top, 275, kRadioHeight);
  StyleWizardFont(radio);
  SetBackground(radio, kPageColour);
  return radio;
}

// A digit, "#" or a key without a character (Backspace, the arrows) may be typed; "*" only
// comes from the keypad.
bool Typeable(const QString& text) {
  // An empty text or a control character comes from a key that types nothing, so it passes; e.g.
  // "a" and "*" are refused while "7" passes.
  if (text.isEmpty() || !text.at(0).isPrint()) return true;
  const QChar c = text.at(0);
  return text.size() == 1 && ((c >= '0' && c <= '9') || c == '#');
}

}  // namespace

class TfmPlayDialRules::SingleShot : public PlayerTimer {
 public:
  // The wrapped timer fires once per Start, and Start's argument replaces the interval set in the
  // constructor.
  explicit SingleShot(QTimer& timer) : timer_(timer) { timer_.setSingleShot(true); }
  void Start(int milliseconds) override { timer_.start(milliseconds); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer& timer_;
};

// Members are built in declaration order: the timers are declared before ending_, more_, locked_
// and player_. So each timer exists when it is wrapped, and the wrappers exist before player_
// takes references to them.
TfmPlayDialRules::TfmPlayDialRules()
    : ending_(std::make_unique<SingleShot>(ti3)),
      more_(std::make_unique<SingleShot>(ti7)),
      locked_(std::make_unique<SingleShot>(tiE)),
      player_({*ending_, *more_, *locked_},
              {.number =
                   [this](const std::string& text) {
                     // Without the blocker, the player's own text would come back to it through
                     // textChanged as a NumberChanged call.
                     const QSignalBlocker quiet(edNUMBER);
                     edNUMBER->setText(QString::fromStdString(text));
                   },
               .messages = [this](const PlayerMessages& m) { ShowMessages(m); },
               .locked = [this](bool locked) { SetLocked(locked); }},
              [this](const std::string& line) {
                // The borrowing page sets Log and may not have done so yet; calling an empty
                // std::function would throw.
                if (Log) Log(line);
              }) {
  ShapeStepForm(*this, "fmPlayDialRules", 471, 257);
  ti3.setObjectName("ti3");
  ti7.setObjectName("ti7");
  tiE.setObjectName("tiE");
  ti3.setInterval(DialRulePlayer::kEndingMs);
  ti7.setInterval(DialRulePlayer::kMoreMs);
  tiE.setInterval(DialRulePlayer::kLockedMs);

  laNUMBER = AddLabel(this, "laNUMBER", QRect(kLeft, 6, 451, 18));
  laNUMBER->setText(QString::fromUtf8("Наберите телефонный номер для проверки:"));
  edNUMBER = new QLineEdit(this);
  edNUMBER->setObjectName("edNUMBER");
  edNUMBER->setGeometry(kLeft, 26, 2 * kKeyStep + kKeyWidth, 24);
  StyleWizardFont(edNUMBER);
  edNUMBER->installEventFilter(this);
  // QLineEdit truncates setText to this limit, so keypad presses past it do not lengthen the
  // number.
  edNUMBER->setMaxLength(static_cast<int>(DialRulePlayer::kMaxNumberLength));
  connect(edNUMBER, &QLineEdit::textChanged, this,
          [this](const QString& text) { player_.NumberChanged(text.toStdString()); });

  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const Key& key = kKeys[i];
    auto* button = new QToolButton(this);
    button->setObjectName(key.name);
    button->setText(key.caption);
    button->setGeometry(kLeft + key.column * kKeyStep, kKeyTop + key.row * kKeyRowStep, kKeyWidth,
                        kKeyHeight);
    button->setFont(WizardFont(16, true));
    SetTextColour(button, kTextColour);
    button->setFocusPolicy(Qt::NoFocus);  // the number keeps the focus
    connect(button, &QToolButton::clicked, this,
            [this, button] { edNUMBER->setText(edNUMBER->text() + button->text()); });
    keypad[i] = button;
  }

  rbIT = AddRadio(this, "rbIT", "Интернет и телефонная линия доступны", kKeyTop);
  rbT = AddRadio(this, "rbT", "Интернет не доступен", kKeyTop + kRadioStep);
  rbI = AddRadio(this, "rbI", "Телефонная линия не доступна", kKeyTop + 2 * kRadioStep);
  // Both lines up is the choice until the user picks another.
  rbIT->setChecked(true);
  // A switch toggles two buttons, and LinesChanged reads all three buttons each time, so the last
  // call of a switch passes the final choice.
  for (QRadioButton* radio : {rbIT, rbT, rbI})
    connect(radio, &QRadioButton::toggled, this, [this] { LinesChanged(); });

  // A smaller font: a dialled number with its substitution still fits on the line.
  laMes1 = AddLabel(this, "laMes1", QRect(kLeft, kMessageTop, 451, kMessageLineHeight));
  laMes2 =
      AddLabel(this, "laMes2", QRect(kLeft, kMessageTop + kMessageStep, 451, kMessageLineHeight));
  laMes3 = AddLabel(this, "laMes3",
                    QRect(kLeft, kMessageTop + 2 * kMessageStep, 451, kMessageLineHeight));
  for (QLabel* label : {laMes1, laMes2, laMes3}) label->setFont(WizardFont(14));
  // The longest number breaks its line: the rest goes on the line below.
  laMes2->setWordWrap(true);

  // Each timeout goes to the player's handler for that wait.
  connect(&ti3, &QTimer::timeout, this, [this] { player_.EndingTimer(); });
  connect(&ti7, &QTimer::timeout, this, [this] { player_.MoreTimer(); });
  connect(&tiE, &QTimer::timeout, this, [this] { player_.LockedTimer(); });
}

// The player is stopped while the timers and widgets its callbacks reach still exist.
TfmPlayDialRules::~TfmPlayDialRules() { player_.Stop(); }

void TfmPlayDialRules::FormShow(TVOGSIP& plan) {
  // The player gets the current line choice before Prepare starts the new showing.
  LinesChanged();
  player_.Prepare(plan);
  edNUMBER->setFocus();
}

void TfmPlayDialRules::ShowMessages(const PlayerMessages& m) {
  laMes1->setText(QString::fromStdString(m.line1));
  laMes2->setText(QString::fromStdString(m.line2));
  laMes3->setText(QString::fromStdString(m.line3));
  // A second line wrapped takes the room of the third, which then follows it.
  const int second = std::max(kMessageLineHeight, laMes2->heightForWidth(laMes2->width()));
  laMes2->resize(laMes2->width(), second);
  laMes3->move(laMes3->x(), laMes2->y() + second + 1);
  laMes3->setVisible(!m.line3.empty());
  // Only the first line turns red for an alarm.
  SetTextColour(laMes1, m.alarm ? kAlarmColour : kTextColour);
}

void TfmPlayDialRules::SetLocked(bool locked) {
  edNUMBER->setEnabled(!locked);
  for (QAbstractButton* key : keypad) key->setEnabled(!locked);
  // The keypad buttons never take focus, so the edit must take it back once the input is unlocked.
  if (!locked) edNUMBER->setFocus();
}

void TfmPlayDialRules::LinesChanged() {
  // The tests run in order: with neither rbT nor rbI checked, the choice is Both.
  player_.SetLines(rbT->isChecked()   ? LinesUp::CityLineOnly
                   : rbI->isChecked() ? LinesUp::InternetOnly
                                      : LinesUp::Both);
}

bool TfmPlayDialRules::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edNUMBER && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Home asks for a verdict and is still let through, since it types no character.
    if (key->key() == Qt::Key_Home) player_.DecideNow();
    // Returning true swallows the key, so the edit never sees it.
    if (!Typeable(key->text())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// This runs for every event; only losing the parent stops the player.
bool TfmPlayDialRules::event(QEvent* event) {
  // Given back by the page (home has no parent): nothing may wait on a form nobody sees.
  if (event->type() == QEvent::ParentChange && !parentWidget()) player_.Stop();
  return QWidget::event(event);
}
