/*
 * Runs a step action's frame and its Work(), turns the result or an escaping error into at most
 * one named outcome, and keeps the shared count of device writes that cancel and close wait on.
 * Execute() counts the action as running, shows the frame and then runs Work(). An Outcome result
 * is named at once through NameOutcome, which ends the step's write and runs the transition, while
 * a Later result leaves naming to a handler run through HandleEvent. DeviceWrite objects raise and
 * lower the counters in StepServices::writes, and when the last one ends, a stop parked by
 * StopWhenWhole runs with what the device was left as. Reading and ListOfLines scopes decide
 * whether each line going out enters the chain's record as a change.
 */
#include "Ordana/engine/TStepAlgoritm.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/TSetup.h"

TStepAlgoritm::~TStepAlgoritm() = default;

void TStepAlgoritm::Execute() {
  StepServices& svc = Services();
  // The guard keeps svc.actionsRunning raised for the whole call, including the early return and
  // an exception leaving, since its destructor lowers it on any exit.
  struct Running {
    int& count;
    explicit Running(int& c) : count(c) { ++count; }
    ~Running() { --count; }
  } running(svc.actionsRunning);
  // With no write open, a begun flag left by an earlier action is cleared, so a stop asked now
  // reports Unchanged rather than PartWritten (see StopWhenWhole).
  if (svc.writes.open == 0) svc.writes.begun = false;
  svc.chain.ActionStarts();
  if (frame_ == Frame::Shown) ShowFrame();
  if (GaugeSeconds() > 0 && svc.view) svc.view->SetGaugeMax(GaugeSeconds());
  // In service mode an action that does not run there stops after the frame and gauge, with no
  // Work() and no outcome, so the chain ends here.
  if (!RunsInServiceMode() && svc.setup && svc.setup->ServiceMode) return;
  std::optional<StepResult> result;
  try {
    // result gets a value only when Work() returns; the catch path returns or rethrows, so the
    // dereferences below always see one.
    result = Work();
  } catch (const std::exception& e) {
    // Dropping the write first lowers the open count, so a stop waiting on it can run before the
    // failure outcome is named.
    writing_.reset();
    // An error of the chain that an outcome named inside Work() started is not this step's.
    if (named_ || !Fail(e.what())) throw;
    return;
  }
  // A Later result keeps the write open past Work(); it ends when a handler names the outcome,
  // because NameOutcome also calls EndWriting.
  if (result->ResultKind() != StepResult::Kind::Later) EndWriting();
  switch (result->ResultKind()) {
    case StepResult::Kind::Outcome:
      NameOutcome(result->OutcomeName());
      break;
    case StepResult::Kind::Later:
      // Makes AwaitsOutcome() true until a handler names the outcome.
      awaiting_ = true;
      break;
    case StepResult::Kind::None:
      break;
  }
}

void TStepAlgoritm::ShowFrame() {
  StepServices& svc = Services();
  svc.actionStarting();
  IMainView* view = svc.view;
  if (view) view->HideNavButtons();
  TStep::Execute();
  if (!view) return;
  // The default title goes in only when both the MS-name and step-name lines are empty, so a title
  // set earlier stays.
  if (view->TitleLineText(TitleLine::MSName).isEmpty() &&
      view->TitleLineText(TitleLine::StepName).isEmpty())
    view->SetTitleLine(TitleLine::StepName, QStringLiteral("Сбор сведений"));
  view->ShowProgressPanel();
  view->SetBusyCursor(true);
  view->SetGaugeTimerEnabled(true);
}

void TStepAlgoritm::NameOutcome(const std::string& outcome) {
  // Only the first outcome counts, e.g. a handler's outcome after Work() already returned one is
  // logged and dropped.
  if (named_) {
    Services().writeLog("Step " + Name + ": the outcome " + outcome + " is ignored, " + *named_ +
                        " was named first");
    return;
  }
  // Set before the transition runs, so anything reached from inside RunStep sees the step as
  // named.
  named_ = outcome;
  StepServices& svc = Services();
  // A verdict is recorded only for an unstopped check; nullopt from CheckVerdict leaves the write
  // unchecked.
  if (ChecksTheChain() && !Stopped())
    if (const std::optional<bool> passed = CheckVerdict(outcome)) svc.chain.Checked(*passed);
  EndWriting();
  // The step's writes are over: a stop from here on cuts none of them.
  if (svc.writes.open == 0) svc.writes.begun = false;
  RunStep(FindTransition(outcome));
}

std::string TStepAlgoritm::AddedOutcome(const std::string& added, const std::string& own,
                                        const std::string& reason) const {
  if (HasTransition(added)) return added;
  Services().writeLog("Step " + Name + ": " + reason + "; the scenario has no " + added +
                      " here, so " + own + " follows");
  return own;
}

bool TStepAlgoritm::Fail(const std::string& reason) {
  Services().writeLog("Step " + Name + " failed: " + reason);
  const std::string failure = FailureOutcome();
  // An empty FailureOutcome means the step has no failure transition; the caller then rethrows or
  // shows the error.
  if (failure.empty()) return false;
  NameOutcome(failure);
  return true;
}

void TStepAlgoritm::HandleEvent(const std::function<void()>& work) {
  // Remembers whether an outcome was already named, to tell afterwards whether an outcome named
  // inside work started the chain this error came from.
  const bool namedBefore = named_.has_value();
  std::string error;
  try {
    work();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  // A handler runs from the event loop: what escapes it is shown as the entry points show theirs.
  try {
    // The outcome work named started its own chain, so this error is only logged and shown, not
    // turned into the step's failure.
    if (named_ && !namedBefore)
      Services().writeLog("Error after step " + Name + ": " +
                          error);  // of the chain the outcome started
    else if (Fail(error))
      return;
  } catch (const std::exception& e) {
    error = e.what();  // of the chain the failure outcome started
    Services().writeLog("Error after step " + Name + ": " + error);
  }
  // Reached when the error did not become a failure outcome: shown in a message box when there is
  // one, otherwise only the log keeps it.
  if (Services().messages)
    Services().messages->Show(QStringLiteral("Ошибка"), QString::fromStdString(error));
}

bool StopRequested(const StepServices& services) {
  // services.setup is dereferenced without a check, so it must be set before any stop is asked
  // about.
  const TSetup& state = *services.setup;
  return state.CancelRequested || state.EndRequested || services.exitFlag;
}

bool TStepAlgoritm::Stopped() const { return StopRequested(Services()); }

// True while a stop parked by StopWhenWhole waits for writes.open to reach zero.
bool TStepAlgoritm::StopAwaited() const { return static_cast<bool>(Services().writes.pending); }

bool TStepAlgoritm::Pause(int milliseconds) {
  // A cut wait and a stop asked during the wait both give false.
  return Services().waits->Wait(milliseconds) && !Stopped();
}

void TStepAlgoritm::WritingUntilDone(DeviceWrite::Kind kind, ChainWrite what,
                                     std::vector<std::string> values) {
  // A second call keeps the first DeviceWrite and its kind, and only tells the chain's record what
  // is written.
  if (!writing_) writing_ = std::make_unique<DeviceWrite>(Services(), kind);
  // Settings, the default, is not announced; such lines enter the record through LineOut.
  if (what != ChainWrite::Settings) Services().chain.WriteBegins(what, std::move(values));
}

ChainRecord& TStepAlgoritm::Chain() const { return Services().chain; }

bool TStepAlgoritm::ChangingLinesBegin() {
  const DeviceWrites& writes = Services().writes;
  // While a firmware transfer or a restart is open its lines belong to that act, so no change
  // begins and the caller gets false.
  if (writes.firmware + writes.restarts > 0) return false;
  Services().chain.ChangeBegins();
  return true;
}

void TStepAlgoritm::ChangingLinesEnd(bool whole) { Services().chain.ChangeEnds(whole); }

void TStepAlgoritm::LineOut() {
  // Any live Reading or NamedLines makes the line not a change.
  if (reads_ > 0) return;
  if (list_) {
    // Only the first line of a list that is not a read begins the change; counted_ remembers it so
    // that the list's end closes it.
    if (!list_->read_ && !list_->counted_) list_->counted_ = ChangingLinesBegin();
    return;
  }
  // A line outside any list is a whole change at once, begun and ended together.
  if (ChangingLinesBegin()) ChangingLinesEnd(true);
}

TStepAlgoritm::ListOfLines::ListOfLines(TStepAlgoritm& step, bool read)
    : step_(step), outer_(std::exchange(step.list_, this)), read_(read) {}

TStepAlgoritm::ListOfLines::~ListOfLines() {
  step_.list_ = outer_;
  // A list destroyed without Ends, e.g. unwound by an exception, closes its counted change as not
  // whole.
  if (!ended_ && counted_) step_.ChangingLinesEnd(false);
}

void TStepAlgoritm::ListOfLines::Ends(bool whole) {
  // A second Ends, and the destructor after one, does nothing.
  if (ended_) return;
  ended_ = true;
  step_.list_ = outer_;
  if (counted_) step_.ChangingLinesEnd(whole);
}

void TStepAlgoritm::EndWriting() {
  if (!writing_) return;
  // A stop waiting now hears SetupFinished because the step's write reached its end; the reset
  // then lowers open and may run that stop.
  if (Services().writes.pending) Services().writes.pendingLeft = DeviceLeft::SetupFinished;
  writing_.reset();
}

void TStepAlgoritm::FirmwareTransferBegins() {
  // With a write already held this does nothing, so a transfer inside WritingUntilDone keeps that
  // write's kind.
  if (!writing_) writing_ = std::make_unique<DeviceWrite>(Services(), DeviceWrite::Kind::Firmware);
}

void TStepAlgoritm::FirmwareTransferEnds(const AddedText& held, std::vector<std::string> values) {
  // Without a held write nothing enters the record.
  if (!writing_) return;
  FirmwareTransferHeld(held, values);
  Services().chain.Firmware(held, std::move(values));
  EndWriting();
}

TStepAlgoritm::DeviceWrite::DeviceWrite(StepServices& services, Kind kind)
    : services_(services), kind_(kind) {
  DeviceWrites& writes = services_.writes;
  // What the write sends enters the chain's record as its lines go out (LineOut).
  ++writes.open;
  if (kind_ == Kind::Setup) ++writes.setups;
  if (kind_ == Kind::Firmware) ++writes.firmware;
  if (kind_ == Kind::Restart) ++writes.restarts;
  // begun stays true after this write ends, until Execute or NameOutcome clears it with no write
  // open.
  writes.begun = true;
}

TStepAlgoritm::DeviceWrite::~DeviceWrite() {
  DeviceWrites& writes = services_.writes;
  --writes.open;
  if (kind_ == Kind::Setup) --writes.setups;
  if (kind_ == Kind::Firmware) --writes.firmware;
  if (kind_ == Kind::Restart) --writes.restarts;
  // Only the last open write runs a parked stop; inner writes ending leave it waiting.
  if (writes.open > 0 || !writes.pending) return;
  // pending is taken out and cleared before the call, so the stop runs once and a new
  // StopWhenWhole from inside it is not refused.
  const auto stop = std::move(writes.pending);
  writes.pending = nullptr;
  if (writes.pendingLeft == DeviceLeft::PartWritten) services_.chain.StopCutTheAction();
  stop(writes.pendingLeft);
}

bool DeviceWriting(const StepServices& services) { return services.writes.open > 0; }

const AddedText& StopQuestion(const StepServices& services) {
  // Firmware is checked first, so while both are open the firmware question is asked.
  if (services.writes.firmware > 0) return addedtexts::kFirmwareStopQuestion;
  if (services.writes.restarts > 0) return addedtexts::kRestartStopQuestion;
  return addedtexts::kStopQuestion;
}

const AddedText& StopWaitingText(const StepServices& services) {
  if (services.writes.firmware > 0) return addedtexts::kStopWaitingFirmware;
  if (services.writes.restarts > 0) return addedtexts::kStopWaitingRestart;
  return addedtexts::kStopWaiting;
}

StopNote StoppedNote(const StepServices& services, DeviceLeft left) {
  // Writes the record does not name (none of the chain's): what the stop itself knows.
  if (services.chain.Empty() && left == DeviceLeft::PartWritten) {
    const AddedText& said = addedtexts::kStoppedPartWritten;
    return {services.addedText(said), said.english};
  }
  return ChainLastWords(services.chain, services.addedText, true);
}

bool StopWhenWhole(StepServices& services, std::function<void(DeviceLeft)> stop) {
  DeviceWrites& writes = services.writes;
  // Only one stop can wait; a second is refused and its callback dropped.
  if (writes.pending) return false;
  if (writes.open == 0) {
    // Nothing open: PartWritten when something was written since begun was last cleared, else
    // Unchanged, and the stop runs at once.
    const DeviceLeft left = writes.begun ? DeviceLeft::PartWritten : DeviceLeft::Unchanged;
    if (left == DeviceLeft::PartWritten) services.chain.StopCutTheAction();
    stop(left);
    return true;
  }
  // An open set-up is taken whole, so SetupFinished; otherwise a batch is cut, PartWritten, which
  // EndWriting may later turn into SetupFinished.
  writes.pendingLeft = writes.setups > 0 ? DeviceLeft::SetupFinished : DeviceLeft::PartWritten;
  writes.pending = std::move(stop);
  return true;
}
