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
// process over a private folder that holds the device's files. The device's login name and password
// are handed over in a file of mode 0600 outside the served folder, rewritten whenever they change.
// A finished upload reaches the device: ROM-0 brings back the factory password, any other file is
// a firmware image whose first line becomes the image variable; then the device reboots.
class FtpServer {
 public:
  explicit FtpServer(DeviceState& device);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Starts the server and waits until it listens. Throws std::runtime_error when it cannot.
  void Start(const std::string& address, std::uint16_t port);
  void Stop();
  // True once the server listens (Start returned), until Stop.
  bool Running() const { return listening_; }
  std::uint16_t Port() const { return port_; }
  // Names of the uploads seen so far, in order.
  std::vector<std::string> Uploads() const;
  // Writes the credentials file again (after the device's variables changed).
  void RefreshCredentials();

 private:
  void ReadEvents(int pipe);
  void Received(const std::string& name);

  DeviceState& device_;
  std::filesystem::path base_;
  pid_t child_ = -1;
  std::atomic<bool> listening_{false};
  std::thread reader_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::mutex filesMutex_;  // base_ and the credentials file
  std::vector<std::string> uploads_;
};

}  // namespace devsim
