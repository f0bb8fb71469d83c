/*
 * Builds the IPTV port page of the HQL routers from the current device's model. It places a
 * wrapped note chosen by the model's dialect, a column of port boxes pre-set from IptvConnector,
 * and a warning under them. Apply reads the boxes back through Choice into the same IptvConnector
 * field, so the page shows and saves one shared value, and it has nothing to save until Build has
 * placed the boxes.
 */
#include "Ordana/steps/iptv/THQL_S_PortMapping.h"

#include <QLabel>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {

const QString kHomePlugNote = QStringLiteral(
    "Ресивер IPTV может быть подключен Ethernet-кабелем напрямую к одному из разъемов LAN "
    "роутера или по сети HomePlug AV (через электропроводку). Для передачи сигнала "
    "IP-телевидения одновременно могут быть выбраны разъем LAN3 и сеть HomePlug AV.");
const QString kTwoPortNote = QStringLiteral(
    "В сетях некоторых провайдеров может понадобиться назначить разъем роутера, "
    "выделенный только для подключения ресивера IPTV.");
const QString kFourPortNote = QStringLiteral(
    "В сетях некоторых провайдеров может понадобиться назначить разъем роутера, "
    "выделенный только для подключения ресивера IPTV. Если у вас два ресивера, можно "
    "одновременно выбрать разъемы \"LAN3\" и \"LAN4\".");
const QString kChoose = QStringLiteral(
    "Выберите подключение, которое будет использоваться только для передачи сигнала "
    "IP-телевидения:");
const QString kWarning =
    QStringLiteral("Не выбирайте разъем роутера, к которому подключен этот компьютер.");

// The note, the boxes and the warning share the panel's height.
constexpr int kNoteTop = 8;
// The layout is in pixels. The boxes start at 128, just under the note (8 + 118 = 126). Four boxes
// 22 apart reach 128 + 3 × 22 = 194, which leaves the warning room at 218.
constexpr int kNoteHeight = 118;
constexpr int kBoxLeft = 32;
constexpr int kBoxTop = 128;
constexpr int kBoxStep = 22;
constexpr int kWarningTop = 218;
constexpr int kWarningHeight = 38;

// Makes a visible, plain-text, word-wrapped label at place, with its font sized for cellHeight.
// Parented to inner, it is deleted with it under Qt's ownership.
QLabel* WrappedLabel(QWidget* inner, const QString& name, const QRect& place, int cellHeight) {
  auto* label = new QLabel(inner);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setGeometry(place);
  StyleWizardFont(label);
  label->setFont(WizardFont(cellHeight));
  label->show();
  return label;
}

}  // namespace

// Empty when no device is selected, so the dialect lookups then get an empty model name.
std::string THQL_S_PortMapping::Model() const {
  const TSetup& state = *Services().setup;
  return state.CurrentDevice ? state.CurrentDevice->Model : std::string();
}

void THQL_S_PortMapping::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const std::string model = Model();
  const bool homePlug = ModelDialectOf(model).homePlug;
  const bool twoPorts = ModelDialectOf(model).twoLanPorts;
  laNote = WrappedLabel(inner, "laNote", QRect(27, kNoteTop, inner->width() - 50, kNoteHeight), 13);
  // HomePlug takes precedence when a dialect sets both flags, and the choose line follows after a
  // blank line.
  laNote->setText((homePlug   ? kHomePlugNote
                   : twoPorts ? kTwoPortNote
                              : kFourPortNote) +
                  "\n\n" + kChoose);
  // The box order fixes the port numbers: a two-port model gets two boxes and any other gets four.
  // The fourth box stands for HomePlug AV when the dialect has it.
  std::vector<QString> names = {"HQL_laLAN1", "HQL_laLAN2"};
  if (!twoPorts) {
    names.push_back("HQL_laLAN3");
    names.push_back(homePlug ? "HQL_laHPAV" : "HQL_laLAN4");
  }
  PlaceBoxes(inner, names, kBoxLeft, kBoxTop, kBoxStep, 200, state.IptvConnector, true);
  laWarning = WrappedLabel(inner, "laWarning",
                           QRect(27, kWarningTop, inner->width() - 54, kWarningHeight), 13);
  laWarning->setText(kWarning);
}

void THQL_S_PortMapping::Apply(QObject*, bool&) {
  // With no boxes built there is nothing to read, and the stored port stays as it was.
  if (Boxes().empty()) return;
  // Passes the same homePlug flag Build used to name the fourth box.
  Services().setup->IptvConnector = Choice(ModelDialectOf(Model()).homePlug);
}
