#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace {

QString DefaultFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists()) return QString::fromLocal8Bit(runtime);
  const QString folder = QDir::tempPath() + QString("/routelynx-%1").arg(getuid());
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

QString FileSafe(QString name) { return name.replace(' ', '_'); }

}  // namespace

SingleInstance::SingleInstance(const QString& name, QString folder) {
  if (folder.isEmpty()) folder = DefaultFolder();
  lockPath_ = folder + "/" + FileSafe(name) + ".lock";
  socketPath_ = folder + "/" + FileSafe(name) + ".socket";
}

SingleInstance::~SingleInstance() {
  server_.close();
  if (lockFd_ >= 0) ::close(lockFd_);  // the lock ends with the descriptor
}

bool SingleInstance::Acquire() {
  const QByteArray path = QFile::encodeName(lockPath_);
  lockFd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) {
    error_ = QString("Cannot open %1: %2").arg(lockPath_, QString::fromLocal8Bit(std::strerror(errno)));
    return true;
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
  const int err = errno;
  ::close(lockFd_);
  lockFd_ = -1;
  if (err == EWOULDBLOCK) return false;
  error_ = QString("Cannot lock %1: %2").arg(lockPath_, QString::fromLocal8Bit(std::strerror(err)));
  return true;
}

bool SingleInstance::NotifyRunning(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath_);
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
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketPath_)) {
    error_ = server_.errorString();
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().startsWith("raise") && bringToFront_) bringToFront_();
        peer->disconnectFromServer();
      });
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    }
  });
}
