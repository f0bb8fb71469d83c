// The session object, created by its programmatic identifier from the registered Kestrum.so,
// against the simulated device on loopback.

#include "tests/Libraries/Kestrum/KestrumTestSupport.h"

#include "Platform/com/ConnectionPoint.h"
#include "Platform/com/Variant.h"
#include "tests/Platform/inet/LoopbackPorts.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

using namespace kestrum;
using platform::com::Bstr;
using platform::com::ComPtr;
using namespace std::chrono_literals;

namespace {

class KestrumDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kestrum_test::RunRegsvr32(std::string("/s ") + build_paths::kKestrum), 0);
    session = kestrum_test::CreateByProgId(kProgIdOvTelnetE);
    ASSERT_TRUE(session);
  }
  void TearDown() override { session.reset(); }

  devsim::ConsoleServer& StartDevice(const std::string& deviceSection, unsigned maxSessions = 8) {
    device = std::make_unique<devsim::ConsoleServer>(
        kestrum_test::DeviceProfile(kestrum_test::StandardProfile(deviceSection)), maxSessions);
    device->Start();
    kestrum_test::AimAt(session.get(), *device);
    return *device;
  }
  std::uint32_t Connect() {
    std::uint32_t result = 99;
    EXPECT_EQ(session->ConnectX(&result), platform::com::S_OK);
    return result;
  }
  std::uint32_t SendCommand2(const std::u16string& command, std::string& reply,
                             std::uint32_t timeOut = 2000) {
    std::uint32_t result = 99;
    Bstr text;
    session->SendCommand2(Bstr(command).get(), timeOut, text.Out(), &result);
    reply = text.Utf8();
    return result;
  }

  kestrum_test::RegistryScope scope;
  std::unique_ptr<devsim::ConsoleServer> device;
  ComPtr<IOvTelnetE> session;
};

struct LoginStyle {
  const char* section;
  const char* sent;  // what the device receives during the login
};

class KestrumLoginStyle : public KestrumDevice, public ::testing::WithParamInterface<LoginStyle> {};

std::uint16_t RefusedPort() { return RefusedLoopbackPort(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_P(KestrumLoginStyle, LogsInAndRunsACommand) {
  StartDevice(GetParam().section);
  ASSERT_EQ(Connect(), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), GetParam().sent);

  std::string reply;
  EXPECT_EQ(SendCommand2(u"show version", reply), kTelnetOk);
  EXPECT_NE(reply.find("Firmware version : V2.0(AB.1)"), std::string::npos) << reply;
  EXPECT_NE(reply.find("ras>"), std::string::npos) << reply;
}

std::string LoginStyleName(const ::testing::TestParamInfo<LoginStyle>& info) {
  const char* names[] = {"LoginAndPassword", "PasswordOnly", "Menu"};
  return names[info.index];
}

// Each login style and what the device receives while logging in.
auto LoginStyles() {
  return ::testing::Values(LoginStyle{"login-style = login-password", "admin\r6381\r"},
                           LoginStyle{"login-style = password-only", "6381\r"},
                           LoginStyle{"login-style = menu", "6381\r24\r\n8\r\n"});
}

INSTANTIATE_TEST_SUITE_P(Styles, KestrumLoginStyle, LoginStyles(), LoginStyleName);

TEST_F(KestrumDevice, CredentialPromptAgainGives8) {
  StartDevice("login-style = login-password\npassword = other");
  EXPECT_EQ(Connect(), kTelnetLoginRefused);
}

TEST_F(KestrumDevice, NoCommandPromptAfterTheLoginSendsTheMenuChoicesThenGives9) {
  StartDevice("login-style = password-only");
  session->ClearReplyPrompt();
  session->AddReplyPrompt(Bstr(u"$$").get());
  EXPECT_EQ(Connect(), kTelnetNoConnection);
  EXPECT_EQ(device->Journal().Received(1), "6381\r24\r\n8\r\n");
}

TEST_F(KestrumDevice, NoPasswordPromptAfterTheLoginMeansNoPasswordIsSent) {
  StartDevice("login-style = login-password");
  session->ClearReplyPassword();
  session->AddReplyPassword(Bstr(u"Secret:").get());  // the device asks "Password: " instead
  EXPECT_EQ(Connect(), kTelnetNoConnection);
  // The login, then straight on to the menu choices: the password never goes out.
  EXPECT_EQ(device->Journal().Received(1), "admin\r24\r\n8\r\n");
}

TEST_F(KestrumDevice, AConsoleThatNeverPromptsGives9) {
  StartDevice("login-style = silent\ngreeting = Booting");
  EXPECT_EQ(Connect(), kTelnetNoConnection);
}

TEST_F(KestrumDevice, WithNoPromptTextsADeviceThatHangsUpGives7) {
  // The device serves one session; a first connection takes it, so the session's is closed at once.
  StartDevice("login-style = login-password", 1);
  int first = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(device->Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(first, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  char greeting[64];
  ASSERT_GT(recv(first, greeting, sizeof greeting, 0), 0);  // the device has taken it on
  session->ClearReplyAll();
  EXPECT_EQ(Connect(), kTelnetNoLoginPrompt);
  close(first);
}

TEST_F(KestrumDevice, ARefusedConnectionGives9AndKeepsTheSessionsConnection) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  session->put_HostPort(RefusedPort());
  EXPECT_EQ(Connect(), kTelnetNoConnection);
  std::string reply;
  EXPECT_EQ(SendCommand2(u"show version", reply), kTelnetOk);
}

TEST_F(KestrumDevice, CommandResultsAndTexts) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  device->Journal().Clear();

  // Waiting for another text than the prompt.
  std::uint32_t result = 99;
  Bstr reply;
  session->SendCommand3(Bstr(u"show version").get(), 2000, Bstr(u"Product").get(), reply.Out(),
                        &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_NE(reply.Utf8().find("Product model"), std::string::npos);
  session->WaitString1(Bstr(u"ras>").get(), 2000, &result);  // the rest of that reply, if any
  device->Journal().Clear();

  // A command with a letter outside Latin-1 goes out in UTF-8, the console's code page.
  std::string text;
  EXPECT_EQ(SendCommand2(u"sys \u0434", text), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(), "sys \xd0\xb4\r");

  // A command over 249 bytes is refused whole: nothing reaches the device.
  device->Journal().Clear();
  EXPECT_EQ(SendCommand2(std::u16string(250, u'x'), text), kTelnetReceiveFailed);
  EXPECT_EQ(SendCommand2(std::u16string(125, u'\u0434'), text), kTelnetReceiveFailed);  // 250 bytes
  EXPECT_EQ(SendCommand2(u"show version", text), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(), "show version\r");

  // Byte by byte with a pause after each.
  Bstr paused;
  session->SendCommand4(Bstr(u"show version").get(), 2000, 1, paused.Out(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_NE(paused.Utf8().find("Firmware"), std::string::npos);

  // Silence ends a wait whatever its time-out.
  session->WaitString1(Bstr(u"never").get(), 60000, &result);
  EXPECT_EQ(result, kTelnetTimeout);

  // The device hanging up during a wait.
  EXPECT_EQ(SendCommand2(u"drop", text), kTelnetTimeout);
  EXPECT_EQ(text, "");

  // Writing to a connection the device has closed fails quietly (no SIGPIPE ends the process).
  for (int attempt = 0; attempt < 3; ++attempt) {
    session->SendCommand1(Bstr(u"show version").get(), 1000, &result);
    EXPECT_TRUE(result == kTelnetTimeout || result == kTelnetReceiveFailed) << result;
  }
}

TEST_F(KestrumDevice, RubbishRepliesGiveAResultCodeAndKeepWhatCame) {
  const std::string huge(200000, 'x');
  StartDevice(
      "login-style = password-only\n"
      "[command nul]\nreply = \"before\\0after\"\n"
      "[command bye]\nreply = Bye for now\naction = close\n"
      "[command huge]\nreply = " +
      huge);
  ASSERT_EQ(Connect(), kTelnetOk);
  std::string reply;

  // A zero byte in the write that holds the prompt is padding: it is dropped, and the prompt
  // behind it still ends the reading.
  EXPECT_EQ(SendCommand2(u"nul", reply), kTelnetOk);
  EXPECT_EQ(reply, "beforeafter\r\nras> ");
  EXPECT_EQ(SendCommand2(u"show version", reply), kTelnetOk);

  // Far more than a reply holds: the reply keeps its first 65835 characters, and the chunks
  // past that are still matched, so the wait ends at the prompt.
  std::uint32_t result = 99;
  Bstr text;
  session->SendCommand3(Bstr(u"huge").get(), 7000, Bstr(u">").get(), text.Out(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(text.Utf8(), huge.substr(0, 65835));

  // The device hangs up in the middle of a reply: what came before is handed back (after the
  // blank that ended the prompt of the reply before, when it came in a chunk of its own).
  EXPECT_EQ(SendCommand2(u"bye", reply), kTelnetTimeout);
  EXPECT_TRUE(reply == "Bye for now\r\n" || reply == " Bye for now\r\n") << reply;
}

TEST_F(KestrumDevice, ALoginToADeviceSpeakingRubbishGives9) {
  StartDevice("login-style = silent\ngreeting = \"\\xff\\xfb\\x01\\0\\x80\\x1b[2J\\xc3(\"");
  EXPECT_EQ(Connect(), kTelnetNoConnection);
}

// TCP may cut any write of the device: its login prompts, its prompt after the login and after
// a command, each cut in two writes 400 ms apart, are still recognised.
class KestrumSplitPrompts : public KestrumDevice,
                            public ::testing::WithParamInterface<LoginStyle> {};

TEST_P(KestrumSplitPrompts, APromptSplitOverTwoReadsIsRecognised) {
  StartDevice(std::string(GetParam().section) + "\nprompt-mode = split\nsplit-delay = 400");
  ASSERT_EQ(Connect(), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), GetParam().sent);
  std::string reply;
  EXPECT_EQ(SendCommand2(u"show version", reply), kTelnetOk);
  EXPECT_EQ(reply, "Product model : R-5300\r\nFirmware version : V2.0(AB.1)\r\nras> ");
}

INSTANTIATE_TEST_SUITE_P(Styles, KestrumSplitPrompts, LoginStyles(), LoginStyleName);

// Credentials are typed as console lines: a line end in one would type a line of its own (with
// the password "6381\rsys reboot" the device ran "sys reboot"). Such credentials are a refused
// login, and nothing reaches the device.
struct CredentialCase {
  const char16_t* login;
  const char16_t* password;
};

class KestrumCredentials : public KestrumDevice,
                           public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(KestrumCredentials, AControlCharacterIsARefusedLoginWithNothingSent) {
  StartDevice("login-style = login-password");
  ASSERT_EQ(session->put_login(Bstr(GetParam().login).get()), platform::com::S_OK);
  ASSERT_EQ(session->put_password(Bstr(GetParam().password).get()), platform::com::S_OK);
  EXPECT_EQ(Connect(), kTelnetLoginRefused);
  EXPECT_EQ(device->SessionCount(), 0u);
  EXPECT_EQ(device->Journal().Received(), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, KestrumCredentials,
                         ::testing::Values(CredentialCase{u"admin", u"6381\rsys reboot"},
                                           CredentialCase{u"admin", u"6381\nsys reboot"},
                                           CredentialCase{u"admin",
                                                          u"63\x7f"
                                                          u"81"},
                                           CredentialCase{u"admin\rsys reboot", u"6381"},
                                           CredentialCase{u"ad\tmin", u"6381"}));

TEST_F(KestrumDevice, ReceivesToAFileWithLineFeedsAsCrLf) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  const std::string file = (scope.folder / "reply.txt").string();
  std::uint32_t result = 99;
  session->SendCommand5(Bstr(u"show version").get(), 2000, Bstr::FromUtf8(file).get(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(ReadFile(file), "Product model : R-5300\r\r\nFirmware version : V2.0(AB.1)\r\r\nras> ");
}

TEST_F(KestrumDevice, ANewCaptureFileIsPrivateAndLaterRepliesAppend) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  const std::string file = (scope.folder / "private.txt").string();
  const mode_t previous = umask(0);  // the mode must not depend on the caller's mask
  std::uint32_t result = 99;
  session->SendCommand5(Bstr(u"show version").get(), 2000, Bstr::FromUtf8(file).get(), &result);
  umask(previous);
  EXPECT_EQ(result, kTelnetOk);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  const std::string first = ReadFile(file);
  session->SendCommand5(Bstr(u"show version").get(), 2000, Bstr::FromUtf8(file).get(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(ReadFile(file), first + first);
}

TEST_F(KestrumDevice, TextsBeyondLatin1CrossTheConsoleAsUtf8) {
  StartDevice(
      "login-style = login-password\nlogin = админ\n"
      "password = пароль é\nprompt = \"роутер: \"\n"
      "[command показать]\nreply = модель é");
  session->put_login(Bstr(u"админ").get());
  session->put_password(Bstr(u"пароль é").get());
  session->ClearReplyPrompt();
  session->AddReplyPrompt(Bstr(u"роутер").get());
  ASSERT_EQ(Connect(), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), "админ\rпароль é\r");

  device->Journal().Clear();
  std::string reply;
  EXPECT_EQ(SendCommand2(u"показать", reply), kTelnetOk);
  EXPECT_EQ(device->Journal().Received(), "показать\r");
  EXPECT_EQ(reply, "модель é\r\nроутер: ");

  // A text to wait for is matched as it is, not taken as empty (which every chunk holds).
  std::uint32_t result = 99;
  Bstr text;
  session->SendCommand3(Bstr(u"показать").get(), 1000, Bstr(u"нет").get(), text.Out(), &result);
  EXPECT_EQ(result, kTelnetTimeout);
  EXPECT_EQ(text.Utf8(), "модель é\r\nроутер: ");

  // A file name beyond Latin-1 names the file.
  const std::string file = (scope.folder / "ответ.txt").string();
  session->SendCommand5(Bstr(u"показать").get(), 2000, Bstr::FromUtf8(file).get(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(ReadFile(file), "модель é\r\r\nроутер: ");
}

TEST_F(KestrumDevice, AFileThatCannotBeWrittenGives3AndKeepsTheConsoleInStep) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  // A link at the name is not followed: the file it points to stays as it was.
  const std::string target = (scope.folder / "target.txt").string();
  std::ofstream(target) << "kept";
  const std::string link = (scope.folder / "link.txt").string();
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // A folder that does not exist (the file cannot be opened), a full device (the write fails)
  // and the link.
  for (const std::string& file :
       {(scope.folder / "missing" / "reply.txt").string(), std::string("/dev/full"), link}) {
    std::uint32_t result = 99;
    session->SendCommand5(Bstr(u"show version").get(), 2000, Bstr::FromUtf8(file).get(), &result);
    EXPECT_EQ(result, kTelnetReceiveFailed) << file;
    // The wait still ran to the prompt: the next reply holds only its own text.
    std::string reply;
    EXPECT_EQ(SendCommand2(u"show version", reply), kTelnetOk);
    EXPECT_EQ(reply, "Product model : R-5300\r\nFirmware version : V2.0(AB.1)\r\nras> ") << file;
  }
  EXPECT_EQ(ReadFile(target), "kept");
}

TEST_F(KestrumDevice, DisconnectSendsTheLastCommandAndCloses) {
  StartDevice("login-style = password-only");
  ASSERT_EQ(Connect(), kTelnetOk);
  std::uint32_t result = 99;
  session->DisconnectX(Bstr(u"exit").get(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), "6381\rexit\r");
  session->SendCommand1(Bstr(u"show version").get(), 1000, &result);
  EXPECT_EQ(result, kTelnetReceiveFailed);
}

TEST_F(KestrumDevice, ProgressEventsReachTheClientsSink) {
  StartDevice("login-style = password-only");
  auto sink = ComPtr<platform::com::DispatchSink>::Adopt(
      platform::com::DispatchSink::Create(DIID__IOvTelnetEEvents));
  int progress = 0;
  sink->On(DISPID_Progress, [&] { ++progress; });
  platform::com::EventConnection events;
  ASSERT_EQ(events.Connect(session.get(), DIID__IOvTelnetEEvents, sink->Identity()),
            platform::com::S_OK);
  // The login waits out the device's silence after its prompt (over two seconds), so the
  // calendar clock moves on by at least two between the first and the last tick.
  ASSERT_EQ(Connect(), kTelnetOk);
  EXPECT_GE(progress, 1);
}

TEST_F(KestrumDevice, ReleasingTheObjectClosesItsConnection) {
  // A console of our own, to see the connection end.
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  listen(listener, 1);
  kestrum_test::AimAt(session.get(), devsim::ConsoleServer(kestrum_test::DeviceProfile("")));
  session->put_HostPort(ntohs(address.sin_port));

  bool sawEnd = false;
  std::thread console([&] {
    int peer = accept(listener, nullptr, nullptr);
    send(peer, "Password: ", 10, MSG_NOSIGNAL);
    char byte;
    while (recv(peer, &byte, 1, 0) == 1 && byte != '\r') {
    }
    send(peer, "\r\nok> ", 6, MSG_NOSIGNAL);
    pollfd end{peer, POLLIN, 0};
    while (poll(&end, 1, 10000) == 1) {
      if (recv(peer, &byte, 1, 0) <= 0) {
        sawEnd = true;
        break;
      }
    }
    close(peer);
  });
  EXPECT_EQ(Connect(), kTelnetOk);
  session.reset();
  console.join();
  close(listener);
  EXPECT_TRUE(sawEnd);
}

TEST_F(KestrumDevice, LateBoundCallsByDispidAsAnotherServerMakesThem) {
  StartDevice("login-style = login-password\nlogin = root\npassword = secret");
  auto dispatch = kestrum_test::CreateByProgId<platform::com::IDispatch>(kProgIdOvTelnetE1);
  ASSERT_TRUE(dispatch);

  auto call = [&](platform::com::DISPID id, std::uint16_t flags,
                  std::vector<platform::com::VARIANT> args,
                  platform::com::VARIANT* result = nullptr) {
    platform::com::DISPID put = platform::com::DISPID_PROPERTYPUT;
    const bool isPut = flags == platform::com::DISPATCH_PROPERTYPUT;
    platform::com::DISPPARAMS params{args.data(), isPut ? &put : nullptr,
                                     static_cast<std::uint32_t>(args.size()), isPut ? 1u : 0u};
    return dispatch->Invoke(id, platform::com::IID_NULL, platform::com::LOCALE_USER_DEFAULT, flags,
                            &params, result, nullptr, nullptr);
  };
  Bstr ogin(u"ogin:"), assword(u"assword"), prompt(u">"), host(u"127.0.0.1"), user(u"root"),
      secret(u"secret");
  EXPECT_EQ(call(DISPID_AddReplyLogin, platform::com::DISPATCH_METHOD,
                 {platform::com::VariantBstr(ogin.get())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_AddReplyPassword, platform::com::DISPATCH_METHOD,
                 {platform::com::VariantBstr(assword.get())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_AddReplyPrompt, platform::com::DISPATCH_METHOD,
                 {platform::com::VariantBstr(prompt.get())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_HostIP, platform::com::DISPATCH_PROPERTYPUT,
                 {platform::com::VariantBstr(host.get())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_HostPort, platform::com::DISPATCH_PROPERTYPUT,
                 {platform::com::VariantI4(device->Port())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_login, platform::com::DISPATCH_PROPERTYPUT,
                 {platform::com::VariantBstr(user.get())}),
            platform::com::S_OK);
  EXPECT_EQ(call(DISPID_password, platform::com::DISPATCH_PROPERTYPUT,
                 {platform::com::VariantBstr(secret.get())}),
            platform::com::S_OK);

  std::uint32_t connected = 99;
  EXPECT_EQ(call(DISPID_ConnectX, platform::com::DISPATCH_METHOD,
                 {platform::com::VariantByRef(platform::com::VT_UI4, &connected)}),
            platform::com::S_OK);
  EXPECT_EQ(connected, kTelnetOk);

  Bstr command(u"show version");
  platform::com::Variant result;
  EXPECT_EQ(call(DISPID_SendCommand1, platform::com::DISPATCH_METHOD,
                 {platform::com::VariantUI4(2000), platform::com::VariantBstr(command.get())},
                 result.get()),
            platform::com::S_OK);
  EXPECT_EQ(result->vt, platform::com::VT_UI4);
  EXPECT_EQ(result->ulVal, kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), "root\rsecret\rshow version\r");

  platform::com::Variant login;
  EXPECT_EQ(call(DISPID_login, platform::com::DISPATCH_PROPERTYGET, {}, login.get()),
            platform::com::S_OK);
  ASSERT_EQ(login->vt, platform::com::VT_BSTR);
  EXPECT_EQ(platform::com::BstrView(login->bstrVal), u"root");
}

namespace {

// A console of our own, slow to answer empty lines: each gets its prompt 30 ms after it was
// read, so the two line ends of a command that held one itself get their prompts in two writes.
// "twice" gets its reply and prompt, then a moment later one more prompt in a write of its own (a
// late echo); every other line gets "reply of LINE" and the prompt.
class SlowConsole {
 public:
  SlowConsole() : listener_(BoundLoopbackSocket(port_)) {
    listen(listener_, 1);
    thread_ = std::thread([this] { Serve(); });
  }
  ~SlowConsole() {
    shutdown(listener_, SHUT_RDWR);
    shutdown(peer_.load(), SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  std::uint16_t Port() const { return port_; }
  // Blocks until the extra prompt of the latest "twice" has been written and has had time to
  // arrive.
  void WaitForExtraPrompt() {
    std::unique_lock lock(mutex_);
    written_.wait_for(lock, 10s, [&] { return extraPrompts_ > seen_; });
    seen_ = extraPrompts_;
  }

 private:
  void Serve() {
    const int peer = accept(listener_, nullptr, nullptr);
    if (peer < 0) return;
    peer_ = peer;
    auto write = [&](const std::string& text) {
      send(peer, text.data(), text.size(), MSG_NOSIGNAL);
    };
    write("Password: ");
    std::string line;
    bool loggedIn = false;
    char byte;
    while (recv(peer, &byte, 1, 0) == 1) {
      if (byte != '\r') {
        line += byte;
        continue;
      }
      if (!loggedIn) {
        loggedIn = true;
        write("\r\nras> ");
      } else if (line.empty()) {
        std::this_thread::sleep_for(30ms);
        write("\r\nras> ");
      } else if (line == "twice") {
        write("first\r\nras> ");
        std::this_thread::sleep_for(20ms);
        write("\r\nras> ");
        std::this_thread::sleep_for(100ms);
        std::lock_guard lock(mutex_);
        ++extraPrompts_;
        written_.notify_all();
      } else {
        write("reply of " + line + "\r\nras> ");
      }
      line.clear();
    }
    close(peer);
  }

  std::uint16_t port_ = 0;
  int listener_;
  std::atomic<int> peer_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable written_;
  int extraPrompts_ = 0;
  int seen_ = 0;
};

}  // namespace

TEST_F(KestrumDevice, OutputLeftAfterAReplyDoesNotEndTheNextCommandsReading) {
  SlowConsole console;
  kestrum_test::AimAt(session.get(), devsim::ConsoleServer(kestrum_test::DeviceProfile("")));
  session->put_HostPort(console.Port());
  ASSERT_EQ(Connect(), kTelnetOk);

  // The command and the session's own CR make two empty lines: the reading ends at the first
  // prompt, and the second is still on its way when the next command is asked for.
  std::string reply;
  EXPECT_EQ(SendCommand2(u"\r", reply), kTelnetOk);
  EXPECT_EQ(reply, "\r\nras> ");
  EXPECT_EQ(SendCommand2(u"next", reply), kTelnetOk);
  EXPECT_EQ(reply, "reply of next\r\nras> ");

  // Output that has arrived after a reply, before a reply received to a file.
  EXPECT_EQ(SendCommand2(u"twice", reply), kTelnetOk);
  EXPECT_EQ(reply, "first\r\nras> ");
  console.WaitForExtraPrompt();
  const std::string file = (scope.folder / "next.txt").string();
  std::uint32_t result = 99;
  session->SendCommand5(Bstr(u"next").get(), 2000, Bstr::FromUtf8(file).get(), &result);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(ReadFile(file), "reply of next\r\r\nras> ");

  // And before a reply handed back.
  EXPECT_EQ(SendCommand2(u"twice", reply), kTelnetOk);
  console.WaitForExtraPrompt();
  EXPECT_EQ(SendCommand2(u"last", reply), kTelnetOk);
  EXPECT_EQ(reply, "reply of last\r\nras> ");
}
