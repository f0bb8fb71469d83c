#pragma once
// One wizard per user: a named mutex held while the wizard runs, and a local
// socket through which a second start asks the running wizard to come to the front.

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

#include "Platform/win/NamedMutex.h"

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: "Orvek Routelynx"; folder: where the lock and the socket live (default: DefaultFolder()).
  explicit SingleInstance(const QString& name, QString folder = QString());
  ~SingleInstance() override;

  // The folder only this user can own (see platform::NamedMutex::ChooseFolder), under
  // $XDG_RUNTIME_DIR or the temporary folder.
  static QString DefaultFolder();
  static QString ChooseFolder(unsigned uid, const QString& runtimeDir, const QString& tempDir,
                              const QString& rootFolder = QStringLiteral("/run/routelynx"));

  // True when this process now holds the lock. False when another process holds it (Error() is
  // empty) or when the lock cannot be made safely (Error() says why): a folder or lock file
  // that is a symbolic link, belongs to another user or is writable by others is refused.
  bool Acquire();
  // Second start: asks the running wizard to come to the front. True when it answered.
  bool NotifyRunning(int timeoutMs = 1000);
  // First start: call bringToFront when another start knocks.
  void Listen(std::function<void()> bringToFront);
  QString Error() const { return error_; }
  QString Folder() const { return folder_; }
  QString SocketPath() const { return socketPath_; }

 private:
  QString folder_;
  QString socketPath_;
  QString error_;
  platform::win::NamedMutex mutex_;
  QLocalServer server_;
  std::function<void()> bringToFront_;
};
