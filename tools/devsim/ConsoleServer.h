#pragma once

#include "DeviceProfile.h"
#include "Journal.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

namespace devsim {

class DeviceState;

// The simulated device's console on a TCP port: plain bytes, no telnet option negotiation. Each
// connection gets its own thread and dialogue (up to maxSessions at once; one more is accepted and
// closed at once). Every byte received goes to the journal.
//
//     devsim::ConsoleServer device(devsim::DeviceProfile::parse(profileText));
//     device.start();                       // 127.0.0.1, a free port
//     connect to 127.0.0.1:device.port() ...
//     device.journal().received();          // what the client sent
//     device.stop();                        // or let the destructor do it
class ConsoleServer {
public:
    explicit ConsoleServer(DeviceProfile profile, unsigned maxSessions = 8);
    ~ConsoleServer();
    ConsoleServer(const ConsoleServer&) = delete;
    ConsoleServer& operator=(const ConsoleServer&) = delete;

    // Binds and listens on a dotted IPv4 address (port 0: a free port), then serves on a thread of
    // its own. Throws std::runtime_error when the address is bad or cannot be bound, or when the
    // server already runs.
    void start(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
    // Ends every session and the listener, and waits for their threads. Safe to call twice.
    void stop();

    bool running() const { return listener_ >= 0; }
    std::uint16_t port() const { return port_; }
    std::string address() const { return address_; }

    Journal& journal() { return journal_; }
    const Journal& journal() const { return journal_; }
    // The login password now, after any command that changed it.
    std::string password() const;
    // Connections accepted so far.
    unsigned sessionCount() const { return sessionCount_; }

private:
    struct Running;

    void acceptLoop();
    void reapFinished(bool all);

    std::unique_ptr<DeviceState> device_;
    const unsigned maxSessions_;
    Journal journal_;
    int listener_ = -1;
    int stopEvent_ = -1;
    std::uint16_t port_ = 0;
    std::string address_;
    std::thread acceptor_;
    std::list<Running> sessions_;
    std::atomic<unsigned> sessionCount_{0};
};

} // namespace devsim
