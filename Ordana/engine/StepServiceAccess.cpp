/*
 * Optional services fall back: without a message box the text is dropped, and without a wired
 * registry the system's default serves.
 */
#include "Ordana/engine/StepServiceAccess.h"

#include "Ordana/engine/IMessageBox.h"
#include "Platform/win/Registry.h"

void ShowMessage(const StepServices& services, const QString& text) {
  if (services.messages) services.messages->Show(QString(), text);
}

platform::win::Registry& RegistryOrDefault(const StepServices& services) {
  return services.registry ? *services.registry : platform::win::DefaultRegistry();
}
