/*
 * Wraps a QTcpSocket for a console session and reports its life through Qt signals.
 * ConnectedToHost fires once the connect succeeds, DataIn for each chunk read, Disconnected once
 * an opened session ends, and Error with a kTelnet code from TelnetCodeFor. A single-shot timer
 * bounds the connect when timeoutSec_ is positive. The open_ flag, set only in OnConnected, makes
 * Disconnected follow ConnectedToHost at most once per session, whether the socket ends by its
 * disconnected signal or by an error. ConnectTo and Send throw TelnetError when the socket is in
 * the wrong state.
 */
#include "Platform/inet/TelnetComponent.h"

#include <utility>

namespace platform::inet {

int TelnetCodeFor(QAbstractSocket::SocketError error) {
  // Socket errors missing from this table map to kTelnetOther.
  static const std::pair<QAbstractSocket::SocketError, int> codes[] = {
      {QAbstractSocket::ConnectionRefusedError, kTelnetRefused},
      {QAbstractSocket::RemoteHostClosedError, kTelnetPeerClosed},
      {QAbstractSocket::HostNotFoundError, kTelnetHostNotFound},
      {QAbstractSocket::SocketAccessError, kTelnetAccessDenied},
      {QAbstractSocket::SocketResourceError, kTelnetNoResources},
      {QAbstractSocket::SocketTimeoutError, kTelnetTimedOut},
      {QAbstractSocket::NetworkError, kTelnetNetworkError},
      {QAbstractSocket::AddressInUseError, kTelnetAddressInUse}};
  for (const auto& [socketError, code] : codes)
    if (socketError == error) return code;
  return kTelnetOther;
}

TelnetComponent::TelnetComponent(QObject* parent) : QObject(parent) {
  connectTimer_.setSingleShot(true);
  connect(&connectTimer_, &QTimer::timeout, this, &TelnetComponent::OnConnectTimeout);
  connect(&socket_, &QTcpSocket::connected, this, &TelnetComponent::OnConnected);
  connect(&socket_, &QTcpSocket::readyRead, this, &TelnetComponent::OnReadyRead);
  connect(&socket_, &QTcpSocket::disconnected, this, &TelnetComponent::OnDisconnected);
  connect(&socket_, &QTcpSocket::errorOccurred, this, &TelnetComponent::OnSocketError);
}

TelnetComponent::~TelnetComponent() {
  // No signal may reach a handler of an object that is going away.
  socket_.disconnect(this);
  // abort drops any unsent output and closes at once.
  socket_.abort();
}

void TelnetComponent::ConnectTo(const QString& host, std::uint16_t port) {
  if (socket_.state() != QAbstractSocket::UnconnectedState)
    throw TelnetError(kTelnetBusy, "the console connection is already open or opening");
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket_.connectToHost(host, port);
  // A timeoutSec_ of 0 or below starts no timer, so the connect waits as long as Qt lets it.
  if (timeoutSec_ > 0) connectTimer_.start(timeoutSec_ * 1000);
}

bool TelnetComponent::Connected() const {
  return socket_.state() == QAbstractSocket::ConnectedState;
}

void TelnetComponent::Send(const QByteArray& bytes) {
  if (!Connected()) throw TelnetError(kTelnetNotConnected, "the console is not connected");
  // write buffers the bytes and returns how many it took, and a short count throws. flush then
  // pushes the buffer out without waiting for the event loop.
  if (socket_.write(bytes) != bytes.size())
    throw TelnetError(kTelnetSendFailed,
                      "the console did not take the bytes: " + socket_.errorString().toStdString());
  socket_.flush();
}

void TelnetComponent::DisconnectFromHost() {
  connectTimer_.stop();
  if (socket_.state() == QAbstractSocket::UnconnectedState) return;
  if (Connected()) {
    socket_.disconnectFromHost();
    if (socket_.state() == QAbstractSocket::UnconnectedState) return;  // already reported
    // Pending output gets a moment; then the connection ends here, not whenever the peer agrees.
    if (!socket_.waitForDisconnected(1000)) socket_.abort();
  } else {
    socket_.abort();
  }
}

void TelnetComponent::OnConnected() {
  connectTimer_.stop();
  open_ = true;
  emit ConnectedToHost();
}

void TelnetComponent::OnReadyRead() {
  const QByteArray chunk = socket_.readAll();
  if (!chunk.isEmpty()) emit DataIn(chunk);
}

void TelnetComponent::OnDisconnected() {
  connectTimer_.stop();
  // The end of a connect that never succeeded is not reported as Disconnected.
  if (!open_) return;
  open_ = false;
  emit Disconnected();
}

void TelnetComponent::OnSocketError(QAbstractSocket::SocketError socketError) {
  // A close by the peer is the normal end of a console session, reported by Disconnected().
  if (socketError == QAbstractSocket::RemoteHostClosedError) return;
  connectTimer_.stop();
  emit Error(TelnetCodeFor(socketError));
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
  if (open_) {  // the socket ended without saying so
    open_ = false;
    emit Disconnected();
  }
}

void TelnetComponent::OnConnectTimeout() {
  // A connection that is already up is left alone when the timer fires.
  if (Connected()) return;
  socket_.abort();
  emit Error(kTelnetTimedOut);
}

}  // namespace platform::inet
