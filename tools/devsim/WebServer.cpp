/*
 * Start builds an httplib server and sends every method to one handler. The handler copies the
 * request into an HttpRequest and picks the first profile route whose method, path and guards
 * match. It checks Basic authentication against the route's expanded user and password, then
 * applies the route's variables, image and reply. It reports the request to seen_, stores it, and
 * may request a reboot. listen runs on thread_; Stop stops the server and joins it; Requests
 * returns a copy of every request kept.
 */
#include "tools/devsim/WebServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <sys/socket.h>

namespace devsim {

namespace {

// Parts up to this many bytes have their content in the description; larger ones show only their
// size.
constexpr std::size_t kDescribedContent = 256;

// Quote and backslash get a backslash; printable ASCII other than '#' stays as it is; every other
// byte becomes \xHH, so a newline gives \x0a and '#' gives \x23.
std::string Quoted(std::string_view bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u >= 0x20 && u < 0x7f && c != '#') {
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out + "\"";
}

// Empty when the header is absent.
std::string Header(const HttpRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string() : found->second;
}

}  // namespace

// Yields one line such as: GET "/x" status 404 authorization "" referer "", followed by one "part"
// group per uploaded part.
std::string Describe(const HttpRequest& request) {
  std::string text = request.method + " " + Quoted(request.path) + " status " +
                     std::to_string(request.status) + " authorization " +
                     Quoted(Header(request, "Authorization")) + " referer " +
                     Quoted(Header(request, "Referer"));
  for (const HttpPart& part : request.parts) {
    text += " part " + Quoted(part.name) + " file " + Quoted(part.fileName) + " size " +
            std::to_string(part.content.size());
    if (part.content.size() <= kDescribedContent) text += " content " + Quoted(part.content);
  }
  return text;
}

WebServer::WebServer(DeviceState& device) : device_(device) {}

WebServer::~WebServer() { Stop(); }

void WebServer::Start(const std::string& address, std::uint16_t port) {
  // A second Start replaces the running server.
  Stop();
  auto server = std::make_unique<httplib::Server>();
  // Two devices must not share a port, so no SO_REUSEPORT (the library's default sets it).
  server->set_socket_options([](socket_t socket) {
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    // Status starts at 404 and is replaced by the response's status before the request is stored.
    HttpRequest seen{request.method, request.path, {}, {}, request.body, {}, 404};
    const auto question = request.target.find('?');
    // The query is everything after the first '?' of the raw target.
    if (question != std::string::npos) seen.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) seen.headers.emplace(name, value);
    // By name: the library keeps the parts so.
    for (const auto& [name, part] : request.files)
      seen.parts.push_back(HttpPart{part.name, part.filename, part.content_type, part.content});
    const HttpRoute* route = nullptr;
    // !route makes the first match win; later candidates are skipped.
    for (const auto& candidate : device_.Profile().http.routes)
      if (!route && candidate.method == request.method && candidate.path == request.path &&
          device_.Holds(candidate.guards))
        route = &candidate;
    if (!route) {
      response.status = 404;
      response.set_content("Not Found", "text/plain");
    } else if (!route->user.empty() &&
               request.get_header_value("Authorization") !=
                   httplib::make_basic_authentication_header(device_.Expand(route->user),
                                                             device_.Expand(route->password))
                       .second) {
      // A route with an empty user needs no login. Otherwise the header must equal "Basic " plus
      // the base64 of the expanded user:password, byte for byte.
      response.status = 401;
      response.set_header("WWW-Authenticate",
                          "Basic realm=\"" + device_.Profile().http.realm + "\"");
      response.set_content("Unauthorized", "text/plain");
    } else {
      // Variables are set before the reply is expanded, so the reply already shows the new values.
      for (const auto& [name, value] : route->sets) device_.Set(name, device_.Expand(value));
      // The image goes in only with a status below 400 and a part of that name, and through
      // SetOnReboot, which holds it for the reboot.
      if (!route->imagePart.empty() && route->status < 400 && request.has_file(route->imagePart))
        device_.SetOnReboot(device_.Profile().ftp.imageVariable,
                            ImageVersion(request.get_file_value(route->imagePart).content));
      response.status = route->status;
      response.set_content(device_.Expand(route->reply), route->contentType.c_str());
    }
    seen.status = response.status;
    // The callback sees the request before Requests() can return it.
    if (seen_) seen_(seen);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(seen));
    }
    // A failing route (an error status) takes no image and stays up.
    if (route && route->reboot && response.status < 400) device_.RequestReboot();
  };
  // Every method and path reaches the one handler, after the body was read.
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Delete(".*", handler);
  server->Patch(".*", handler);
  server->Options(".*", handler);
  // bind_to_any_port returns the port it chose, or a value <= 0 on failure; bind_to_port only
  // reports success.
  int bound = port;
  if (port == 0)
    bound = server->bind_to_any_port(address);
  else if (!server->bind_to_port(address, port))
    bound = -1;
  if (bound <= 0)
    throw std::runtime_error("the web side cannot listen on " + address + ":" +
                             std::to_string(port));
  // The real port, so Port() can report the one chosen when 0 was asked for.
  port_ = static_cast<std::uint16_t>(bound);
  server_ = std::move(server);
  // Shared with the thread: when listen returns at once, `ended` ends the wait below, which would
  // otherwise spin forever.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([server = server_.get(), ended] {
    server->listen_after_bind();
    *ended = true;
  });
  // Stop() only ends a server whose loop already runs.
  while (!server_->is_running() && !*ended)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Join before reset: the thread uses the raw server pointer until listen returns.
void WebServer::Stop() {
  if (!server_) return;
  server_->stop();
  thread_.join();
  server_.reset();
}

// Returns a copy taken under the lock, since the handler appends from the server's threads.
std::vector<HttpRequest> WebServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace devsim
