/*
 * Asks the router's powerline part whether its network is out of sync and turns the answer into
 * Encrypt or Manual.
 */
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_ENCRYPT_MANUAL.h"

#include "Ordana/engine/TSetup.h"

using namespace powerline;

StepResult THQL_PW_A_CHECK_ENCRYPT_MANUAL::Work() {
  TSetup& state = *Services().setup;
  {
    KestrumConsole console = Login(2, 0);
    // With no login, HpavSecureChoice keeps its earlier value.
    if (console)
      state.HpavSecureChoice =
          Holds(Query(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  }
  return StepResult::Outcome(state.HpavSecureChoice ? "Encrypt" : "Manual");
}
