#pragma once
// The step services a program may leave unwired, reached by name: a service a step cannot go on
// without throws, naming it (an exception escaping Work() fails the step with the reason in the
// log); an optional one does without (no message box in a run without a window) or takes the
// system's own (the registry).

#include <QString>
#include <stdexcept>
#include <string>

#include "Ordana/engine/StepServices.h"

// A missing service the step needs.
struct ServiceMissing : std::runtime_error {
  explicit ServiceMissing(const std::string& name)
      : std::runtime_error("the wizard's " + name + " is not wired") {}
};

// The service, or ServiceMissing naming it.
template <class Service>
Service& Required(Service* service, const char* name) {
  if (!service) throw ServiceMissing(name);
  return *service;
}

// Shows the text in a message box where the wizard has one.
void ShowMessage(const StepServices& services, const QString& text);

// The wizard's registry, or the system's where the program wired none.
platform::win::Registry& RegistryOrDefault(const StepServices& services);
