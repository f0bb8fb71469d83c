#pragma once
// The FTP server on the PC that a VoIP gateway fetches its firmware from. The launcher of the
// program folder (pc-ftpd, over pyftpdlib) runs as a child process, serving one file to one
// read-only user on one address, out of a private folder that holds only that file under the path
// the gateway asks for. The password reaches it on standard input, never the argument vector.
// The server is stopped and reaped, and its folder removed, when the object goes (or on Stop()).
//
//     PcFtpServer server(programDir + "pc-ftpd");
//     if (!server.Start({.address = "192.168.1.2", .user = "fw", .password = secret,
//                        .localFile = image, .servedPath = "/opt/routelynx/FWN_1/ras.bin"}))
//       log(server.Error());

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct PcFtpShare {
  // The PC's address toward the gateway: the server listens there only.
  std::string address;
  std::uint16_t port = 21;
  std::string user, password;
  // The file on the PC.
  std::string localFile;
  // The absolute path the gateway asks for; no "." or ".." part.
  std::string servedPath;
};

class PcFtpServer {
 public:
  // launcher: the path of pc-ftpd. The start waits at most startTimeOutMs for it to listen.
  explicit PcFtpServer(std::string launcher, int startTimeOutMs = 5000);
  ~PcFtpServer();
  PcFtpServer(const PcFtpServer&) = delete;
  PcFtpServer& operator=(const PcFtpServer&) = delete;

  // Serves the share. False, with the reason in Error(), when the path or a credential is unfit,
  // the folder cannot be made, the launcher cannot start, or it does not listen within the start
  // time-out or before stop() says so; nothing is left running then.
  bool Start(const PcFtpShare& share, const std::function<bool()>& stop = {});
  // Stops and reaps the server and removes its folder; idempotent.
  void Stop();
  bool Running() const { return pid_ > 0; }
  // The port it listens on (the share's, or the one taken for port 0).
  std::uint16_t Port() const { return port_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& why);
  bool MakeRoot(const PcFtpShare& share);
  bool WaitListening(int output, const std::function<bool()>& stop);

  std::string launcher_;
  int startTimeOutMs_;
  std::filesystem::path root_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string error_;
};
