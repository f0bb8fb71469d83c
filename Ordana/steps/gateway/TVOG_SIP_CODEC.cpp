/*
 * Builds the codec page: two radio buttons, G.729 and G.711, each with a note beneath it. Every
 * toggle writes the choice into SipCodecChoice of the shared set-up state.
 */
#include "Ordana/steps/gateway/TVOG_SIP_CODEC.h"

#include <QRadioButton>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayMode.h"

namespace {
constexpr int kLeft = 27, kWidth = 430, kG729Top = 30, kG711Top = 110, kNoteGap = 30,
              kNoteHeight = 45;
}

void TVOG_SIP_CODEC::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  // The width is capped by the page: a page 400 wide gives min(430, 371) = 371.
  const int width = std::min(kWidth, inner->width() - kLeft - 2);
  rbG729 = AddRadioButton(inner, addedtexts::kCodecG729, kG729Top, kLeft);
  CreateNoteLabel(inner, kLeft, kG729Top + kNoteGap, width, kNoteHeight);
  SetNoteLabelText(Services().addedText(addedtexts::kCodecG729Note));
  rbG711 = AddRadioButton(inner, addedtexts::kCodecG711, kG711Top, kLeft);
  CreateNoteLabel2(inner, kLeft, kG711Top + kNoteGap, width, kNoteHeight);
  SetNoteLabel2Text(Services().addedText(addedtexts::kCodecG711Note));
  for (QRadioButton* radio : {rbG729, rbG711}) radio->resize(width, radio->height());

  // Outside a final menu the stored choice is overwritten, so a set-up starts on G.729.
  if (!state.FinalMenu) state.SipCodecChoice = gatewaymode::kG729First;
  (state.SipCodecChoice == gatewaymode::kG711First ? rbG711 : rbG729)->setChecked(true);
  for (QRadioButton* radio : {rbG729, rbG711})
    QObject::connect(radio, &QRadioButton::toggled, radio, [this, &state] {
      state.SipCodecChoice = static_cast<uint8_t>(rbG729->isChecked() ? gatewaymode::kG729First
                                                                      : gatewaymode::kG711First);
    });
}
