// The device's FTP side, a real FTP server that devsim starts, seen by libcurl: served device
// files, logins with the device's password, and uploads that reboot the device into a new state.
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/DeviceWait.h"
#include "tests/tools/devsim/RawClient.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

using namespace devsim;
using namespace std::chrono_literals;

namespace {

// %firmware% is filled from [vars] in both replies and file contents. Quoted file values take
// escapes such as \r\n and \x01, unquoted ones are literal. port = 21 is not where the FTP side
// ends up when the console takes a free port, as the first FTP test checks.
const std::string kFtpProfile =
    "[device]\nlogin-style = password-only\nreboot-time = 300\n"
    "[vars]\nfirmware = V2.0(AB.1) | 01/06/2009\n"
    "[command sys atsh]\nreply = RAS version            : %firmware%\n"
    "[command sys password *]\naction = set-password\nreply = OK\n"
    "[ftp]\nport = 21\n"
    "file rom-t = \"rom-t of %firmware%\\r\\n\"\n"
    "file rom-0 = \"\\x01\\x02rom-0\"\nfile config.gz = config\n";

// The result of one download: libcurl's code and whatever body arrived.
struct Transfer {
  CURLcode code = CURLE_OK;
  std::string body;
};

// The libcurl write callback appends each block to the std::string it is given; returning
// size*count tells libcurl every byte was taken, while any other count would abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The bytes to upload and how many of them libcurl has already taken.
struct Upload {
  std::string data;
  std::size_t sent = 0;
};

// The libcurl read callback copies as much of the rest as the buffer holds and advances sent. With
// 1003 bytes and a 16384-byte buffer, the first call gives 1003 and the next gives 0, which
// libcurl takes as the end of the upload.
std::size_t Feed(char* buffer, std::size_t size, std::size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  const std::size_t part = std::min(size * count, upload->data.size() - upload->sent);
  upload->data.copy(buffer, part, upload->sent);
  upload->sent += part;
  return part;
}

CURL* Easy(std::uint16_t port, const std::string& name, const std::string& password) {
  CURL* curl = curl_easy_init();
  const std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/" + name;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERNAME, "admin");
  curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
  curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  return curl;
}

// Returns the code and the body together, so a test can check either; the password defaults to the
// one the profiles accept.
Transfer Download(std::uint16_t port, const std::string& name,
                  const std::string& password = "6381") {
  Transfer result;
  CURL* curl = Easy(port, name, password);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  result.code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result;
}

// INFILESIZE gives libcurl the upload's length ahead of time. The Upload object lives on the stack
// until curl_easy_perform returns, which covers every call to Feed.
CURLcode Put(std::uint16_t port, const std::string& name, const std::string& data,
             const std::string& password = "6381") {
  Upload upload{data};
  CURL* curl = Easy(port, name, password);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, Feed);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return code;
}

// Opens a fresh console session with a password-only login. If the first chunk after the password
// does not end with the prompt, it returns "refused"; otherwise it sends the line and returns
// everything up to the next prompt. For a line that reboots the device, that is "" once the
// session closes.
std::string Ask(std::uint16_t port, const std::string& password, const std::string& line) {
  RawClient client(port);
  client.ReadUntil("Password: ");
  client.Send(password + "\r");
  const auto answer = client.ReadChunk();
  if (!answer || !answer->ends_with("ras> ")) return "refused";
  client.Send(line + "\r");
  return client.ReadUntil("ras> ");
}

}  // namespace

// Files come back with %firmware% filled in and escapes decoded. A missing name gives
// CURLE_REMOTE_FILE_NOT_FOUND, a wrong password gives CURLE_LOGIN_DENIED, and downloads leave the
// upload list empty.
TEST(DevsimFtp, ServesTheDeviceFilesToTheDeviceLoginOnly) {
  ConsoleServer device(DeviceProfile::Parse(kFtpProfile, "test"));
  device.Start();
  ASSERT_TRUE(device.FtpRunning());
  ASSERT_NE(device.FtpPort(), 21);  // a console on a free port takes a free FTP port too

  EXPECT_EQ(Download(device.FtpPort(), "rom-t").body, "rom-t of V2.0(AB.1) | 01/06/2009\r\n");
  EXPECT_EQ(Download(device.FtpPort(), "rom-0").body, std::string("\x01\x02rom-0"));
  EXPECT_EQ(Download(device.FtpPort(), "config.gz").body, "config");
  EXPECT_EQ(Download(device.FtpPort(), "missing").code, CURLE_REMOTE_FILE_NOT_FOUND);
  EXPECT_EQ(Download(device.FtpPort(), "rom-t", "wrong").code, CURLE_LOGIN_DENIED);
  EXPECT_TRUE(device.FtpUploads().empty());
}

// After an image named "ras" is uploaded, its first line has to become the firmware that "sys
// atsh" shows once the reboot is done; the bytes after the line end are ignored by that check. A
// download straight after the upload must already fail, and the FTP side must come back on the
// same port.
TEST(DevsimFtp, UploadedImageNamesTheFirmwareThatSysAtshReportsAfterTheReboot) {
  ConsoleServer device(DeviceProfile::Parse(kFtpProfile, "test"));
  device.Start();
  const auto ftpPort = device.FtpPort();
  EXPECT_EQ(Put(ftpPort, "ras", "V2.1(AB.7) | 02/02/2011\n\x7f" + std::string(1000, '\xee')),
            CURLE_OK);
  // The device is going down from the moment the image is in: a login at once, before devsim
  // had time to take the side down, does not find it still up.
  EXPECT_NE(Download(ftpPort, "config.gz").code, CURLE_OK);
  ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 1; }));
  EXPECT_EQ(device.FtpUploads(), std::vector<std::string>{"ras"});
  EXPECT_EQ(Ask(device.Port(), "6381", "sys atsh"),
            "RAS version            : V2.1(AB.7) | 02/02/2011\r\nras> ");
  // The FTP side comes back on its port with the device, once the console serves again.
  ASSERT_TRUE(WaitUntil([&] { return device.FtpRunning(); }));
  EXPECT_EQ(device.FtpPort(), ftpPort);
  EXPECT_EQ(Download(ftpPort, "config.gz").body, "config");
}

// Uploading ROM-0 in capitals still counts as the rom-0 upload. The FTP login uses the changed
// password, and after the reboot the password is 6381 again while the firmware variable is
// unchanged.
TEST(DevsimFtp, RomZeroUploadBringsBackTheFactoryPassword) {
  ConsoleServer device(DeviceProfile::Parse(kFtpProfile, "test"));
  device.Start();
  EXPECT_EQ(Ask(device.Port(), "6381", "sys password private"), "OK\r\nras> ");
  EXPECT_EQ(Download(device.FtpPort(), "rom-t", "6381").code, CURLE_LOGIN_DENIED);
  EXPECT_EQ(Put(device.FtpPort(), "ROM-0", "settings", "private"), CURLE_OK);
  ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 1; }));
  EXPECT_EQ(device.Password(), "6381");
  ASSERT_TRUE(WaitUntil([&] { return device.FtpRunning(); }));
  EXPECT_EQ(Download(device.FtpPort(), "config.gz", "6381").body, "config");
  EXPECT_EQ(Ask(device.Port(), "private", "sys atsh"), "refused");
  EXPECT_EQ(device.Variable("firmware"), "V2.0(AB.1) | 01/06/2009");
}

// With open = on-command the FTP side stays down until a command with action open-ftp runs; the
// port is read only once it is nonzero.
TEST(DevsimFtp, AProfileCanOpenTheFtpSideOnlyAfterACommand) {
  ConsoleServer device(
      DeviceProfile::Parse("[device]\nlogin-style = password-only\n"
                           "[command sys ftp on]\naction = open-ftp\nreply = FTP on\n"
                           "[ftp]\nopen = on-command\nfile rom-0 = x\n",
                           "test"));
  device.Start();
  EXPECT_FALSE(device.FtpRunning());
  EXPECT_EQ(Ask(device.Port(), "6381", "sys ftp on"), "FTP on\r\nras> ");
  ASSERT_TRUE(WaitUntil([&] { return device.FtpRunning() && device.FtpPort() != 0; }));
  EXPECT_EQ(Download(device.FtpPort(), "rom-0").body, "x");
}

// A side a command opened is closed again by the reboot of an upload unless it stays open; then
// the uploader's fresh login after the reboot passes.
TEST(DevsimFtp, ACommandOpenedSideStaysOpenAfterTheUploadsRebootWhenTheProfileSaysSo) {
  // Runs once with stay-open off and once with it on. Either way, the upload's first line "V2"
  // becomes the firmware after the reboot, but only stay-open brings the FTP side back on the same
  // port.
  for (const bool stayOpen : {false, true}) {
    SCOPED_TRACE(stayOpen ? "stay-open = on" : "stay-open = off");
    ConsoleServer device(DeviceProfile::Parse(
        "[device]\nlogin-style = password-only\nreboot-time = 200\n"
        "[vars]\nfirmware = V1\n"
        "[command sys update 1]\naction = open-ftp\nreply = Waiting\n"
        "[ftp]\nopen = on-command\n" +
            std::string(stayOpen ? "stay-open = on\n" : "") + "file rom-0 = x\n",
        "test"));
    device.Start();
    EXPECT_EQ(Ask(device.Port(), "6381", "sys update 1"), "Waiting\r\nras> ");
    ASSERT_TRUE(WaitUntil([&] { return device.FtpRunning() && device.FtpPort() != 0; }));
    const std::uint16_t port = device.FtpPort();
    EXPECT_EQ(Put(port, "ras.bin", "V2\n", "6381"), CURLE_OK);
    ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return device.Variable("firmware") == "V2"; }));
    if (stayOpen) {
      ASSERT_TRUE(WaitUntil([&] { return device.FtpRunning(); }));
      EXPECT_EQ(Download(port, "rom-0").body, "x");
    } else {
      EXPECT_FALSE(device.FtpRunning());
    }
  }
  // stay-open does not accept "yes"; Parse throws ProfileError.
  EXPECT_THROW(DeviceProfile::Parse("[ftp]\nstay-open = yes\n", "test"), ProfileError);
}

namespace {

// A device told by its console to fetch a file from a server (another device's FTP side here):
// the URL is built from the line's groups.
std::string FetchingProfile() {
  // The match has three groups: %1% is the file name, %2% the FTP password and %3% the port, all
  // substituted into the fetch settings. fetch-into names the variable that holds what was
  // fetched, and the reply shows it through %fetched-image%.
  return "[device]\nlogin-style = password-only\nreboot-time = 300\n"
         "[vars]\nfirmware = V1.0(AA.1) | 01/01/2008\n"
         "[command show version]\nreply = Firmware version : %firmware%\n"
         "[command update *]\n"
         "match = ^update (\\S+) (\\S+) (\\S+)$\n"
         "action = fetch\n"
         "fetch-url = ftp://127.0.0.1:%3%/%1%\n"
         "fetch-user = admin\n"
         "fetch-password = %2%\n"
         "fetch-into = fetched-image\n"
         "reply = Download: %fetched-image%\n"
         "[command reload]\naction = reboot\n";
}

}  // namespace

// A second ConsoleServer acts only as the FTP server the device fetches from. A failed fetch
// replies with "Download: error: " and a reboot keeps the old firmware. A good fetch changes the
// firmware only at the next reboot, to the fetched file's first line.
TEST(DevsimFetch, TheFetchedFilesFirstLineBecomesTheFirmwareAtTheNextReboot) {
  ConsoleServer server(DeviceProfile::Parse(kFtpProfile, "test"));
  server.Start();
  ConsoleServer device(DeviceProfile::Parse(FetchingProfile(), "test"));
  device.Start();
  const std::string port = std::to_string(server.FtpPort());

  // A wrong password or a missing file: the error shows, and a reboot keeps the firmware.
  const std::string refused = Ask(device.Port(), "6381", "update rom-t wrong " + port);
  // rfind with start position 0 matches only at the start, so the comparison with 0 is a
  // starts-with check.
  EXPECT_EQ(refused.rfind("Download: error: ", 0), 0u) << refused;
  EXPECT_EQ(Ask(device.Port(), "6381", "update missing 6381 " + port).rfind("Download: error: ", 0),
            0u);
  // reload reboots without a prompt, so Ask gets "" when the session closes.
  EXPECT_EQ(Ask(device.Port(), "6381", "reload"), "");
  ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 1; }));
  EXPECT_EQ(device.Variable("firmware"), "V1.0(AA.1) | 01/01/2008");

  EXPECT_EQ(Ask(device.Port(), "6381", "update rom-t 6381 " + port),
            "Download: rom-t of V2.0(AB.1) | 01/06/2009\r\nras> ");
  EXPECT_EQ(device.Variable("firmware"), "V1.0(AA.1) | 01/01/2008") << "until the reboot";
  EXPECT_EQ(Ask(device.Port(), "6381", "reload"), "");
  ASSERT_TRUE(WaitUntil([&] { return device.BootCount() == 2; }));
  EXPECT_EQ(Ask(device.Port(), "6381", "show version"),
            "Firmware version : rom-t of V2.0(AB.1) | 01/06/2009\r\nras> ");
}

// Parse rejects a fetch rule with no fetch-url, and one whose URL names a group the match does not
// have: %2% against a single group.
TEST(DevsimFetch, AFetchNeedsAUrlWhoseGroupsTheMatchHas) {
  EXPECT_THROW(DeviceProfile::Parse("[command update]\naction = fetch\n", "test"), ProfileError);
  EXPECT_THROW(DeviceProfile::Parse("[command update *]\nmatch = ^update (\\S+)$\naction = fetch\n"
                                    "fetch-url = ftp://h/%2%\n",
                                    "test"),
               ProfileError)
      << "a group the match does not have";
}
