#pragma once
// Base class of every wizard page and step action. A step's work, done by the
// constructor in the original design, is done by Execute(), which the step
// factory calls right after construction.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TTransList.h"

class QObject;

class TStep {
 public:
  TStep(StepServices& services, int32_t stepId);
  virtual ~TStep();
  TStep(const TStep&) = delete;
  TStep& operator=(const TStep&) = delete;

  // The step's work. The base version loads the step record, sets the title
  // lines, logs the step and, in service mode, fills the transitions window.
  virtual void Execute();

  // Only steps derived from TStepAlgoritm itself answer true; pages and classes
  // derived from other step classes answer false.
  virtual bool IsDirectAction() const { return false; }

  // Pages that read their inputs before the wizard leaves them. Apply may clear
  // proceed to stay on the page (and shows its own message then).
  virtual bool HasApply() const { return false; }
  virtual void Apply(QObject* sender, bool& proceed) {
    (void)sender;
    (void)proceed;
  }
  virtual void UpdateNextButton() {}
  // Pages with a selection list as their first field: the selected index, -1 for none.
  virtual int SelectedListIndex() const { return -1; }

  // Target of the first transition whose name equals name exactly; 0 when none.
  int32_t FindTransition(std::string_view name) const;
  // Whether the scenario gives the step a transition of exactly this name.
  bool HasTransition(std::string_view name) const;

  void SetMasterTitle(const QString& text);
  // "версия " and the wizard's version, in the language in use.
  static QString VersionTitle();
  void SetSubTitle(const QString& text);
  void SetStepTitle(const QString& text);

  StepServices& Services() const { return svc_; }
  // The device layer's stores and sessions; throws when none are wired.
  DeviceContext& Devices() const;
  // The stores the step's family keeps (FamilyStores.h); throws FamilyStoresMissing when the
  // family's store maker has not run.
  template <class Stores>
  Stores& FamilyStoresOf() const {
    return svc_.familyStores.Of<Stores>();
  }

  int32_t StepId;
  std::string FileName;
  std::string Name;
  TTrans Trans;
  uint16_t TypeCode = 0;

 protected:
  // Runs the step the scenario names next (through the step factory).
  void RunStep(int32_t stepId);

 private:
  StepServices& svc_;
};
