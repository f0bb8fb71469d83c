#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace {

QString FileSafe(QString name) { return name.replace(' ', '_'); }

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why a folder or file may not hold the lock, or empty: it must belong to uid and be closed to
// writers other than its owner (a folder: closed to everyone else).
QString Unsafe(const struct stat& info, uid_t uid, bool folder) {
  if (info.st_uid != uid) return QString("it belongs to another user (uid %1)").arg(info.st_uid);
  const mode_t others = folder ? (S_IRWXG | S_IRWXO) : (S_IWGRP | S_IWOTH);
  if (info.st_mode & others)
    return QString("its mode %1 lets other users in").arg(info.st_mode & 07777, 4, 8, QChar('0'));
  return QString();
}

// The folder as the user's own, never through a symbolic link.
bool IsOwnPrivateFolder(const QString& path, uid_t uid) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  return !path.isEmpty() && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         Unsafe(info, uid, true).isEmpty();
}

}  // namespace

QString SingleInstance::ChooseFolder(uid_t uid, const QString& runtimeDir, const QString& tempDir,
                                     const QString& rootFolder) {
  // Under sudo the caller's runtime folder may be passed on; it is not root's.
  if (IsOwnPrivateFolder(runtimeDir, uid)) return runtimeDir;
  if (uid == 0) return rootFolder;
  return tempDir + QString("/routelynx-%1").arg(uid);
}

QString SingleInstance::DefaultFolder() {
  return ChooseFolder(::geteuid(), QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")), QDir::tempPath());
}

SingleInstance::SingleInstance(const QString& name, QString folder)
    : folder_(folder.isEmpty() ? DefaultFolder() : std::move(folder)), lockName_(FileSafe(name) + ".lock") {
  socketPath_ = folder_ + "/" + FileSafe(name) + ".socket";
}

SingleInstance::~SingleInstance() {
  server_.close();
  if (lockFd_ >= 0) ::close(lockFd_);  // the lock ends with the descriptor
}

bool SingleInstance::Fail(const QString& reason) {
  error_ = reason;
  return false;
}

bool SingleInstance::Acquire() {
  const uid_t uid = ::geteuid();
  const QByteArray folder = QFile::encodeName(folder_);
  const QString lockPath = folder_ + "/" + lockName_;
  if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
    return Fail(QString("Cannot create the lock folder %1: %2").arg(folder_, SystemError(errno)));
  // Everything below goes through the opened folder, so nobody can swap a path in between.
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return Fail(QString("Cannot open the lock folder %1: %2").arg(folder_, SystemError(errno)));
  struct stat info {};
  QString unsafe = ::fstat(dirFd, &info) == 0 ? Unsafe(info, uid, true) : SystemError(errno);
  if (!unsafe.isEmpty()) {
    ::close(dirFd);
    return Fail(QString("The lock folder %1 cannot be used: %2").arg(folder_, unsafe));
  }
  const QByteArray lockName = QFile::encodeName(lockName_);
  const int fd = ::openat(dirFd, lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int openError = errno;
  ::close(dirFd);
  if (fd < 0) {
    if (openError == ELOOP) return Fail(QString("The lock %1 is a symbolic link").arg(lockPath));
    return Fail(QString("Cannot open the lock %1: %2").arg(lockPath, SystemError(openError)));
  }
  unsafe = ::fstat(fd, &info) != 0    ? SystemError(errno)
           : !S_ISREG(info.st_mode) ? QStringLiteral("it is not a plain file")
                                    : Unsafe(info, uid, false);
  if (!unsafe.isEmpty()) {
    ::close(fd);
    return Fail(QString("The lock %1 cannot be used: %2").arg(lockPath, unsafe));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return true;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return false;
  return Fail(QString("Cannot lock %1: %2").arg(lockPath, SystemError(err)));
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
