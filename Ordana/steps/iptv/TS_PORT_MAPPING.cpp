/*
 * Shows the R-720W's IPTV port page from a value kept in the registry under the model's name, not
 * one read from the router. Build loads that value into IptvConnector and pre-sets one of four LAN
 * boxes. Apply reads the choice back and writes it under the same name. RegistryModel guards both
 * ends, so with no device or an unusable name the registry is skipped and Build shows kNone.
 */
#include "Ordana/steps/iptv/TS_PORT_MAPPING.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {

const QString kNote = QStringLiteral(
    "Ресивер IPTV может быть подключен Ethernet-кабелем напрямую к одному из портов LAN "
    "роутера. Не назначайте для ресивера IPTV порт LAN, к которому подключен этот "
    "компьютер.");

// Uses the registry the services carry, or the platform default when none is set.
platform::win::Registry& RegistryOf(StepServices& services) {
  return services.registry ? *services.registry : platform::win::DefaultRegistry();
}

}  // namespace

std::string TS_PORT_MAPPING::RegistryModel() const {
  const TSetup& state = *Services().setup;
  if (!state.CurrentDevice) return {};
  const std::string& model = state.CurrentDevice->Model;
  // The model's name is the last part of the key: one holding the key separator would name
  // another key.
  if (model.find('\\') != std::string::npos) {
    Services().writeLog("The model name \"" + model +
                        "\" cannot name a registry key: its IPTV port is not remembered");
    return {};
  }
  return model;
}

void TS_PORT_MAPPING::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  const std::string model = RegistryModel();
  state.IptvConnector =
      model.empty() ? iptv::kNone : RegReadPortMapping(model, RegistryOf(Services()));
  PlaceBoxes(inner, {"laLAN1", "laLAN2", "laLAN3", "laLAN4"}, 27, 30, 30, 150, state.IptvConnector,
             false);
  CreateNotePanel(inner, 6, 160, 460, 60, kTextColour);
  ShowNote(kNote);
}

void TS_PORT_MAPPING::Apply(QObject*, bool&) {
  if (Boxes().empty()) return;
  TSetup& state = *Services().setup;
  // false: this router's boxes have no HomePlug AV side to read.
  state.IptvConnector = Choice(false);
  const std::string model = RegistryModel();
  // When the name cannot be a key, the choice still reaches IptvConnector and only its remembering
  // is skipped.
  if (!model.empty()) RegWritePortMapping(model, state.IptvConnector, RegistryOf(Services()));
}
