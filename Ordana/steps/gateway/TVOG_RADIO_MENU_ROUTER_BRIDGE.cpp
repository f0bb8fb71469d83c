#include "Ordana/steps/gateway/TVOG_RADIO_MENU_ROUTER_BRIDGE.h"

#include <QRadioButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kLeft = 27, kWidth = 500, kBridgeTop = 30, kBridgeNoteTop = 65, kRouterTop = 120,
              kRouterNoteTop = 155, kNoteHeight = 45;
}

void TVOG_RADIO_MENU_ROUTER_BRIDGE::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  const int width = std::min(kWidth, inner->width() - kLeft - 2);
  rbVOG_rbBridge = AddRadioButton(inner, addedtexts::kGatewayBridge, kBridgeTop, kLeft);
  CreateNoteLabel(inner, kLeft, kBridgeNoteTop, width, kNoteHeight);
  SetNoteLabelText(Services().addedText(addedtexts::kGatewayBridgeNote));
  rbVOG_rbRouter = AddRadioButton(inner, addedtexts::kGatewayRouter, kRouterTop, kLeft);
  CreateNoteLabel2(inner, kLeft, kRouterNoteTop, width, kNoteHeight);
  SetNoteLabel2Text(Services().addedText(addedtexts::kGatewayRouterNote));
  for (QRadioButton* radio : {rbVOG_rbBridge, rbVOG_rbRouter})
    radio->resize(width, radio->height());
  (state.BridgeMode ? rbVOG_rbBridge : rbVOG_rbRouter)->setChecked(true);
}

void TVOG_RADIO_MENU_ROUTER_BRIDGE::Apply(QObject*, bool&) {
  Services().setup->BridgeMode = rbVOG_rbBridge->isChecked() ? 1 : 0;
}
