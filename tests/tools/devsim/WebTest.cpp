// The device's web side: the profile's routes with HTTP Basic authentication and a journal of
// what came in, seen by cpp-httplib's client.
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/DeviceWait.h"
#include "tests/tools/devsim/RawClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

using namespace devsim;

namespace {

// Profile shared by the first four tests. The POST route checks credentials against the device's
// %login% and %password% values, so a console command that changes the password also changes what
// the route accepts. The GET route has no user or password lines and answers anyone. Port 80 is
// asked for, yet the check below expects a different free port.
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
  // The web port must already be known when Start returns, or the clients below would have nowhere
  // to connect.
  ASSERT_NE(device.WebPort(), 0);
  ASSERT_NE(device.WebPort(), 80);  // a console on a free port takes a free web port too
  httplib::Client client("127.0.0.1", device.WebPort());
  client.set_basic_auth("admin", "6381");
  // The query string does not stop the route from matching, because routes match on the path
  // alone. The journal keeps the path and the query apart, as the checks further down show.
  const auto result = client.Post("/goform/formSysTimeoutSetup?x=1",
                                  httplib::Headers{{"Referer", "http://127.0.0.1/systimeout.asp"}},
                                  "timeoutValue=30&save=Save", "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  // The 302 status and the body "saved" come straight from the route's status and reply lines. The
  // route's set line is what makes web-timeout "yes".
  EXPECT_EQ(result->status, 302);
  EXPECT_EQ(result->body, "saved");
  EXPECT_EQ(device.Variable("web-timeout"), "yes");

  // WebRequests gives every request the web side received, in order of arrival.
  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/goform/formSysTimeoutSetup");
  EXPECT_EQ(requests[0].query, "x=1");
  EXPECT_EQ(requests[0].body, "timeoutValue=30&save=Save");
  EXPECT_EQ(requests[0].status, 302);
  // The Authorization header is journaled exactly as the client built it from the credentials set
  // above.
  EXPECT_EQ(requests[0].headers.find("Authorization")->second, "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(requests[0].headers.find("Referer")->second, "http://127.0.0.1/systimeout.asp");
}

TEST(DevsimWeb, WrongOrMissingCredentialsAndUnknownPathsAreRefusedAndStillJournaled) {
  ConsoleServer device(DeviceProfile::Parse(kWebProfile, "test"));
  device.Start();
  httplib::Client anonymous("127.0.0.1", device.WebPort());
  // With no set_basic_auth, the request carries no Authorization header. The route answers 401
  // with a challenge that names the profile's realm.
  const auto missing = anonymous.Post("/goform/formSysTimeoutSetup", "a=1", "text/plain");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 401);
  EXPECT_EQ(missing->get_header_value("WWW-Authenticate"), "Basic realm=\"R-720W\"");

  httplib::Client wrong("127.0.0.1", device.WebPort());
  wrong.set_basic_auth("admin", "1234");
  EXPECT_EQ(wrong.Post("/goform/formSysTimeoutSetup", "a=2", "text/plain")->status, 401);
  // This GET must come back 404 even though the POST route for this path exists.
  EXPECT_EQ(wrong.Get("/goform/formSysTimeoutSetup")->status,
            404);  // the method is part of the route
  EXPECT_EQ(anonymous.Get("/nothing")->status, 404);
  // The status page has no user or password lines, so the anonymous client gets it. %firmware% is
  // filled from [vars], which gives "Firmware 1.0".
  const auto open = anonymous.Get("/status.asp");
  EXPECT_EQ(open->status, 200);
  EXPECT_EQ(open->body, "Firmware 1.0");
  // None of the refused POSTs ran the route's set line, so web-timeout was never given a value.
  EXPECT_EQ(device.Variable("web-timeout"), "");

  const auto requests = device.WebRequests();
  // Five entries: two POSTs answered 401, two GETs answered 404, and the status page answered 200.
  // Entry 1 is the POST with the wrong password.
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[1].body, "a=2");
  EXPECT_EQ(requests[1].status, 401);
}

TEST(DevsimWeb, CredentialsFollowThePasswordTheConsoleSet) {
  ConsoleServer device(DeviceProfile::Parse(kWebProfile, "test"));
  device.Start();
  RawClient console(device.Port());
  // Reading up to the prompt after the command makes sure the password change has run before the
  // web clients ask.
  console.ReadUntil("ras> ");
  // The route reads %password% on every request, so after this change the old password gets 401
  // and the new one gets 302.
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
  // Asking for a port that the first device already holds makes Start throw, and the second device
  // is left not running.
  second.SetWebPort(first.WebPort());
  EXPECT_THROW(second.Start(), std::runtime_error);
  EXPECT_FALSE(second.Running());
}

namespace {

// On /goform/formUpload, authenticated requests take the multipart part named binary as the image
// and reboot after the 200 ms reboot-time. /goform/broken needs no credentials but answers 500,
// and the test expects that to change and reboot nothing.
const char* kUploadProfile =
    "[device]\nlogin-style = none\nreboot-time = 200\n"
    "[command sys atsh]\nreply = RAS version : %firmware%\n"
    "[route POST /goform/formUpload]\nuser = %login%\npassword = %password%\n"
    "image-part = binary\naction = reboot\nreply = Upgrading\n"
    "[route POST /goform/broken]\nimage-part = binary\naction = reboot\nstatus = 500\n"
    "[vars]\nfirmware = V1.0\n";

// Two parts: the image under the field name "binary" with a file name, plus an unrelated field.
// The journal keeps both parts.
httplib::MultipartFormDataItems Image(const std::string& bytes) {
  return {{"binary", bytes, "fw.bin", "application/octet-stream"}, {"note", "x", "", ""}};
}

}  // namespace

// An upload form: the image part's first line is the version the device reports once the reboot
// that the route asks for is over; the parts are kept and journaled.
TEST(DevsimWeb, AnImagePartIsTheFirmwareAfterTheRebootTheRouteAsksFor) {
  ConsoleServer device(DeviceProfile::Parse(kUploadProfile, "test"));
  device.Start();
  httplib::Client client("127.0.0.1", device.WebPort());
  client.set_basic_auth("admin", "6381");
  // The image's first line is "V2.0 new", ended by \r\n. Three NUL bytes and "rest" follow, for 10
  // + 3 + 4 = 17 bytes, the size the journal line reports below.
  const std::string image = std::string("V2.0 new\r\n") + std::string(3, '\0') + "rest";
  const auto result = client.Post("/goform/formUpload", Image(image));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, "Upgrading");
  // The reply arrives before the reboot finishes, so the test polls BootCount instead of checking
  // it once.
  ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 1; }));
  // The firmware variable takes the image's first line without its CRLF.
  EXPECT_EQ(device.Variable("firmware"), "V2.0 new");

  const auto requests = device.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].parts.size(), 2u);
  EXPECT_EQ(requests[0].parts[0].name, "binary");
  EXPECT_EQ(requests[0].parts[0].fileName, "fw.bin");
  EXPECT_EQ(requests[0].parts[0].content, image);
  // Describe escapes control bytes, so the CRLF appears as \x0d\x0a. The line must not contain "
  // #".
  const std::string line = Describe(requests[0]);
  EXPECT_NE(line.find("POST \"/goform/formUpload\" status 200"), std::string::npos) << line;
  EXPECT_NE(line.find("part \"binary\" file \"fw.bin\" size 17 content \"V2.0 new\\x0d\\x0a"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find(" #"), std::string::npos) << "never read as a console line";
}

// A refused upload, or one the route fails with an error status, changes nothing and reboots
// nothing.
TEST(DevsimWeb, ARefusedOrFailingUploadLeavesTheDeviceAsItWas) {
  ConsoleServer device(DeviceProfile::Parse(kUploadProfile, "test"));
  device.Start();
  httplib::Client wrong("127.0.0.1", device.WebPort());
  wrong.set_basic_auth("admin", "1234");
  EXPECT_EQ(wrong.Post("/goform/formUpload", Image("V9\n"))->status, 401);
  httplib::Client broken("127.0.0.1", device.WebPort());
  EXPECT_EQ(broken.Post("/goform/broken", Image("V9\n"))->status, 500);
  // Waiting longer than the 200 ms reboot-time gives a reboot time to show in BootCount if either
  // upload had started one.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(device.BootCount(), 0u);
  EXPECT_EQ(device.Variable("firmware"), "V1.0");
  // Both refused uploads are still journaled.
  EXPECT_EQ(device.WebRequests().size(), 2u);
}

// Routes of one path are alternatives by guard, as commands are: a device variable can make the
// upload form answer as usual yet keep the firmware and stay up, as a router refusing an image
// does.
TEST(DevsimWeb, TheFirstRouteWhoseGuardsHoldAnswers) {
  // Two routes share one method and path. The first is guarded by image-upload=refused and has no
  // image-part or action, so it replies "Upgrading" and takes nothing.
  DeviceProfile profile = DeviceProfile::Parse(
      "[device]\nlogin-style = none\nreboot-time = 200\n"
      "[route POST /goform/formUpload]\nwhen = image-upload=refused\nreply = Upgrading\n"
      "[route POST /goform/formUpload]\nimage-part = binary\naction = reboot\nreply = Upgrading\n"
      "[vars]\nfirmware = V1.0\nimage-upload = refused\n",
      "test");
  ConsoleServer refusing(profile);
  refusing.Start();
  httplib::Client client("127.0.0.1", refusing.WebPort());
  const auto answered = client.Post("/goform/formUpload", Image("V2.0\n"));
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 200);
  EXPECT_EQ(answered->body, "Upgrading");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(refusing.BootCount(), 0u);
  EXPECT_EQ(refusing.Variable("firmware"), "V1.0");

  // pop_back removes image-upload, the last entry in [vars]. The guard then fails and the second
  // route, which takes the image and reboots, answers.
  profile.variables.pop_back();
  ConsoleServer taking(profile);
  taking.Start();
  httplib::Client other("127.0.0.1", taking.WebPort());
  EXPECT_EQ(other.Post("/goform/formUpload", Image("V2.0\n"))->status, 200);
  ASSERT_TRUE(WaitUntil([&] { return taking.BootCount() == 1; }));
  EXPECT_EQ(taking.Variable("firmware"), "V2.0");
}

TEST(DevsimWeb, ARouteActionIsReplyOrReboot) {
  // A route action must be reply or reboot, so "close" makes the parse throw. An action of reply
  // leaves the route's reboot flag false.
  EXPECT_THROW(DeviceProfile::Parse("[route POST /x]\naction = close\n", "test"),
               std::runtime_error);
  EXPECT_FALSE(
      DeviceProfile::Parse("[route POST /x]\naction = reply\n", "test").http.routes[0].reboot);
}
