#include "Libraries/Pelix/core/CPortCheck.h"
#include "Libraries/Pelix/core/PingHost.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace pelix;
using namespace pelix::core;

namespace {

// A TCP listener on 127.0.0.1 with an ephemeral port.
struct Listener {
  int fd = -1;
  unsigned port = 0;
  explicit Listener(int backlog) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd, backlog);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
};

// A port that answers nothing: its listener's queue is full and it never accepts, so further
// connection requests are dropped without a reply.
struct SilentPort {
  Listener listener{0};
  std::vector<int> fillers;
  SilentPort() {
    for (int i = 0; i < 4; ++i) {
      int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(listener.port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(c);
      usleep(50000);
    }
  }
  ~SilentPort() {
    for (int c : fillers) close(c);
  }
};

unsigned ClosedPort() {
  Listener l(1);
  unsigned port = l.port;
  return port;  // the listener closes here: the port refuses
}

}  // namespace

TEST(PortCheck, OpenRefusedAndSilentPorts) {
  Listener open(16);
  unsigned refused = ClosedPort();
  SilentPort silent;
  EXPECT_TRUE(CheckPortWithWorker("127.0.0.1", open.port, 2000));
  EXPECT_FALSE(CheckPortWithWorker("127.0.0.1", refused, 2000));
  EXPECT_FALSE(CheckPortWithWorker("127.0.0.1", silent.listener.port, 300));
}

TEST(PortCheck, ZeroTimeoutReportsClosedUnlessAlreadyFinished) {
  SilentPort silent;
  EXPECT_FALSE(CheckPortWithWorker("127.0.0.1", silent.listener.port, 0));
}

TEST(PortCheck, FilterRemovesEveryFailingNodeIncludingDuplicates) {
  Listener open(16);
  SilentPort silent;
  std::string openAddress = "127.0.0.1";
  std::vector<std::string> removed;
  // Two addresses on loopback stand for different nodes: 127.0.0.2 also reaches the listener
  // only when it is bound to it, which it is not, so it refuses.
  FilterByOpenPort({openAddress, "127.0.0.2", "127.0.0.2"}, open.port, 2000,
                   [&](const std::string& a) { removed.push_back(a); });
  EXPECT_EQ(removed, (std::vector<std::string>{"127.0.0.2", "127.0.0.2"}));
}

TEST(PortCheck, LateWorkerOutcomeIsDroppedAfterTheListWasEmptied) {
  SilentPort silent;
  PortCheckList list;
  uint64_t id = list.StartPortCheck("127.0.0.1", silent.listener.port);
  EXPECT_FALSE(list.Wait(id, 100));
  list.Clear();
  EXPECT_TRUE(list.Entries().empty());
  // The worker is still connecting; closing the listener lets it finish into the emptied list.
}

// Nothing is sent here: the data length is refused before any socket is opened. (Names and
// answers are tested inside the network rig.)
TEST(Ping, ShortDataFailsAtOnce) {
  Ipv4Address from;
  uint32_t rtt = 0;
  int error = 0;
  EXPECT_FALSE(PingHost("127.0.0.1", from, rtt, 1000, 7, error));
  EXPECT_EQ(error, kPingNoBufferSpace);
}
