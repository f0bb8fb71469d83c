#pragma once
// Base class of every step action. Execute() runs the frame once (the console session's step
// events detached, CancelRequested cleared, the navigation buttons hidden, the step loaded and
// logged, the shared progress panel shown with the gauge running) and then the action's
// Work(). Work() says what comes next: an outcome now, an outcome that an event handler
// names later (NameOutcome), or none, which ends the chain at the action.
//
// A step names at most one outcome; a second is logged and ignored. An error escaping Work()
// or a handler run through HandleEvent becomes the step's failure outcome with the reason
// logged. A step without a failure outcome lets the error reach the entry point that started
// the chain (from Work()) or shows it (from a handler): never an exception through the event loop.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TStep.h"

class StepResult {
 public:
  // Run the transition named outcome now (step 0 when the step has none of that name).
  static StepResult Outcome(std::string outcome) {
    return StepResult(Kind::Outcome, std::move(outcome));
  }
  // An event handler names the outcome later.
  static StepResult Later() { return StepResult(Kind::Later, {}); }
  // No outcome: the chain ends at this step, with the progress panel on the screen.
  static StepResult None() { return StepResult(Kind::None, {}); }

  enum class Kind { Outcome, Later, None };
  Kind ResultKind() const { return kind_; }
  const std::string& OutcomeName() const { return outcome_; }

 private:
  StepResult(Kind kind, std::string outcome) : kind_(kind), outcome_(std::move(outcome)) {}
  Kind kind_;
  std::string outcome_;
};

// Cancel, exit or the wizard ending, for work that runs outside a step's own methods.
bool StopRequested(const StepServices& services);
// Whether the running action is writing to the device now (a reset or a transfer with its
// restart included).
bool DeviceWriting(const StepServices& services);
// The question a stop asks while the device is being written: the firmware's while an image goes
// to the device, the restart's while the device restarts after a reset or a mode switch.
const AddedText& StopQuestion(const StepServices& services);
// The note while such a stop waits for the write's end, in the same terms.
const AddedText& StopWaitingText(const StepServices& services);
// What a stop says: the chain's last words (ChainLastWords) with the stop's lead, and their
// English form for the log.
using StopNote = ChainWords;
StopNote StoppedNote(const StepServices& services, DeviceLeft left);
// Runs stop at the first point where the device is whole: now when nothing is being written,
// else as the whole write under way ends (every batch of a set-up sent, a reset's or a transfer's
// restart over); stop hears what the running action left, which the chain's record has taken in
// by then. False, and stop dropped, when an earlier stop waits already. Every stop of the user
// (the progress panel's, the close box, a transfer's) goes through here, so each ends alike.
bool StopWhenWhole(StepServices& services, std::function<void(DeviceLeft)> stop);

class TStepAlgoritm : public TStep {
 public:
  TStepAlgoritm(StepServices& services, int32_t stepId) : TStep(services, stepId) {}
  ~TStepAlgoritm() override;
  void Execute() final;

  // A write to the device under way, for as long as the object lives: cancel and close wait for
  // its end, where the device is whole again. A batch leaves the device with what it sent; a
  // set-up is taken whole. Its lines enter the chain's record as they go out (LineOut).
  class DeviceWrite {
   public:
    // Firmware: an image going to the device and the device's restart on it, taken whole.
    // Restart: a reset or a mode switch and the restart after it, which the step marks in the
    // chain's record itself.
    enum class Kind { Batch, Setup, Firmware, Restart };
    explicit DeviceWrite(StepServices& services, Kind kind = Kind::Batch);
    ~DeviceWrite();
    DeviceWrite(const DeviceWrite&) = delete;
    DeviceWrite& operator=(const DeviceWrite&) = delete;

   private:
    StepServices& services_;
    Kind kind_;
  };
  bool IsDirectAction() const override { return true; }

  // The outcome the step named; nullopt while it has named none.
  const std::optional<std::string>& NamedOutcome() const { return named_; }
  // True after Work() left the outcome to an event handler that has not named it yet.
  bool AwaitsOutcome() const { return awaiting_ && !named_; }

 protected:
  // An action that shows no progress panel and loads nothing (the exit action).
  enum class Frame { Shown, Skipped };
  TStepAlgoritm(StepServices& services, int32_t stepId, Frame frame)
      : TStep(services, stepId), frame_(frame) {}

  // The action's own work, run once after the frame. In service mode the frame skips it (the
  // chain ends at the action) unless the action says it runs there.
  virtual StepResult Work() = 0;
  // The progress gauge's length in seconds, set by the frame before Work() (in service mode
  // too); 0 leaves it.
  virtual int GaugeSeconds() const { return 0; }
  // Whether Work() runs in service mode too.
  virtual bool RunsInServiceMode() const { return false; }
  // The outcome an error turns into; empty: the error goes on (see above).
  virtual std::string FailureOutcome() const { return {}; }

  // Runs the transition named outcome unless the step named one already.
  void NameOutcome(const std::string& outcome);
  // An outcome this system adds to the step's own list is named only where the scenario gives
  // the step that transition: otherwise the chain would end on an empty page. Returns added when
  // the step has it, else own, and logs why own stands in.
  std::string AddedOutcome(const std::string& added, const std::string& own,
                           const std::string& reason) const;
  // Runs an event handler's work: an error escaping it becomes the step's failure.
  void HandleEvent(const std::function<void()>& work);
  // A check of what the chain wrote: the outcome it names unstopped is its verdict, and the
  // chain's record takes the write as checked, passed or not as CheckVerdict reads the outcome
  // (none: the check reached no verdict, the device not answering, and the write stays
  // unchecked).
  virtual bool ChecksTheChain() const { return false; }
  virtual std::optional<bool> CheckVerdict(const std::string& /*outcome*/) const { return true; }
  // Cancel, exit or the wizard ending.
  bool Stopped() const;
  // A stop the user asked waits for the step's write under way to end (StopWhenWhole): a step
  // whose write is a long watch ends it early, leaving the device whole.
  bool StopAwaited() const;
  // Waits milliseconds; false when the wait was cut or the step is to stop.
  bool Pause(int milliseconds);
  // From here until the step names its outcome (or its Work() ends without one) it writes to the
  // device as one whole of the kind: a stop asked meanwhile waits for that end. what names what
  // it writes for the chain's record, in part until the step marks it written (a later call may
  // name it once more is known); values: the uplink's network name.
  void WritingUntilDone(DeviceWrite::Kind kind, ChainWrite what = ChainWrite::Settings,
                        std::vector<std::string> values = {});
  // The chain's record, for the marks of what the step did to the device.
  ChainRecord& Chain() const;
  // Every line the step sends to a device is a change of it for the chain's record, other
  // settings written in part from a list's first line out and whole at its end, unless the step
  // declares it a read: a list by its policy (SendPolicy::read), other lines while a Reading
  // lives (a status, a listing, a query whose reply decides the step). Lines the step names
  // itself in the record (a held act it marks, then releases once the device is as it was) go
  // out while a NamedLines lives. Within a firmware transfer or a restart the lines belong to
  // that act, which the step marks.
  //
  //   const Reading reading(*this);
  //   console.Send(status, reply);
  class Reading {
   public:
    explicit Reading(TStepAlgoritm& step) : step_(step) { ++step_.reads_; }
    ~Reading() { --step_.reads_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    TStepAlgoritm& step_;
  };
  using NamedLines = Reading;
  // What a console scope tells of a line going out (ConsoleSent): the mark above.
  void LineOut();
  // The same as a hook, for the scopes and what sends lines of the step's over a session of its
  // own.
  std::function<void(const std::string& line)> SentHook() {
    return [this](const std::string&) { LineOut(); };
  }
  // A list of lines under way (the line sender's): a change from its first line out unless it is
  // a read, whole or not as it Ends (not whole where it never does: an error cut it).
  class ListOfLines {
   public:
    ListOfLines(TStepAlgoritm& step, bool read);
    ~ListOfLines();
    void Ends(bool whole);
    ListOfLines(const ListOfLines&) = delete;
    ListOfLines& operator=(const ListOfLines&) = delete;

   private:
    friend class TStepAlgoritm;
    TStepAlgoritm& step_;
    ListOfLines* outer_;
    bool read_;
    bool counted_ = false;
    bool ended_ = false;
  };
  // The record takes the lines going out now as other settings (false within a firmware
  // transfer or a restart: nothing taken), and their end.
  bool ChangingLinesBegin();
  void ChangingLinesEnd(bool whole);
  // From here the device takes a firmware image and restarts on it: a stop asked meanwhile asks
  // the firmware's question and waits for FirmwareTransferEnds (or the step's outcome).
  void FirmwareTransferBegins();
  // The transfer and the restart are over: the chain's record takes held, with its values, as what
  // the device holds, and a stop that waited comes now with it (Stopped() then holds). Nothing
  // when no transfer began.
  void FirmwareTransferEnds(const AddedText& held, std::vector<std::string> values);
  // What the transfer's end tells the device record (FirmwareTransferEnds calls it).
  virtual void FirmwareTransferHeld(const AddedText& /*held*/,
                                    const std::vector<std::string>& /*values*/) {}

 private:
  void ShowFrame();
  // The step ends its course: the writes it holds open end whole.
  void EndWriting();
  // Logs the reason and names the failure outcome; false when the step has none.
  bool Fail(const std::string& reason);

  Frame frame_ = Frame::Shown;
  std::unique_ptr<DeviceWrite> writing_;
  ListOfLines* list_ = nullptr;
  int reads_ = 0;
  bool awaiting_ = false;
  std::optional<std::string> named_;
};
