/*
 * Keeps one wizard per user. A named lock in a per-user folder decides the owner. A local socket
 * beside it lets a later start ask the owner to come to the front. Acquire comes first. A loser
 * calls NotifyRunning, while the owner calls Listen with its bring-to-front action.
 */
#include "Ordana/shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include "Platform/win/SystemInfo.h"

namespace {

// Converts with Qt's file name encoding, so paths reach the lock code in the system's form.
std::string Local(const QString& text) { return QFile::encodeName(text).toStdString(); }

QString FromLocal(const std::string& text) {
  return QFile::decodeName(QByteArray::fromStdString(text));
}

}  // namespace

QString SingleInstance::ChooseFolder(unsigned uid, const QString& runtimeDir,
                                     const QString& tempDir, const QString& rootFolder) {
  return FromLocal(platform::win::NamedMutex::ChooseFolder(uid, Local(runtimeDir), Local(tempDir),
                                                           Local(rootFolder)));
}

QString SingleInstance::DefaultFolder() {
  return ChooseFolder(platform::win::EffectiveUserId(),
                      QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath());
}

// An empty folder means the default chosen from the user id, the runtime folder and the temp
// folder.
SingleInstance::SingleInstance(const QString& name, QString folder)
    : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)),
      mutex_(Local(folder_), Local(name)) {
  // The socket lies in the lock's folder and is named after the file-safe form of the name.
  socketPath_ =
      folder_ + "/" + FromLocal(platform::win::NamedMutex::FileSafe(Local(name))) + ".socket";
}

SingleInstance::~SingleInstance() { server_.close(); }

bool SingleInstance::Acquire() {
  const bool owned = mutex_.TryLock();
  // The error is read after every attempt. A false result with an empty error means another
  // process holds the lock.
  error_ = QString::fromLocal8Bit(mutex_.Error().c_str());
  return owned;
}

bool SingleInstance::NotifyRunning(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
  // Returns false when no owner accepts within the timeout.
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write("raise\n");
  socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return true;
}

void SingleInstance::Listen(std::function<void()> bringToFront) {
  bringToFront_ = std::move(bringToFront);
  // Only the lock holder gets here, so a socket file left behind is stale.
  QLocalServer::removeServer(socketPath_);
  // Limits connections to the current user.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath_)) {
    // On failure the error is kept and no request will bring the window forward.
    error_ = server_.errorString();
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        // Any message beginning with "raise" brings the window forward. The peer is then
        // disconnected.
        if (peer->readAll().startsWith("raise") && bringToFront_) bringToFront_();
        peer->disconnectFromServer();
      });
      // Each peer deletes itself once disconnected.
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    }
  });
}
