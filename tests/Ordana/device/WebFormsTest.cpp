// The web session time-out form as the simulated device's web side receives it.
#include "Ordana/device/console/WebForms.h"

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

const char* kR720WebProfile =
    "[device]\nlogin-style = none\n"
    "[http]\nrealm = R-720W\n"
    "[route POST /goform/formSysTimeoutSetup]\nuser = admin\npassword = 6381\n"
    "status = 302\nset = web-timeout yes\n";

// An R-720W's web side on loopback, addressed as the wizard addresses a device.
class WebSessionTimeoutForm : public ::testing::Test {
 protected:
  void SetUp() override {
    device.Start("127.0.0.1", 0);
    address = "127.0.0.1:" + std::to_string(device.WebPort());
  }
  devsim::ConsoleServer device{devsim::DeviceProfile::Parse(kR720WebProfile, "test")};
  std::string address;
};

TEST_F(WebSessionTimeoutForm, PostsTheFormWithBasicCredentialsToTheGivenAddress) {
  EXPECT_TRUE(WebSetSessionTimeout(address, "admin", "6381", 5));

  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& post = requests[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, "/goform/formSysTimeoutSetup");
  EXPECT_EQ(post.body, "timeoutValue=5&submit-url=%2Fstatus.asp&save=Save");
  EXPECT_EQ(post.headers.find("Authorization")->second, "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(post.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
  EXPECT_EQ(post.headers.find("Referer")->second, "http://" + address + "/systimeout.asp");
  EXPECT_NE(post.headers.find("User-Agent")->second.find("MSIE 7.0"), std::string::npos);
  EXPECT_EQ(device.Variable("web-timeout"), "yes");
}

TEST_F(WebSessionTimeoutForm, RefusedCredentialsArePostedTwiceAndReportedAsFailure) {
  EXPECT_FALSE(WebSetSessionTimeout(address, "admin", "wrong", 1));

  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].status, 401);
  EXPECT_EQ(requests[1].body, "timeoutValue=1&submit-url=%2Fstatus.asp&save=Save");
  EXPECT_EQ(device.Variable("web-timeout"), "");
}

TEST_F(WebSessionTimeoutForm, ADeviceThatDoesNotAnswerIsAFailureNotAnException) {
  device.Stop();
  EXPECT_FALSE(WebSetSessionTimeout(address, "admin", "6381", 5));
}

// The address goes into the URL that carries the credentials: text that would name another host
// or path is refused, and nothing reaches any web side.
TEST_F(WebSessionTimeoutForm, AnAddressThatIsNoDeviceAddressSendsNothing) {
  const std::string port = std::to_string(device.WebPort());
  for (const std::string& bad : std::vector<std::string>{
           "admin@127.0.0.1:" + port, "127.0.0.1:" + port + "/goform/formSysTimeoutSetup?",
           "127.0.0.1:" + port + "#", "127.0.0.1:" + port + "\r\nX: y", "localhost:" + port,
           "127.0.0.1:0", "127.0.0.1:99999", "127.0.0.1:"}) {
    EXPECT_FALSE(WebSetSessionTimeout(bad, "admin", "6381", 5)) << bad;
  }
  EXPECT_TRUE(device.WebRequests().empty());
  EXPECT_EQ(DeviceWebHost("192.168.1.1"), std::optional<std::string>("192.168.1.1"));
}

// A web side that takes the connection and never answers: the window's events are handled while
// the post waits, and the program's end, asked for meanwhile, stops it with no second post.
TEST(WebSessionTimeoutFormStop, TheProgramsEndStopsAPostThatGetsNoAnswer) {
  EnsureQtApp();
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  int connections = 0;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] {
    while (silent.hasPendingConnections()) {
      silent.nextPendingConnection()->setParent(&silent);
      ++connections;
    }
  });
  bool ending = false;
  QTimer::singleShot(300, [&ending] { ending = true; });
  const std::string address = "127.0.0.1:" + std::to_string(silent.serverPort());
  EXPECT_FALSE(WebSetSessionTimeout(address, "admin", "6381", 1, [&ending] { return ending; }));
  EXPECT_TRUE(ending) << "the window's events waited for the post";
  QCoreApplication::processEvents();
  EXPECT_EQ(connections, 1);
}

}  // namespace
