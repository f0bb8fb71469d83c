#pragma once
// One wizard per user: a lock file held while the wizard runs, and a local
// socket through which a second start asks the running wizard to come to the front.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: "Orvek Routelynx"; folder: where the lock and the socket live
  // (default: $XDG_RUNTIME_DIR, else a per-user folder under the temporary folder).
  explicit SingleInstance(const QString& name, QString folder = QString());
  ~SingleInstance() override;

  // True when this process now holds the lock. Only a lock held by another
  // process makes it false; a folder that cannot be used is reported and
  // the start goes on.
  bool Acquire();
  // Second start: asks the running wizard to come to the front. True when it answered.
  bool NotifyRunning(int timeoutMs = 1000);
  // First start: call bringToFront when another start knocks.
  void Listen(std::function<void()> bringToFront);
  QString Error() const { return error_; }
  QString SocketPath() const { return socketPath_; }

 private:
  QString lockPath_;
  QString socketPath_;
  QString error_;
  int lockFd_ = -1;
  QLocalServer server_;
  std::function<void()> bringToFront_;
};
