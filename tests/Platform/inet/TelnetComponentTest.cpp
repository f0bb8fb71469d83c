/*
 * Drives a TelnetComponent against a simulated console device on loopback and checks its signals,
 * its Connected state and the error codes it throws or emits. Each test gets a fresh device,
 * started in SetUp. Spies are attached to ConnectedToHost, DataIn, Disconnected and Error as
 * members, so they exist before any connect and no emission is missed. ReadUntil collects received
 * text from the DataIn spy while letting the event loop run in 50 ms steps. Tests that send
 * commands first call ConnectAndLogIn, which answers the password prompt and clears the spy so
 * later reads start after the prompt.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tools/devsim/ConsoleServer.h"
#include "tests/Platform/inet/LoopbackPorts.h"
#include "Platform/inet/TelnetComponent.h"

using platform::inet::TelnetComponent;
using platform::inet::TelnetError;

namespace {

// The profile asks only for a password. It answers one command with a fixed reply and makes
// another drop the connection, which the hang-up test relies on.
devsim::DeviceProfile Profile() {
  return devsim::DeviceProfile::Parse(R"(
[device]
login-style = password-only
[command show version]
reply = Product model : R-5300
[command hang up]
action = drop
)");
}

// Everything received until the text shows up (or the wait ends).
QByteArray ReadUntil(QSignalSpy& data, const QByteArray& text, int ms = 5000) {
  QByteArray all;
  int seen = 0;
  for (int waited = 0; waited < ms; waited += 50) {
    // seen carries over between rounds, so each DataIn emission is appended exactly once; the
    // first argument of each emission is the received chunk.
    for (; seen < data.count(); ++seen) all += data.at(seen).at(0).toByteArray();
    if (all.contains(text)) return all;
    data.wait(50);
  }
  // On timeout the partial text is returned rather than failing, leaving the verdict to the
  // caller's assertion.
  return all;
}

class TelnetComponentTest : public testing::Test {
 protected:
  void SetUp() override { device.Start(); }

  void ConnectAndLogIn() {
    telnet.ConnectTo("127.0.0.1", device.Port());
    ASSERT_TRUE(connected.wait(5000));
    ASSERT_TRUE(ReadUntil(data, "Password: ").contains("Password: "));
    telnet.Send("6381\r");
    // endsWith, not contains, checks that the prompt is the last thing received before the spy is
    // cleared.
    ASSERT_TRUE(ReadUntil(data, "ras> ").endsWith("ras> "));
    data.clear();
  }

  devsim::ConsoleServer device{Profile()};
  TelnetComponent telnet;
  QSignalSpy connected{&telnet, &TelnetComponent::ConnectedToHost};
  QSignalSpy data{&telnet, &TelnetComponent::DataIn};
  QSignalSpy closed{&telnet, &TelnetComponent::Disconnected};
  QSignalSpy errors{&telnet, &TelnetComponent::Error};
};

TEST_F(TelnetComponentTest, LogsInSendsACommandAndDisconnectsOnce) {
  ConnectAndLogIn();
  EXPECT_TRUE(telnet.Connected());
  telnet.Send("show version\r");
  EXPECT_TRUE(ReadUntil(data, "ras> ").contains("Product model : R-5300"));
  telnet.DisconnectFromHost();
  EXPECT_FALSE(telnet.Connected());
  EXPECT_EQ(closed.count(), 1);
  // A second DisconnectFromHost on an already closed connection must not emit Disconnected again.
  telnet.DisconnectFromHost();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(errors.count(), 0);
  EXPECT_EQ(device.Journal().Received(1), "6381\rshow version\r");
}

TEST_F(TelnetComponentTest, APeerThatHangsUpGivesDisconnectedWithoutAnError) {
  ConnectAndLogIn();
  telnet.Send("hang up\r");
  ASSERT_TRUE(closed.wait(5000));
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(errors.count(), 0);
  EXPECT_FALSE(telnet.Connected());
  // Sending after the peer hung up throws TelnetError with kTelnetNotConnected instead of emitting
  // Error.
  try {
    telnet.Send("show version\r");
    FAIL() << "sent on a closed connection";
  } catch (const TelnetError& e) {
    EXPECT_EQ(e.Code(), platform::inet::kTelnetNotConnected);
  }
}

TEST_F(TelnetComponentTest, ARefusedConnectIsAnErrorNotADisconnect) {
  telnet.ConnectTo("127.0.0.1", RefusedLoopbackPort());
  ASSERT_TRUE(errors.wait(5000));
  EXPECT_EQ(errors.at(0).at(0).toInt(), platform::inet::kTelnetRefused);
  // The connect never reached a connected state, so no Disconnected may follow the Error.
  EXPECT_EQ(closed.count(), 0);
  EXPECT_EQ(connected.count(), 0);
}

TEST_F(TelnetComponentTest, AConnectThatNeverCompletesEndsWithTheTimeoutCode) {
  // A listener whose queue is full drops further connection requests: the connect hangs.
  SilentListener listener(0);
  listener.FillQueue();
  // A one-second timeout bounds the hanging connect; the spy waits ten seconds so the timeout
  // error has room to arrive.
  telnet.SetTimeoutSec(1);
  telnet.ConnectTo("127.0.0.1", listener.Port());
  ASSERT_TRUE(errors.wait(10000));
  EXPECT_EQ(errors.at(0).at(0).toInt(), platform::inet::kTelnetTimedOut);
  EXPECT_FALSE(telnet.Connected());
  EXPECT_EQ(connected.count(), 0);
}

TEST_F(TelnetComponentTest, ASecondConnectWhileOpenIsRefused) {
  ConnectAndLogIn();
  try {
    // A connect while a session is open throws kTelnetBusy and leaves the open session connected.
    telnet.ConnectTo("127.0.0.1", device.Port());
    FAIL() << "a second connect was started";
  } catch (const TelnetError& e) {
    EXPECT_EQ(e.Code(), platform::inet::kTelnetBusy);
  }
  EXPECT_TRUE(telnet.Connected());
}

}  // namespace
