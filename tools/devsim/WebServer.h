#pragma once

#include "tools/devsim/DeviceState.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace devsim {

// One part of a multipart/form-data body.
struct HttpPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  std::string content;
};

// One request the web side received, as the client sent it.
struct HttpRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // after '?', as sent
  std::multimap<std::string, std::string> headers;
  std::string body;             // empty for a multipart body: see parts
  std::vector<HttpPart> parts;  // a multipart/form-data body, by name
  int status = 0;               // what the device answered
};

// A request as one line of text for a journal: method, path, status, the Authorization and
// Referer headers, and each part's name, file name, size and (up to 256 bytes) content.
std::string Describe(const HttpRequest& request);

// The device's web forms: the profile's routes over cpp-httplib, with HTTP Basic authentication.
// Every request is journaled, including refused ones.
class WebServer {
 public:
  explicit WebServer(DeviceState& device);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Throws std::runtime_error when the address cannot be bound.
  void Start(const std::string& address, std::uint16_t port);
  void Stop();
  std::uint16_t Port() const { return port_; }
  std::vector<HttpRequest> Requests() const;
  // Called with each request once it is answered (on the web side's thread). Before Start.
  void OnRequest(std::function<void(const HttpRequest&)> seen) { seen_ = std::move(seen); }

 private:
  DeviceState& device_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<HttpRequest> requests_;
  std::function<void(const HttpRequest&)> seen_;
};

}  // namespace devsim
