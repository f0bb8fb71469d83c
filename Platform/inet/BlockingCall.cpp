/*
 * Finds the running QCoreApplication's thread and handles the calling thread's pending events,
 * each round bounded to 50 milliseconds.
 */
#include "Platform/inet/BlockingCall.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::inet {

bool OnQtMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

void PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

}  // namespace platform::inet
