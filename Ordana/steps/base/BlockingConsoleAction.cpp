#include "Ordana/steps/base/BlockingConsoleAction.h"

BlockingConsole BlockingConsoleAction::OpenConsole(ConnectPolicy policy) {
  return Consoles().OpenBlocking(Device(), TimeOutMs(), std::move(policy));
}
