#pragma once
// FTP client for the devices' FTP servers (libcurl): log in, upload a file in binary, download a
// file into a new local file, any port, passive mode without EPSV (old device servers do not know
// it) or active mode. Every call is bounded by the connect and call time-outs, and runs on a
// worker thread while the Qt main thread goes on handling its events (see BlockingCall.h).
// The control connection stays open between calls until Disconnect().
//
//     platform::inet::FtpClient ftp;
//     ftp.SetHost("192.168.1.1"); ftp.SetUser("admin"); ftp.SetPassword(password);
//     ftp.Put("fw/ras.bin", "ras");
//     ftp.Disconnect();

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace platform::inet {

class CurlEasy;

class FtpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FtpClient {
 public:
  FtpClient();
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  void SetHost(const std::string& host) { host_ = host; }
  void SetPort(std::uint16_t port) { port_ = port; }
  void SetUser(const std::string& user) { user_ = user; }
  void SetPassword(const std::string& password) { password_ = password; }
  void SetPassive(bool passive) { passive_ = passive; }
  void SetConnectTimeoutMs(long ms) { connectTimeoutMs_ = ms; }
  void SetCallTimeoutMs(long ms) { callTimeoutMs_ = ms; }
  // Asked on the calling thread while a call runs (between its rounds of events on the Qt main
  // thread, from the transfer elsewhere): true ends the call at once as a failure
  // (LastCallStopped()). Empty: only the time-outs end a call.
  void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }
  const std::string& Host() const { return host_; }
  std::uint16_t Port() const { return port_; }

  // Connects and logs in. False on any failure, with the reason in LastError().
  bool Login();
  // Stores the local file under the remote name, replacing a file of that name (no append).
  void Put(const std::filesystem::path& local, const std::string& remote);
  // Fetches the remote file into a new local file; an existing local file is an error and is left
  // untouched, and a failed transfer leaves no local file behind.
  void Get(const std::string& remote, const std::filesystem::path& local);
  // Ends the control connection (QUIT). Safe to call when not connected.
  void Disconnect();
  // The last call logged in and nothing failed or disconnected since.
  bool Connected() const { return connected_; }
  const std::string& LastError() const { return lastError_; }
  // The last failure found no server listening (the connection was refused or unreachable), as
  // when a device has not opened its FTP side yet; false for a refused login or any other error.
  bool LastFailureFoundNoServer() const { return noServer_; }
  // The stop ended the last call.
  bool LastCallStopped() const { return stopped_; }

 private:
  std::string Url(const std::string& remote) const;
  void CheckNames(const std::string& remote) const;
  template <class F>
  void Run(const char* what, F&& transfer);

  std::string host_ = "192.168.1.1";
  std::uint16_t port_ = 21;
  std::string user_, password_;
  bool passive_ = true;
  long connectTimeoutMs_ = 10000;
  long callTimeoutMs_ = 300000;
  bool connected_ = false;
  bool noServer_ = false;
  bool stopped_ = false;
  std::function<bool()> stop_;
  std::string lastError_;
  std::mutex busy_;
  std::unique_ptr<CurlEasy> curl_;
};

}  // namespace platform::inet
