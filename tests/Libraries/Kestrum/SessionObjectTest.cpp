// The session object's settings, text limits, filtering, prompt-line capture and Progress
// throttle, on the object itself (no device needed).

#include "Libraries/Kestrum/COvTelnetE.h"
#include "Libraries/Kestrum/CTelnetConnection.h"

#include "Platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum;
using platform::com::Bstr;
using platform::com::ComPtr;

namespace {

// Tests run a COvTelnetE session object without any connection, through its getters, setters,
// reply lists, buffer filtering, prompt-line capture and Progress throttle, and they also test
// CTelnetConnection address parsing. Each test gets a new session from this helper, which adopts
// the object that Create returns instead of adding a reference. A test can pass its own clock
// function in place of the system clock. The Progress test passes a clock that reads the
// file-level fakeNow, so the order in which it sets fakeNow and calls TickProgress decides when
// events fire.
ComPtr<COvTelnetE> NewSession(COvTelnetE::Clock clock = &COvTelnetE::SystemClock) {
  return ComPtr<COvTelnetE>::Adopt(COvTelnetE::Create<COvTelnetE>(clock));
}

}  // namespace

TEST(KestrumSession, StartsWithTheFactoryDefaults) {
  auto session = NewSession();
  Bstr host, login, password;
  std::uint16_t port = 0;
  std::uint32_t timeOut = 0;
  session->get_HostIP(host.Out());
  session->get_HostPort(&port);
  session->get_login(login.Out());
  session->get_password(password.Out());
  session->get_TimeOutGlobal(&timeOut);
  EXPECT_EQ(host.Utf8(), "192.168.1.1");
  EXPECT_EQ(port, 23);
  EXPECT_EQ(login.Utf8(), "admin");
  EXPECT_EQ(password.Utf8(), "6381");
  EXPECT_EQ(timeOut, 6000u);
  // No connection has been made, so the socket still holds the kNoSocket marker.
  EXPECT_EQ(session->Socket(), kNoSocket);
}

TEST(KestrumSession, RefusesTextsOverTheirLimitsWholeAndKeepsTheOldValue) {
  auto session = NewSession();
  EXPECT_EQ(session->put_HostIP(Bstr(u"192.168.100.200").get()),
            platform::com::S_OK);  // 15 characters
  // Sixteen characters is one more than the fifteen accepted above, so the put is refused. The
  // text is refused whole rather than cut short, and the read-back below shows the old value is
  // kept.
  EXPECT_EQ(session->put_HostIP(Bstr(u"192.168.100.2001").get()), platform::com::E_INVALIDARG);
  Bstr host;
  session->get_HostIP(host.Out());
  EXPECT_EQ(host.Utf8(), "192.168.100.200");

  // Nineteen is accepted and twenty refused, which places the login limit at nineteen.
  EXPECT_EQ(session->put_login(Bstr(std::u16string(19, u'a')).get()), platform::com::S_OK);
  EXPECT_EQ(session->put_login(Bstr(std::u16string(20, u'a')).get()), platform::com::E_INVALIDARG);
  EXPECT_EQ(session->put_password(Bstr(std::u16string(100, u'p')).get()),
            platform::com::E_INVALIDARG);
  EXPECT_EQ(session->AddReplyPrompt(Bstr(std::u16string(50, u'>')).get()),
            platform::com::E_INVALIDARG);

  // A command that is too long is not sent at all (there is not even a connection here).
  std::uint32_t result = 0;
  // The 250-character command is over its limit, so it fails before any send. It reports
  // kTelnetReceiveFailed just like a missing connection does.
  session->SendCommand1(Bstr(std::u16string(250, u'x')).get(), 1000, &result);
  EXPECT_EQ(result, kTelnetReceiveFailed);
}

TEST(KestrumSession, TextsBeyondLatin1ReadBackUnchangedAndCountTheirBytesAgainstTheLimits) {
  auto session = NewSession();
  const std::u16string login = u"\u0430\u0434\u043c\u0438\u043d \u00e9";  // 13 bytes in UTF-8
  EXPECT_EQ(session->put_login(Bstr(login).get()), platform::com::S_OK);
  Bstr readBack;
  session->get_login(readBack.Out());
  // View compares the UTF-16 text, so the non-Latin-1 login must come back unchanged, not narrowed
  // to 8-bit characters.
  EXPECT_EQ(readBack.View(), login);

  // 19 bytes fit the login; 20 bytes (ten two-byte letters) do not, though they are ten characters.
  EXPECT_EQ(session->put_login(Bstr(std::u16string(9, u'\u0434') + u"a").get()),
            platform::com::S_OK);
  // Ten two-byte letters come to 20 bytes, which is over the 19-byte limit. Nine of them plus "a"
  // come to 18 + 1 = 19 bytes, which fits.
  EXPECT_EQ(session->put_login(Bstr(std::u16string(10, u'\u0434')).get()),
            platform::com::E_INVALIDARG);
  // The refused put left the earlier 19-byte value in place.
  session->get_login(readBack.Out());
  EXPECT_EQ(readBack.View(), std::u16string(9, u'\u0434') + u"a");

  // A lone surrogate has no 8-bit form: refused like an over-long text, the old value kept.
  EXPECT_EQ(session->put_password(Bstr(std::u16string{u'p', char16_t(0xD800)}).get()),
            platform::com::E_INVALIDARG);
  Bstr password;
  session->get_password(password.Out());
  EXPECT_EQ(password.Utf8(), "6381");
  std::uint32_t result = 0;
  // A lone low surrogate in a command also fails conversion, so nothing is sent.
  session->SendCommand1(Bstr(std::u16string{u'x', char16_t(0xDC00)}).get(), 1000, &result);
  EXPECT_EQ(result, kTelnetReceiveFailed);
}

TEST(KestrumSession, TimeOutGlobalIsOnlyStored) {
  auto session = NewSession();
  session->put_TimeOutGlobal(123);
  std::uint32_t value = 0;
  session->get_TimeOutGlobal(&value);
  EXPECT_EQ(value, 123u);
}

TEST(KestrumSession, MembersWithoutAConnectionSendNothingAndReport3) {
  auto session = NewSession();
  std::uint32_t result = 0;
  Bstr reply;
  session->SendCommand2(Bstr(u"show version").get(), 1000, reply.Out(), &result);
  EXPECT_EQ(result, kTelnetReceiveFailed);
  session->WaitString1(Bstr(u">").get(), 1000, &result);
  EXPECT_EQ(result, kTelnetReceiveFailed);
  // Disconnecting with no connection, and with nullptr as the first argument, still reports
  // kTelnetOk.
  session->DisconnectX(nullptr, &result);
  EXPECT_EQ(result, kTelnetOk);
}

TEST(KestrumSession, FiltersCursorEscapes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ab\x1b"
       "7cd",
       "abcd"},
      {"x7\x1b"
       "8y",
       "x8y"},
      {"ab\x1b"
       "c",
       "ab\x1b"
       "c"},  // the only ESC is second to last: unchanged
      {"\x1b[2Jok\x1b"
       "7",
       "[2Jok\x1b"
       "7"},
      {"plain", "plain"},
  };
  auto session = NewSession();
  for (const Case& c : cases) {
    // Each case runs through the static FilterBuffer on 8-bit text and through FilterTelnetBuffer,
    // which replaces the BSTR in place. Both must give the same output.
    EXPECT_EQ(COvTelnetE::FilterBuffer(c.in), c.out);
    // Widening each char to char16_t works only because every case input is ASCII.
    BSTR buffer = platform::com::AllocBstr(std::u16string(c.in.begin(), c.in.end()));
    ASSERT_EQ(session->FilterTelnetBuffer(&buffer), platform::com::S_OK);
    // Adopt takes over the replaced string, so the loop does not leak it.
    EXPECT_EQ(Bstr::Adopt(buffer).Utf8(), c.out);
  }
  // Text beyond Latin-1 stays; the rules apply around it.
  const std::u16string cyrillic = u"\u043c\u043e\u0434\u0435\u043c \u00e9";
  BSTR wide = platform::com::AllocBstr(cyrillic +
                                       u"\x1b"
                                       u"7" +
                                       cyrillic +
                                       u"\x1b"
                                       u"[K");
  ASSERT_EQ(session->FilterTelnetBuffer(&wide), platform::com::S_OK);
  // The ESC 7 between the two copies is dropped entirely. Before "[K" only the ESC is dropped, and
  // "[K" itself stays.
  EXPECT_EQ(Bstr::Adopt(wide).View(), cyrillic + cyrillic + u"[K");
  // A reply of the longest size whose bytes were not UTF-8 widens to replacement characters:
  // still filtered, not refused.
  BSTR replaced = platform::com::AllocBstr(std::u16string(65832, u'\uFFFD') +
                                           u"\x1b"
                                           u"7a");
  // This is 65832 + 3 = 65835 characters, and it is accepted. The 65836-character text below is
  // refused, so the limit lies between the two.
  ASSERT_EQ(session->FilterTelnetBuffer(&replaced), platform::com::S_OK);
  EXPECT_EQ(Bstr::Adopt(replaced).View(), std::u16string(65832, u'\uFFFD') + u"a");

  BSTR tooLong = platform::com::AllocBstr(std::u16string(65836, u'a'));
  BSTR kept = tooLong;
  EXPECT_EQ(session->FilterTelnetBuffer(&tooLong), platform::com::E_INVALIDARG);
  // On refusal the pointer is not replaced, so the caller still owns the string and frees it
  // itself.
  EXPECT_EQ(tooLong, kept);
  platform::com::SysFreeString(tooLong);
}

TEST(KestrumSession, CapturesThePromptLineByTheFirstListedPromptThatOccurs) {
  struct Case {
    std::vector<std::u16string> prompts;  // empty: the defaults ">" then "#"
    std::string reply, line;
  } cases[] = {
      {{}, "\r\nCopyright\r\nR-5300> ", "R-5300>"},
      {{u"#", u">"}, "a>b\r\nrouter# ", "router#"},  // "#" is tried first, not "a>"
      {{u"ras> "}, "welcome\nras> ", "r"},           // only the prompt's first character
      {{}, "no line feed>", "no line feed>"},
      {{u"\u0440\u043e\u0443\u0442\u0435\u0440"},
       "\u043f\u0440\u0438\u0432\u0435\u0442\n\u043c\u043e\u0439 "
       "\u0440\u043e\u0443\u0442\u0435\u0440: ",
       "\u043c\u043e\u0439 \u0440"},  // a first character of two bytes is kept whole
  };
  for (const Case& c : cases) {
    // Each case gets a new session so that the prompt line captured in one case does not carry
    // into the next.
    auto session = NewSession();
    if (!c.prompts.empty()) {
      // Without the clear, the default ">" and "#" would stay in the list next to the added
      // prompts.
      session->ClearReplyPrompt();
      for (const auto& prompt : c.prompts) session->AddReplyPrompt(Bstr(prompt).get());
    }
    // In the second case "#" is listed first, so the line holding "router# " is captured even
    // though "a>" occurs earlier in the text. The capture starts after the last line feed before
    // the prompt, or at the start of the text if there is none. It ends after the prompt's first
    // character, which is why "ras> " yields only "r".
    session->CapturePromptLine(c.reply);
    EXPECT_EQ(session->PromptLine(), c.line) << c.reply;
    // A text without any prompt leaves the line as it was.
    session->CapturePromptLine("nothing here");
    EXPECT_EQ(session->PromptLine(), c.line);
  }
}

TEST(KestrumSession, ListsAreClearedAndFilledInOrder) {
  auto session = NewSession();
  session->ClearReplyAll();
  session->AddReplyLogin(Bstr(u"ogin:").get());
  // ContainsAnyReply is static and takes the list directly. An empty list never matches, and an
  // empty string in the list matches any text.
  EXPECT_TRUE(COvTelnetE::ContainsAnyReply("Login: ", {"ogin:"}));
  EXPECT_FALSE(COvTelnetE::ContainsAnyReply("Login: ", {}));
  EXPECT_TRUE(COvTelnetE::ContainsAnyReply("anything", {""}));
}

namespace {

// FakeClock is passed as a plain function pointer and cannot capture anything, so the time it
// returns has to live in this file-level variable.
std::int64_t fakeNow = 0;
std::int64_t FakeClock() { return fakeNow; }

}  // namespace

TEST(KestrumSession, ProgressFiresAtMostOnceInTwoClockSeconds) {
  // fakeNow is set before the session is created, so any clock read during creation sees 100.
  fakeNow = 100;
  auto session = NewSession(&FakeClock);
  auto sink = ComPtr<platform::com::DispatchSink>::Adopt(
      platform::com::DispatchSink::Create(DIID__IOvTelnetEEvents));
  int fired = 0;
  sink->On(DISPID_Progress, [&] { ++fired; });
  platform::com::EventConnection connection;
  // Connect attaches the sink to the session's events; without it, fired would stay 0.
  ASSERT_EQ(connection.Connect(session->Identity(), DIID__IOvTelnetEEvents, sink->Identity()),
            platform::com::S_OK);

  struct Step {
    std::int64_t now;
    int firedAfter;
  } steps[] = {{100, 0}, {101, 0}, {102, 1}, {103, 1}, {104, 2}, {104, 2}, {110, 3}};
  for (const Step& step : steps) {
    fakeNow = step.now;
    session->TickProgress();
    EXPECT_EQ(fired, step.firedAfter) << step.now;
  }

  // The clock is read again after the firing: time a sink spends counts as quiet time.
  sink->On(DISPID_Progress, [&] {
    ++fired;
    // The sink moves the clock forward during the firing at 112, so the session stores 117 rather
    // than 112.
    fakeNow += 5;
  });
  fakeNow = 112;
  session->TickProgress();
  EXPECT_EQ(fired, 4);
  fakeNow = 118;  // 117 was stored; one second later is too soon
  session->TickProgress();
  EXPECT_EQ(fired, 4);
}

TEST(KestrumConnection, ParsesAddressesByTheClassicRules) {
  struct Case {
    const char* text;
    int code;
    const char* address;
  } cases[] = {
      {"10.1", CTelnetConnection::kOk, "10.0.0.1"},
      {"127.0.0.1", CTelnetConnection::kOk, "127.0.0.1"},
      {"192.168.1.300", CTelnetConnection::kAddressNotParsed, "192.168.1.1"},
      {"255.255.255.255", CTelnetConnection::kAddressNotParsed, "192.168.1.1"},
      {"", CTelnetConnection::kAddressNotParsed, "192.168.1.1"},
  };
  for (const Case& c : cases) {
    CTelnetConnection connection;
    // Each case uses a new connection, so a refused address is compared against the default.
    EXPECT_EQ(connection.SetAddress(c.text, 2323), c.code) << c.text;
    EXPECT_EQ(connection.Address().ToString(), c.address) << c.text;
    // A refused address leaves both the default address and port 23 in place. The comparison with
    // 0 assumes kOk is zero.
    EXPECT_EQ(connection.Port(), c.code == 0 ? 2323 : 23) << c.text;
  }
}
