/*
 * Wires a console step to the shared event-driven session. Each request first detaches the step's
 * earlier handlers. It then installs new ones that run their work through HandleEvent, adds the
 * timeout, login and error handlers, and sends. A failure closes any open batch record as not
 * whole, logs the reason and ends the step with FailureOutcome. End detaches the step's handlers
 * before naming the outcome.
 */
#include "Ordana/steps/base/EventConsoleAction.h"

#include <QTimer>

#include <utility>

#include "Ordana/device/console/TTelnet2.h"

TTelnet2& EventConsoleAction::Session() const { return Consoles().EventSession(); }

std::string EventConsoleAction::FailureOutcome() const {
  return AddedOutcome("DeviceNotResponse", NoAnswerOutcome(), "no usable answer from the device");
}

void EventConsoleAction::WatchFailures(TTelnet2& session) {
  session.OnTimeout = [this] { Failed("no reply with the expected labels in time"); };
  session.OnLoginFailed = [this] { Failed("the device refused the login"); };
  session.OnError = [this](int code) {
    Failed("the connection failed (" + std::to_string(code) + ")");
  };
}

void EventConsoleAction::Request(const std::string& command, const std::vector<std::string>& labels,
                                 std::function<void(bool found)> onValues,
                                 std::function<void()> onFinish) {
  TTelnet2& session = Session();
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
  WatchFailures(session);
  session.SendWithMasks(command, labels);
}

bool EventConsoleAction::SendBatch(std::vector<std::string> lines, std::function<void()> onFinish) {
  TTelnet2& session = Session();
  DetachStepEvents(session);
  // BatchEnds(true) runs before onFinish, so the batch is recorded as whole before the handler can
  // start another request or end the step.
  session.OnFinish = [this, onFinish] {
    BatchEnds(true);
    const auto handler = onFinish;
    HandleEvent(handler);
  };
  WatchFailures(session);
  if (session.SendCommands(std::move(lines))) {
    // Past the pause before its first line the batch goes out whole: a stop waits for its end.
    WritingUntilDone(DeviceWrite::Kind::Batch);
    // batchOut_ is true only when ChangingLinesBegin opened a record; BatchEnds closes nothing
    // otherwise.
    batchOut_ = ChangingLinesBegin();
    return true;
  }
  // A refused batch leaves no handlers behind, and batchOut_ stays false, so no record was opened.
  DetachStepEvents(session);
  return false;
}

void EventConsoleAction::BatchEnds(bool whole) {
  // std::exchange clears the flag as it reads it, so a record is closed at most once, even when a
  // failure follows the finish or a second failure arrives.
  if (std::exchange(batchOut_, false)) ChangingLinesEnd(whole);
}

void EventConsoleAction::Failed(const std::string& why) {
  // The record is closed as not whole at once, outside HandleEvent, ahead of the logging and the
  // ending work.
  BatchEnds(false);
  HandleEvent([this, why] {
    Services().writeLog("Step " + Name + ": " + why);
    End(FailureOutcome());
  });
}

void EventConsoleAction::End(const std::string& outcome) {
  DetachStepEvents(Session());
  NameOutcome(outcome);
}

void EventConsoleAction::After(int milliseconds, std::function<void()> work) {
  // singleShot with zero delay leaves the current session event first; the wait itself then runs
  // inside HandleEvent before work.
  QTimer::singleShot(0, [this, milliseconds, work = std::move(work)] {
    HandleEvent([&] {
      if (milliseconds > 0) Services().waits->Wait(milliseconds);
      work();
    });
  });
}
