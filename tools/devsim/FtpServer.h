#pragma once

#include "tools/devsim/DeviceState.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace devsim {

// The device's FTP side: a real FTP server (pyftpdlib, the devsim-ftpd script) run as a child
// process over a private folder that holds the device's files. devsim listens itself and starts
// the server at the first connection, which the server then takes: a device whose FTP side is
// never used costs no server process. The device's login name and password
// are handed over in a file of mode 0600 outside the served folder, rewritten whenever they change.
// A finished upload reaches the device: ROM-0 brings back the factory password, any other file is
// a firmware image whose first line becomes the image variable; then the device reboots.
class FtpServer {
 public:
  explicit FtpServer(DeviceState& device);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Serves the listening socket, which it takes over; the server program starts when the first
  // connection waits. Throws std::runtime_error when the device's files cannot be written.
  void Start(int listener);
  void Stop();
  // True once the side listens (Start returned), until Stop.
  bool Running() const { return listening_; }
  std::uint16_t Port() const { return port_; }
  // Names of the uploads seen so far, in order.
  std::vector<std::string> Uploads() const;
  // Writes the credentials file again (after the device's variables changed).
  void RefreshCredentials();

 private:
  // The thread of the side: waits for the first connection (or Stop), starts the server program
  // and reads its events until it ends. The program ends with this thread (its death signal).
  void Serve(int listener, int wake);
  // Starts the program on the listener; its output pipe, -1 when it did not start.
  int StartProgram(int listener);
  void ReadEvents(int pipe);
  void Received(const std::string& name);

  DeviceState& device_;
  std::filesystem::path base_;
  pid_t child_ = -1;       // under mutex_
  bool stopping_ = false;  // under mutex_
  int listener_ = -1;
  int wake_ = -1;  // closed by Stop: the thread ends
  std::atomic<bool> listening_{false};
  std::thread reader_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::mutex filesMutex_;  // base_ and the credentials file
  std::vector<std::string> uploads_;
};

}  // namespace devsim
