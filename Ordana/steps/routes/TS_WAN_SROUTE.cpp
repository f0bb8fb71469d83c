#include "Ordana/steps/routes/TS_WAN_SROUTE.h"

#include <QApplication>
#include <QLabel>

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/routes/RouteText.h"

namespace {

// Colour of the note panel that shows failures and input problems.
const QColor kRed(255, 0, 0);
constexpr int kLeft = 27;
constexpr int kEditTop = 90;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// CEditIPAddr hands its text back through an out parameter; this wraps that into a return value.
QString TS_WAN_SROUTE::Text(CEditIPAddr* edit) {
  QString text;
  edit->GetText(text);
  return text;
}

// Names the edit and its caption from `name` with the "ed" and "la" prefixes, and sets FullRange
// on the mask edit only. It files the caption under the mask or address label member.
CEditIPAddr* TS_WAN_SROUTE::AddEdit(QWidget* inner, const char* name, int left, bool mask) {
  auto* edit = new CEditIPAddr(inner);
  edit->setObjectName(QString("ed") + name);
  edit->FullRange = mask;
  QLabel* caption = PlaceInput(inner, edit, QString("la") + name, kEditTop, left, 110);
  (mask ? laWAN_SROUTE_MASK : laWAN_SROUTE_IP) = caption;
  ReportInNote(*edit);
  return edit;
}

void TS_WAN_SROUTE::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  laNote = new QLabel(inner);
  laNote->setObjectName("STATIC_ROUTE_NOTE");
  laNote->setTextFormat(Qt::PlainText);
  laNote->setWordWrap(true);
  StyleWizardFont(laNote);
  laNote->setGeometry(kLeft, 8, inner->width() - 2 * kLeft, 44);
  laNote->setText(Services().languageText("STATIC_ROUTE_NOTE"));
  laNote->show();

  edWAN_SROUTE_IP = AddEdit(inner, "WAN_SROUTE_IP", kLeft, false);
  edWAN_SROUTE_MASK = AddEdit(inner, "WAN_SROUTE_MASK", 227, true);
  CreateNotePanel(inner, 10, 150, 453, 50, kRed);
  // The route page may be reached with no route started, so an empty route is made before its
  // fields are read.
  if (!state.CurrentRoute) state.CurrentRoute = TSRoute{};
  // Each field is filled inside its own try, so a bad address value does not stop the mask from
  // being shown.
  for (auto [edit, value] : {std::pair{edWAN_SROUTE_IP, state.CurrentRoute->Net},
                             std::pair{edWAN_SROUTE_MASK, state.CurrentRoute->Bits}}) {
    try {
      edit->SetText(Q(value));
    } catch (const std::exception&) {
      // A value that is no address leaves the field empty for the user to fill.
    }
  }
  // Leaving the address for anything outside it, with no mask typed, offers the class mask.
  QObject::connect(qApp, &QApplication::focusChanged, edWAN_SROUTE_IP,
                   [this](QWidget* old, QWidget* now) {
                     // isAncestorOf also counts the edit's own inner widgets, so moving between
                     // the parts of the address edit does not count as leaving it.
                     const bool wasIn = old && edWAN_SROUTE_IP->isAncestorOf(old);
                     const bool isIn = now && edWAN_SROUTE_IP->isAncestorOf(now);
                     if (wasIn && !isIn) FillDefaultMask();
                   });
  // The flag comes from the check step; a plain entry shows no note.
  if (state.RouteCheckFailed)
    ShowNote(FailureReason());
  else
    HideNote();
  edWAN_SROUTE_IP->setFocus();
}

// Only an empty mask is filled, so a mask the user typed is never replaced, and an empty address
// offers nothing.
void TS_WAN_SROUTE::FillDefaultMask() {
  if (!Text(edWAN_SROUTE_MASK).isEmpty()) return;
  const QString address = Text(edWAN_SROUTE_IP);
  if (address.isEmpty()) return;
  std::string mask;
  try {
    DefaultNetmask(address.toStdString(), mask);
    edWAN_SROUTE_MASK->SetText(Q(mask));
  } catch (const std::exception&) {
    // No class mask for this address: the mask stays for the user to type.
  }
}

QString TS_WAN_SROUTE::FailureReason() {
  TSetup& state = *Services().setup;
  TSRoute& route = *state.CurrentRoute;
  const auto text = [this](const AddedText& added) { return Services().addedText(added); };
  // Order matters: a repeated route is reported first, before the route's address is touched.
  if (routes::RepeatsAnEntry(state.Routes, route))
    return text(addedtexts::kRouteRepeated).arg(Q(route.Net), Q(route.Bits));
  // A typed address differs from the stored one only when Apply narrowed it to the network address
  // of the mask.
  if (route.Net != state.RouteAddressEntry) {
    route.Net = state.RouteAddressEntry;
    try {
      edWAN_SROUTE_IP->SetText(Q(route.Net));
    } catch (const std::exception&) {
      // The edit keeps what it shows.
    }
    return text(addedtexts::kRouteNotNetwork).arg(Q(route.Net), Q(route.Bits));
  }
  // Outside the device LAN, the failure was either the mask or some other error; inside it, the
  // route is refused as leading into the LAN.
  if (!routes::IsDeviceLan(route.Net)) {
    if (IsValidNetmask(Text(edWAN_SROUTE_MASK).toStdString()))
      return Services().languageText("WAN_WLAN_SROUTE_ERROR");
    return text(addedtexts::kRouteBadMask);
  }
  return text(addedtexts::kRouteRefused).arg(Q(route.Net));
}

void TS_WAN_SROUTE::Apply(QObject* sender, bool& proceed) {
  TSetup& state = *Services().setup;
  // Any button clears the failure flag, so only a new check can set it again.
  state.RouteCheckFailed = false;
  // Buttons other than OK leave the route as it was.
  if (!sender || sender->objectName().toUpper() != "OK") return;
  if (!AddressEditsTaken()) {
    proceed = false;
    return;
  }
  if (!state.CurrentRoute) state.CurrentRoute = TSRoute{};
  const std::string address = Text(edWAN_SROUTE_IP).toStdString();
  const std::string mask = Text(edWAN_SROUTE_MASK).toStdString();
  // The address is kept as typed so that FailureReason can tell whether it was a network address.
  // An invalid mask leaves it unchanged, and the check then sees the mask fault.
  state.RouteAddressEntry = address;
  state.CurrentRoute->Net = IsValidNetmask(mask) ? routes::NetworkAddress(address, mask) : address;
  state.CurrentRoute->Bits = mask;
}
