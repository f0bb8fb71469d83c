#pragma once
// A real HTTP server (cpp-httplib) on 127.0.0.1 and a free port, serving on a thread of its own.
// It keeps every request its routes get; tests add routes before Start().

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
 public:
  ~LoopbackHttpServer() { Stop(); }

  // Routes; each request is kept before its handler runs, so it is there once the client has
  // its answer.
  void Get(const std::string& path, httplib::Server::Handler handler) {
    server_.Get(path, Keeping(std::move(handler)));
  }
  void Post(const std::string& path, httplib::Server::Handler handler) {
    server_.Post(path, Keeping(std::move(handler)));
  }
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<httplib::Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server::Handler Keeping(httplib::Server::Handler handler) {
    return [this, handler](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      handler(request, response);
    };
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};
