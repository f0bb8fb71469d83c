#include "ConsoleServer.h"

#include "ConsoleSession.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <system_error>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

struct ConsoleServer::Running {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

namespace {

// Pause before accepting again when the process has no descriptor left.
constexpr int kAcceptRetryMs = 100;

std::runtime_error systemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

std::string peerName(const sockaddr_in& peer)
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

} // namespace

ConsoleServer::ConsoleServer(DeviceProfile profile, unsigned maxSessions)
    : device_(std::make_unique<DeviceState>(std::move(profile))), maxSessions_(maxSessions == 0 ? 1 : maxSessions)
{
}

ConsoleServer::~ConsoleServer()
{
    stop();
}

std::string ConsoleServer::password() const
{
    return device_->password();
}

void ConsoleServer::start(const std::string& address, std::uint16_t port)
{
    if (running())
        throw std::runtime_error("the console already listens on " + address_ + ":" + std::to_string(port_));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        throw std::runtime_error("not a dotted IPv4 address: \"" + address + "\"");

    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw systemError("socket");
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0 || ::listen(listener, 16) < 0) {
        const auto error = systemError("listen on " + address + ":" + std::to_string(port));
        ::close(listener);
        throw error;
    }
    socklen_t length = sizeof local;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length);
    const int stopEvent = ::eventfd(0, EFD_CLOEXEC);
    if (stopEvent < 0) {
        const auto error = systemError("eventfd");
        ::close(listener);
        throw error;
    }
    listener_ = listener;
    stopEvent_ = stopEvent;
    port_ = ntohs(local.sin_port);
    address_ = address;
    acceptor_ = std::thread([this] { acceptLoop(); });
}

void ConsoleServer::stop()
{
    if (!running())
        return;
    // The event is never read back, so it stays readable for every wait that polls it.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stopEvent_, &one, sizeof one);
    acceptor_.join();
    ::close(listener_);
    ::close(stopEvent_);
    listener_ = -1;
    stopEvent_ = -1;
}

void ConsoleServer::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{stopEvent_, POLLIN, 0}, {listener_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            break;
        if (!fds[1].revents)
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int client = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: the connection stays queued and the listener
                // readable, so pause (or stop) before trying again rather than spin. Finished
                // sessions give their descriptors back.
                reapFinished(false);
                pollfd stop{stopEvent_, POLLIN, 0};
                ::poll(&stop, 1, kAcceptRetryMs);
            }
            continue; // otherwise the peer gave up before we took it
        }
        const unsigned id = ++sessionCount_;
        journal_.recordOpen(id, peerName(peer));
        reapFinished(false);
        if (sessions_.size() >= maxSessions_) {
            ::close(client);
            journal_.recordClose(id, "too many sessions");
            continue;
        }
        // Replies leave in the write that carries them: clients match the prompt within one read.
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Running running;
        try {
            running.thread = std::thread([this, client, id, done = running.done] {
                ConsoleSession(client, stopEvent_, id, *device_, journal_).run();
                *done = true;
            });
        } catch (const std::system_error&) {
            ::close(client);
            journal_.recordClose(id, "no thread for the session");
            continue;
        }
        sessions_.push_back(std::move(running));
    }
    reapFinished(true);
}

void ConsoleServer::reapFinished(bool all)
{
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (all || *it->done) {
            it->thread.join();
            it = sessions_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace devsim
