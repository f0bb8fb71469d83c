// The device's web side: the profile's routes with HTTP Basic authentication and a journal of
// what came in, seen by cpp-httplib's client.
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/RawClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

using namespace devsim;

namespace {

const char* kWebProfile =
    "[device]\nlogin-style = none\n"
    "[command sys password *]\naction = set-password\nreply = OK\n"
    "[http]\nport = 80\nrealm = R-720W\n"
    "[route POST /goform/formSysTimeoutSetup]\nuser = %login%\npassword = %password%\n"
    "status = 302\nreply = saved\nset = web-timeout yes\n"
    "[route GET /status.asp]\ncontent-type = text/plain\nreply = Firmware %firmware%\n"
    "[vars]\nfirmware = 1.0\n";

}  // namespace

TEST(DevsimWeb, PostWithTheDeviceCredentialsIsAnsweredAndJournaledWithItsBody) {
  ConsoleServer device(DeviceProfile::Parse(kWebProfile, "test"));
  device.Start();
  ASSERT_NE(device.WebPort(), 0);
  ASSERT_NE(device.WebPort(), 80);  // a console on a free port takes a free web port too
  httplib::Client client("127.0.0.1", device.WebPort());
  client.set_basic_auth("admin", "6381");
  const auto result = client.Post("/goform/formSysTimeoutSetup?x=1",
                                  httplib::Headers{{"Referer", "http://127.0.0.1/systimeout.asp"}},
                                  "timeoutValue=30&save=Save", "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 302);
  EXPECT_EQ(result->body, "saved");
  EXPECT_EQ(device.Variable("web-timeout"), "yes");

  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/goform/formSysTimeoutSetup");
  EXPECT_EQ(requests[0].query, "x=1");
  EXPECT_EQ(requests[0].body, "timeoutValue=30&save=Save");
  EXPECT_EQ(requests[0].status, 302);
  EXPECT_EQ(requests[0].headers.find("Authorization")->second, "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(requests[0].headers.find("Referer")->second, "http://127.0.0.1/systimeout.asp");
}

TEST(DevsimWeb, WrongOrMissingCredentialsAndUnknownPathsAreRefusedAndStillJournaled) {
  ConsoleServer device(DeviceProfile::Parse(kWebProfile, "test"));
  device.Start();
  httplib::Client anonymous("127.0.0.1", device.WebPort());
  const auto missing = anonymous.Post("/goform/formSysTimeoutSetup", "a=1", "text/plain");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 401);
  EXPECT_EQ(missing->get_header_value("WWW-Authenticate"), "Basic realm=\"R-720W\"");

  httplib::Client wrong("127.0.0.1", device.WebPort());
  wrong.set_basic_auth("admin", "1234");
  EXPECT_EQ(wrong.Post("/goform/formSysTimeoutSetup", "a=2", "text/plain")->status, 401);
  EXPECT_EQ(wrong.Get("/goform/formSysTimeoutSetup")->status,
            404);  // the method is part of the route
  EXPECT_EQ(anonymous.Get("/nothing")->status, 404);
  const auto open = anonymous.Get("/status.asp");
  EXPECT_EQ(open->status, 200);
  EXPECT_EQ(open->body, "Firmware 1.0");
  EXPECT_EQ(device.Variable("web-timeout"), "");

  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[1].body, "a=2");
  EXPECT_EQ(requests[1].status, 401);
}

TEST(DevsimWeb, CredentialsFollowThePasswordTheConsoleSet) {
  ConsoleServer device(DeviceProfile::Parse(kWebProfile, "test"));
  device.Start();
  RawClient console(device.Port());
  console.ReadUntil("ras> ");
  console.Send("sys password n3w\r");
  console.ReadUntil("ras> ");

  httplib::Client old("127.0.0.1", device.WebPort());
  old.set_basic_auth("admin", "6381");
  EXPECT_EQ(old.Post("/goform/formSysTimeoutSetup", "", "text/plain")->status, 401);
  httplib::Client current("127.0.0.1", device.WebPort());
  current.set_basic_auth("admin", "n3w");
  EXPECT_EQ(current.Post("/goform/formSysTimeoutSetup", "", "text/plain")->status, 302);
}

TEST(DevsimWeb, AFixedPortThatIsTakenFailsTheStart) {
  ConsoleServer first(DeviceProfile::Parse(kWebProfile, "test"));
  first.Start();
  ConsoleServer second(DeviceProfile::Parse(kWebProfile, "test"));
  second.SetWebPort(first.WebPort());
  EXPECT_THROW(second.Start(), std::runtime_error);
  EXPECT_FALSE(second.Running());
}
