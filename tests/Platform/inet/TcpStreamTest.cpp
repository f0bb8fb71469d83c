// The Qt-free TCP stream and descriptor waits against real loopback sockets.

#include "Platform/inet/TcpStream.h"

#include "tests/Platform/inet/LoopbackPorts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace platform::inet;
using platform::net::Ipv4Address;

namespace {

const Ipv4Address kLoopback(127, 0, 0, 1);

// A listener on loopback and the peer end of the one connection it takes.
class LoopbackPeer {
 public:
  // A queue of one, for the single connection each test makes.
  LoopbackPeer() : listener_(BoundLoopbackSocket(port_)) { listen(listener_, 1); }
  ~LoopbackPeer() {
    if (peer_ >= 0) close(peer_);
    close(listener_);
  }
  std::uint16_t Port() const { return port_; }
  int Accept() { return peer_ = accept(listener_, nullptr, nullptr); }
  void Write(const std::string& bytes) {
    ASSERT_EQ(send(peer_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  }
  // recv may return fewer bytes than asked for, so this loops; on end or error it returns what
  // arrived, and "" means the peer closed.
  std::string ReadExactly(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = recv(peer_, bytes.data() + got, count - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }
  // Closes with a reset, so the next write of the other end fails at once.
  void HangUp() {
    // Linger on with a zero time makes close send a reset instead of a normal end.
    const linger reset{1, 0};
    setsockopt(peer_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(peer_);
    peer_ = -1;
  }

 private:
  std::uint16_t port_ = 0;
  int listener_;
  int peer_ = -1;
};

// The connection completes through the listen queue, so the accept after Connect does not block.
TcpStream Connected(LoopbackPeer& peer) {
  TcpStream stream;
  EXPECT_EQ(stream.Connect(kLoopback, peer.Port(), 5000), TcpStream::ConnectStatus::Connected);
  EXPECT_GE(peer.Accept(), 0);
  return stream;
}

}  // namespace

TEST(TcpStream, ConnectsCloseOnExecWithoutDelayAndSendsByteByByte) {
  LoopbackPeer peer;
  TcpStream stream = Connected(peer);
  ASSERT_TRUE(stream.IsOpen());
  // Close-on-exec set, blocking mode kept, and Nagle off (TCP_NODELAY).
  EXPECT_TRUE(fcntl(stream.Descriptor(), F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(fcntl(stream.Descriptor(), F_GETFL) & O_NONBLOCK);
  int noDelay = 0;
  socklen_t length = sizeof noDelay;
  getsockopt(stream.Descriptor(), IPPROTO_TCP, TCP_NODELAY, &noDelay, &length);
  EXPECT_NE(noDelay, 0);

  EXPECT_TRUE(stream.SendBytewise("show\r", 1000, 0));
  EXPECT_TRUE(stream.SendBytewise("ok\r", 1000, 1));
  // Both sends arrive as one ordered run of 8 bytes.
  EXPECT_EQ(peer.ReadExactly(8), "show\rok\r");

  peer.Write("reply");
  ASSERT_EQ(stream.WaitReadable(5000), Readiness::Ready);
  char buffer[16];
  EXPECT_EQ(stream.Receive(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "reply");
  // A zero wait only polls; with nothing left it reports TimedOut.
  EXPECT_EQ(stream.WaitReadable(0), Readiness::TimedOut);
}

TEST(TcpStream, ARefusedConnectKeepsTheConnectionItHad) {
  LoopbackPeer peer;
  TcpStream stream = Connected(peer);
  const int held = stream.Descriptor();
  // The failed connect to a refused port must leave the old descriptor and its connection in use.
  EXPECT_EQ(stream.Connect(kLoopback, RefusedLoopbackPort(), 5000),
            TcpStream::ConnectStatus::Failed);
  EXPECT_EQ(stream.Descriptor(), held);
  EXPECT_TRUE(stream.SendBytewise("x", 1000, 0));
  EXPECT_EQ(peer.ReadExactly(1), "x");
}

TEST(TcpStream, AnUnansweredConnectGivesUpAtItsBound) {
  // The listener's queue is full, so the connection request goes unanswered.
  SilentListener listener(0);
  listener.FillQueue();
  TcpStream stream;
  EXPECT_EQ(stream.Connect(kLoopback, listener.Port(), 300), TcpStream::ConnectStatus::Failed);
  EXPECT_FALSE(stream.IsOpen());
}

TEST(TcpStream, APeerThatHungUpFailsTheSendWithoutEndingTheProcess) {
  LoopbackPeer peer;
  TcpStream stream = Connected(peer);
  peer.HangUp();
  // Once the reset has arrived, the sends fail; the test still running shows that a broken pipe
  // did not end the process.
  ASSERT_EQ(stream.WaitReadable(5000), Readiness::Ready);  // the reset has arrived
  EXPECT_FALSE(stream.SendBytewise("show version\r", 1000, 0));
  EXPECT_FALSE(stream.SendBytewise("show version\r", 1000, 1));
}

TEST(TcpStream, DiscardsOnlyWhatHasArrived) {
  LoopbackPeer peer;
  TcpStream stream = Connected(peer);
  EXPECT_EQ(stream.DiscardPending(), 0u);  // nothing waiting: returns at once

  // More than one receive's worth.
  const std::string stale(100000, 's');
  std::thread writer([&] { peer.Write(stale); });
  writer.join();
  std::size_t dropped = 0;
  // Each DiscardPending drops only what has arrived, so the loop keeps waiting until all 100000
  // bytes are counted.
  while (dropped < stale.size() && stream.WaitReadable(5000) == Readiness::Ready)
    dropped += stream.DiscardPending();
  EXPECT_EQ(dropped, stale.size());
  EXPECT_EQ(stream.WaitReadable(0), Readiness::TimedOut);

  peer.Write("fresh");
  ASSERT_EQ(stream.WaitReadable(5000), Readiness::Ready);
  char buffer[16];
  EXPECT_EQ(stream.Receive(buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "fresh");
}

TEST(TcpStream, ClosesOnceAfterItsPause) {
  LoopbackPeer peer;
  TcpStream stream = Connected(peer);
  // The first Close returns true, and a second returns false; after it Receive gives -1, an empty
  // send has nothing to write and succeeds, and a real one fails.
  EXPECT_TRUE(stream.Close(10));
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(peer.ReadExactly(1), "");  // the peer sees the end
  EXPECT_FALSE(stream.Close(0));
  char byte;
  EXPECT_EQ(stream.Receive(&byte, 1), -1);
  EXPECT_TRUE(stream.SendBytewise("", 1000, 0));
  EXPECT_FALSE(stream.SendBytewise("x", 1000, 0));
}

TEST(DescriptorWait, ASignalDoesNotEndTheWait) {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: poll returns EINTR
  struct sigaction previous {};
  sigaction(SIGUSR1, &action, &previous);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  EXPECT_EQ(WaitReadable(pipeEnds[0], 0), Readiness::TimedOut);

  // After 50 ms the signal interrupts this thread's wait, and the data follows 50 ms later;
  // WaitReadable must resume after EINTR and report Ready, not stop early.
  const pthread_t waiter = pthread_self();
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pthread_kill(waiter, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
  });
  EXPECT_EQ(WaitReadable(pipeEnds[0], 10000), Readiness::Ready);
  interrupter.join();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  // Puts back the handler that was there before the test.
  sigaction(SIGUSR1, &previous, nullptr);
}
