#pragma once
// A plain TCP console client for the device sessions: connect with a time-out, send bytes,
// disconnect; what arrives, a close by the peer and failures come as signals through the Qt event
// loop of the thread that owns the object (the main thread). No telnet option negotiation: the
// bytes go through unchanged both ways.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <stdexcept>

namespace platform::inet {

// The fixed error codes of the component; 999 is kept for the sessions ("dropped while busy").
enum TelnetErrorCode : int {
  kTelnetRefused = 100,     // nobody listens on the port
  kTelnetPeerClosed = 101,  // not raised as an error: a close comes as Disconnected()
  kTelnetHostNotFound = 102,
  kTelnetAccessDenied = 103,
  kTelnetNoResources = 104,
  kTelnetTimedOut = 105,      // the connect did not finish in time
  kTelnetNetworkError = 107,  // unreachable, reset, ...
  kTelnetAddressInUse = 108,
  kTelnetNotConnected = 120,  // Send() without a connection
  kTelnetBusy = 121,          // connectTo() while a connect runs or a connection is open
  kTelnetSendFailed = 122,
  kTelnetOther = 199,
  kTelnetDroppedWhileBusy = 999,
};

// The component's code for a socket error.
int TelnetCodeFor(QAbstractSocket::SocketError error);

class TelnetError : public std::runtime_error {
 public:
  TelnetError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

class TelnetComponent : public QObject {
  Q_OBJECT

 public:
  explicit TelnetComponent(QObject* parent = nullptr);
  ~TelnetComponent() override;

  // Seconds a connect may take; 0 or less: no limit of ours.
  void SetTimeoutSec(int seconds) { timeoutSec_ = seconds; }
  int TimeoutSec() const { return timeoutSec_; }

  // Starts a connect and returns at once; the result comes as ConnectedToHost() or Error(code).
  // Throws TelnetError(kTelnetBusy) while a connect runs or a connection is open.
  void ConnectTo(const QString& host, std::uint16_t port = 23);
  bool Connected() const;
  // Queues the bytes for sending; throws TelnetError when not connected or the socket refuses.
  void Send(const QByteArray& bytes);
  // Closes the connection (or abandons a connect). Pending output is written first. Emits
  // Disconnected() when a connection was open.
  void DisconnectFromHost();

 signals:
  void ConnectedToHost();
  void DataIn(const QByteArray& chunk);
  // The connection ended, by either side.
  void Disconnected();
  void Error(int code);

 private:
  void OnConnected();
  void OnReadyRead();
  void OnDisconnected();
  void OnSocketError(QAbstractSocket::SocketError socketError);
  void OnConnectTimeout();

  QTcpSocket socket_;
  QTimer connectTimer_;
  int timeoutSec_ = 3;
  bool open_ = false;  // connected and not yet reported as disconnected
};

}  // namespace platform::inet
