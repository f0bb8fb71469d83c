#pragma once
// Loads one step record of the scenario into a step. TXMLStep reads steps.xml;
// tests give an in-memory scenario.

class TStep;

class IScenarioReader {
 public:
  virtual ~IScenarioReader() = default;
  // Fills Name, TypeCode, FileName and Trans of a step whose StepId is set, and
  // passes the current language's title lines to the step's title setters.
  // A step id that is not in the scenario leaves the step empty.
  virtual void LoadStep(TStep& step) = 0;
};
