/*
 * Lets the user pick bridge or router mode for the gateway. Build states the mode the gateway
 * reported (GatewayBridgeShown) and checks the button that matches the wizard's BridgeMode. Apply
 * writes the checked button back to BridgeMode as 1 or 0.
 */
#include "Ordana/steps/gateway/TVOG_RADIO_MENU_ROUTER_BRIDGE.h"

#include <QLabel>
#include <QRadioButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"

namespace {
constexpr int kLeft = 27, kWidth = 500, kNowTop = 10, kNowHeight = 40, kBridgeTop = 55,
              kBridgeNoteTop = 90, kRouterTop = 140, kRouterNoteTop = 175, kNoteHeight = 45;
}

void TVOG_RADIO_MENU_ROUTER_BRIDGE::Build(QWidget* inner) {
  const TSetup& state = *Services().setup;
  // The width is capped by the page. For example, an inner width of 400 gives 400 - 27 - 2 = 371
  // for the labels and buttons.
  const int width = std::min(kWidth, inner->width() - kLeft - 2);
  // The mode the gateway reported, and that the other one restarts it.
  const AddedText& now =
      state.GatewayBridgeShown ? addedtexts::kGatewayNowBridge : addedtexts::kGatewayNowRouter;
  QLabel* laNow = AddCaption(inner, now, kNowTop, kLeft);
  laNow->setWordWrap(true);
  laNow->setGeometry(kLeft, kNowTop, width, kNowHeight);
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
