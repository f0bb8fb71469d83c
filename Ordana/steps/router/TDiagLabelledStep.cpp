/*
 * Routes a console request's replies into step outcomes. Request installs the value, finish,
 * time-out, login and error handlers on the device's event session and sends the command with its
 * labels. Value and finish replies run through HandleEvent. The three failure handlers go through
 * Failed, which logs and ends with FailureOutcome. End detaches the handlers before naming the
 * outcome. After defers follow-up work, such as the next poll, to the event loop.
 */
#include "Ordana/steps/router/TDiagLabelledStep.h"

#include <QTimer>
#include <stdexcept>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet2.h"

TTelnet2& TDiagLabelledStep::Session() { return Devices().Events(); }

std::string TDiagLabelledStep::FailureOutcome() const {
  // The key "DeviceNotResponse" goes to AddedOutcome together with the subclass's NoAnswerOutcome,
  // so each step chooses its own fallback; TSACheckWANIP uses "AlgoritmDiagTraceDial".
  return AddedOutcome("DeviceNotResponse", NoAnswerOutcome(), "no usable answer from the device");
}

void TDiagLabelledStep::Request(const std::string& command, const std::vector<std::string>& labels,
                                std::function<void(bool found)> onValues,
                                std::function<void()> onFinish) {
  TTelnet2& session = Session();
  // Detaching comes before the new handlers are set, so this request's handlers replace an earlier
  // one's; OnFinish is set only when a finish handler is given.
  DetachStepEvents(session);
  // Each handler works on copies: ending the step clears the session's slot that holds it.
  session.OnValues = [this, onValues](bool found) {
    const auto handler = onValues;
    HandleEvent([&handler, found] { handler(found); });
  };
  if (onFinish)
    session.OnFinish = [this, onFinish] {
      const auto handler = onFinish;
      HandleEvent(handler);
    };
  // A time-out, a refused login and a connection error each end the step the same way; only the
  // logged reason differs, and the error code goes into it.
  session.OnTimeout = [this] { Failed("no reply with the expected labels in time"); };
  session.OnLoginFailed = [this] { Failed("the device refused the login"); };
  session.OnError = [this](int code) {
    Failed("the connection failed (" + std::to_string(code) + ")");
  };
  session.SendWithMasks(command, labels);
}

void TDiagLabelledStep::Failed(const std::string& why) {
  HandleEvent([this, why] {
    Services().writeLog("Step " + Name + ": " + why);
    End(FailureOutcome());
  });
}

void TDiagLabelledStep::End(const std::string& outcome) {
  // The events pointer is checked here, not reached through Session(), so ending works even when
  // no event session exists.
  if (TTelnet2* session = Devices().events) DetachStepEvents(*session);
  NameOutcome(outcome);
}

void TDiagLabelledStep::After(int milliseconds, std::function<void()> work) {
  // The zero-delay timer runs the work after the current handler has returned; a positive delay
  // then blocks in Wait before the work, inside HandleEvent.
  QTimer::singleShot(0, [this, milliseconds, work = std::move(work)] {
    HandleEvent([&] {
      if (milliseconds > 0) Services().waits->Wait(milliseconds);
      work();
    });
  });
}
