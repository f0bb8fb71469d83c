/*
 * Drives a ConsoleServer, a simulated device console on loopback TCP, through RawClient
 * connections and checks the bytes that come back and what the server's journal records. Each test
 * builds a device from either the sample profile file or a short profile text, starts it,
 * connects, and then reads replies chunk by chunk or up to a marker. The tests cover the login
 * styles, prompt timing and splitting, holds and delays, line-end handling, session and descriptor
 * limits, and stop/start. Most tests use the Connected helper, which needs the server started
 * before the client dials its port.
 */
#include "tools/devsim/ConsoleServer.h"
#include "tests/tools/devsim/RawClient.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace devsim;
using namespace std::chrono_literals;

namespace {

// Loads the sample profile from the build tree's profile directory; the tests that use it rely on
// its "Login: " prompt and on the admin / 6381 credentials it accepts.
DeviceProfile SampleRouter() {
  return DeviceProfile::Load(std::string(build_paths::kDevsimProfileDir) + "/r5300.profile");
}

// Parses profile text held in memory, passing "test" as the name that Parse takes alongside the
// text, so a test can state its whole device in a few lines.
DeviceProfile ProfileText(const std::string& text) { return DeviceProfile::Parse(text, "test"); }

// A device started on loopback with one client connected to it.
struct Connected {
  // Forwards any arguments to the ConsoleServer constructor; the client's initializer then starts
  // the device and dials its port. This works only because device is declared before client, since
  // members initialize in declaration order whatever order the list shows.
  template <typename... Arguments>
  explicit Connected(Arguments&&... arguments)
      : device(std::forward<Arguments>(arguments)...), client(Started(device)) {}

  // Start must run before Port is read, so the client dials the port that was chosen at start.
  static std::uint16_t Started(ConsoleServer& device) {
    device.Start();
    return device.Port();
  }

  ConsoleServer device;
  // Declared after device, so it is destroyed first: the connection closes while the server still
  // runs.
  RawClient client;
};

}  // namespace

// Each reply must come in one read together with its prompt, which is why single ReadChunk calls
// are compared whole. The journal then holds every received byte of the session in order,
// credentials included.
TEST(DevsimConsole, LoginAndPasswordThenCommandsEndWithThePromptInTheSameWrite) {
  Connected connected(SampleRouter());
  // The structured binding gives references to the helper's two members, not copies.
  auto& [device, client] = connected;
  ASSERT_TRUE(client.Connected());

  const auto greeting = client.ReadUntil("Login: ");
  EXPECT_NE(greeting.find("R-5300 ADSL2+ Router\r\n"), std::string::npos);
  client.Send("admin\r");
  EXPECT_NE(client.ReadUntil("Password: ").find("Password: "), std::string::npos);
  client.Send("6381\r");
  const auto welcome = client.ReadUntil("ras> ");
  EXPECT_TRUE(welcome.ends_with("\r\nras> ")) << welcome;

  client.Send("sys atsh\r");
  const auto atsh = client.ReadChunk();
  ASSERT_TRUE(atsh);
  EXPECT_TRUE(atsh->starts_with("RAS version            : V2.0(AB.1) | 01/06/2009\r\n")) << *atsh;
  EXPECT_NE(atsh->find("Product Model          : R-5300\r\n"), std::string::npos);
  EXPECT_TRUE(atsh->ends_with("\r\nras> ")) << *atsh;

  client.Send("show version\r");
  EXPECT_EQ(client.ReadChunk(), "Product model : R-5300\r\nFirmware version : V2.0(AB.1)\r\nras> ");
  client.Send("no such thing\r");
  EXPECT_EQ(client.ReadChunk(), "Invalid command, type ? for help\r\nras> ");
  // An empty line gets a bare line end and the prompt, not an error.
  client.Send("\r");
  EXPECT_EQ(client.ReadChunk(), "\r\nras> ");

  // "sys quit" ends the session from the device side; once WaitClosed sees that, the journal holds
  // the quit line too.
  client.Send("sys quit\r");
  EXPECT_TRUE(client.WaitClosed());
  EXPECT_EQ(device.Journal().Received(),
            "admin\r6381\rsys atsh\rshow version\rno such thing\r\rsys quit\r");
}

TEST(DevsimConsole, PasswordOnlyAsksNoLogin) {
  // With password-only the first thing sent is the password prompt, and the right password gets
  // the prompt with no banner.
  Connected connected(ProfileText("[device]\nlogin-style = password-only\npassword = secret\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "Password: ");
  client.Send("secret\r");
  EXPECT_EQ(client.ReadChunk(), "\r\nras> ");
}

// The menu style asks only for a password, then shows numbered menus. The find_first_of checks
// keep '>' and '#' out of both menus, so only the interpreter's prompt carries them.
TEST(DevsimConsole, MenuNeedsMaintenanceThenCommandInterpreter) {
  Connected connected(ProfileText("[device]\nlogin-style = menu\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "Password: ");
  client.Send("6381\r");
  const auto menu = client.ReadUntil("Number: ");
  EXPECT_NE(menu.find("24. System Maintenance"), std::string::npos);
  EXPECT_NE(menu.find("Communications"), std::string::npos);
  EXPECT_EQ(menu.find_first_of(">#"), std::string::npos);

  // Choices end in CR LF here; choice 7 must bring the main menu back, and 24 then 8 must lead
  // into the interpreter.
  client.Send("7\r\n");
  EXPECT_NE(client.ReadUntil("Number: ").find("Main Menu"), std::string::npos);
  client.Send("24\r\n");
  const auto maintenance = client.ReadUntil("Number: ");
  EXPECT_NE(maintenance.find("8. Command Interpreter Mode"), std::string::npos);
  EXPECT_EQ(maintenance.find_first_of(">#"), std::string::npos);
  client.Send("8\r\n");
  EXPECT_EQ(client.ReadUntil("ras> "), "\r\nras> ");
  // In the interpreter the menu numbers are plain unknown commands.
  client.Send("24\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "Invalid command\r\nras> ");
}

// Password and both menu choices arrive in one write before any prompt; the device must still take
// them one line at a time and end at the interpreter prompt.
TEST(DevsimConsole, MenuTakesPasswordAndChoicesSentBlindInOneWrite) {
  Connected connected(ProfileText("[device]\nlogin-style = menu\n"));
  auto& [device, client] = connected;
  client.Send("6381\r24\r8\r");
  const auto all = client.ReadUntil("ras> ");
  EXPECT_TRUE(all.ends_with("\r\nras> ")) << all;
  EXPECT_NE(all.find("System Maintenance"), std::string::npos);
}

TEST(DevsimConsole, BadCredentialsAreRefusedWithTheCredentialPromptAgain) {
  // Each case gives a login style, the bad input for one attempt, and the text that has to show
  // the refusal. With login-attempts = 2, the second bad attempt closes the session.
  const struct {
    const char* style;
    const char* send;
    const char* refusedWith;  // a text each client takes for a failed login
  } cases[] = {
      {"login-password", "admin\rwrong\r", "Login: "},
      {"login-password", "root\r6381\r", "Login: "},
      {"password-only", "wrong\r", "Password: \r\nPassword: "},
      {"menu", "wrong\r", "Password: \r\nPassword: "},
  };
  for (const auto& c : cases) {
    Connected connected(
        ProfileText(std::string("[device]\nlogin-style = ") + c.style + "\nlogin-attempts = 2\n"));
    auto& [device, client] = connected;
    // Waits for the first credential prompt the style shows: "Login: " for login-password,
    // "Password: " for the others.
    client.ReadUntil(c.style == std::string("login-password") ? "Login: " : "Password: ");
    client.Send(c.send);
    const auto refusal = client.ReadUntil(c.refusedWith);
    EXPECT_NE(refusal.find(c.refusedWith), std::string::npos) << c.style << ": " << refusal;
    // A refusal must never contain the shell prompt.
    EXPECT_EQ(refusal.find("ras>"), std::string::npos) << c.style;
    // The second bad attempt is the last one allowed: the console hangs up.
    client.Send(c.send);
    EXPECT_TRUE(client.WaitClosed()) << c.style;
  }
}

// A password set in one session must outlast that session: the first client closes at the end of
// its block, ConsoleServer reports the new password, and a fresh connection has to log in with it.
TEST(DevsimConsole, ChangedPasswordHoldsForTheNextLogin) {
  ConsoleServer device(SampleRouter());
  device.Start();
  {
    RawClient client(device.Port());
    LogIn(client, "admin", "6381");
    client.ReadUntil("ras> ");
    client.Send("sys password n3w\r");
    EXPECT_EQ(client.ReadUntil("ras> "), "OK\r\nras> ");
  }
  EXPECT_EQ(device.Password(), "n3w");
  RawClient client(device.Port());
  LogIn(client, "admin", "n3w");
  EXPECT_TRUE(client.ReadUntil("ras> ").ends_with("\r\nras> "));
}

// A 1500 ms delay on the rule means a 200 ms read gets nothing; the ReadUntil that follows waits
// out the rest of the delay.
TEST(DevsimConsole, DelayHoldsTheReplyBack) {
  Connected connected(
      ProfileText("[device]\nlogin-style = none\n[command slow]\ndelay = 1500\nreply = done\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "ras> ");
  client.Send("slow\r");
  EXPECT_FALSE(client.ReadChunk(200ms)) << "the reply came before its delay";
  EXPECT_EQ(client.ReadUntil("ras> "), "done\r\nras> ");
}

// The test decides how long the device is busy with a line: nothing comes back, nor for the lines
// after it, until the hold is released; the journal says when the wait began and ended.
TEST(DevsimConsole, AHeldReplyWaitsForItsReleaseAndTheLinesBehindItWaitToo) {
  // The process id in the file name keeps concurrent test processes apart; the file is removed
  // before the run and again after it.
  const auto file = std::filesystem::temp_directory_path() /
                    ("devsim-hold-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  {
    // "show *" supplies the reply, and the hold section, named "cable", catches the exact quoted
    // line before that reply goes out.
    Connected connected(
        ProfileText("[device]\nlogin-style = none\n[command show *]\nreply = Link up\n"
                    "[hold show \"cable\"]\nname = cable\n[command other]\nreply = other\n"));
    auto& [device, client] = connected;
    device.Journal().OpenFile(file);
    EXPECT_EQ(client.ReadChunk(), "ras> ");
    client.Send("show \"cable\"\r");
    // Waiting until the line is held makes sure "other" arrives while the device is busy.
    ASSERT_TRUE(device.Holds().WaitForHeld("cable", 5s));
    client.Send("other\r");
    EXPECT_FALSE(client.ReadChunk(300ms)) << "a busy device answers nothing";
    EXPECT_EQ(device.Holds().Holding("cable"), 1u);
    // Input keeps being read and journaled during a hold; only the answers wait.
    EXPECT_TRUE(device.Journal().WaitFor("other\r", 5s)) << "what comes meanwhile is read";

    device.Holds().Release("cable");
    // On release, both pending answers go out in arrival order, each followed by its prompt.
    EXPECT_EQ(client.ReadUntil("other\r\nras> "), "Link up\r\nras> other\r\nras> ");
    EXPECT_EQ(device.Holds().Holding("cable"), 0u);
    client.Send("show \"cable\"\r");
    EXPECT_EQ(client.ReadChunk(), "Link up\r\nras> ") << "a released hold holds no more";
    // Holding counts lines held right now and drops back to 0 on release; HeldCount counts holds
    // ever taken, so it stays at 1 after the second, unheld run.
    EXPECT_EQ(device.Holds().HeldCount("cable"), 1u);
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The journal file escapes the quote character as \x22 in the hold entries and tags each entry
  // with its session number.
  EXPECT_NE(text.str().find(" #1 held cable: show \\x22cable\\x22\n"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find(" #1 released cable\n"), std::string::npos) << text.str();
  std::filesystem::remove(file);
}

// No wait is endless: a hold nobody releases ends at its limit; a stop ends it at once; padding
// keeps the line busy meanwhile.
TEST(DevsimConsole, AHoldEndsAtItsLimitOrTheStopAndPadsTheLineWhenAsked) {
  {
    // hold-limit = 400 ends a hold that no one releases; padding = 50 sends a NUL every 50 ms
    // during the hold. Up to 8 could fit in 400 ms, but the check asks for 3 to leave room for
    // scheduling.
    Connected connected(
        ProfileText("[device]\nlogin-style = none\nhold-limit = 400\n"
                    "[command slow]\nreply = done\n[hold slow]\nname = never\npadding = 50\n"));
    auto& [device, client] = connected;
    EXPECT_EQ(client.ReadChunk(), "ras> ");
    const auto sent = std::chrono::steady_clock::now();
    client.Send("slow\r");
    const std::string reply = client.ReadUntil("ras> ");
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
    ASSERT_TRUE(reply.ends_with("done\r\nras> ")) << reply;
    // The padding is whatever came before the reply text: the reply's length minus the length of
    // "done\r\nras> ".
    const std::string padding = reply.substr(0, reply.size() - std::string("done\r\nras> ").size());
    EXPECT_GE(padding.size(), 3u) << "a NUL every 50 ms";
    EXPECT_EQ(padding.find_first_not_of('\0'), std::string::npos);
    EXPECT_TRUE(device.Holds().Released("never")) << "a lapsed hold holds no more";
  }
  // Without a hold limit only Stop ends this hold, and Stop has to return within 2 s and close the
  // session.
  Connected connected(ProfileText("[device]\nlogin-style = none\n[hold slow]\nname = never\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "ras> ");
  client.Send("slow\r");
  ASSERT_TRUE(device.Holds().WaitForHeld("never", 5s));
  const auto stopped = std::chrono::steady_clock::now();
  device.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
  EXPECT_TRUE(client.WaitClosed());
}

// split-delay = 300 sends a split prompt as two writes 300 ms apart, so two reads see "ra" and
// then "s> ". prompt-mode = none sends the reply and then nothing, so a 300 ms read stays empty.
TEST(DevsimConsole, SplitPromptNeverArrivesWholeInOneRead) {
  Connected connected(
      ProfileText("[device]\nlogin-style = none\nsplit-delay = 300\n"
                  "[command show]\nprompt-mode = split\nreply = text\n"
                  "[command hang]\nprompt-mode = none\nreply = no prompt\n"));
  auto& [device, client] = connected;
  client.ReadUntil("ras> ");
  client.Send("show\r");
  EXPECT_EQ(client.ReadChunk(), "text\r\nra");
  EXPECT_EQ(client.ReadChunk(), "s> ");
  client.Send("hang\r");
  EXPECT_EQ(client.ReadChunk(), "no prompt\r\n");
  EXPECT_FALSE(client.ReadChunk(300ms));
}

// A device that splits its prompts splits the login prompts and the prompt after the login too.
TEST(DevsimConsole, SplitPromptsCoverTheLogin) {
  // prompt-mode set under [device] applies to the login prompts too, each of them coming in two
  // reads.
  Connected connected(ProfileText(
      "[device]\nlogin-style = login-password\nprompt-mode = split\nsplit-delay = 300\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "Log");
  EXPECT_EQ(client.ReadChunk(), "in: ");
  client.Send("admin\r");
  EXPECT_EQ(client.ReadChunk(), "Passw");
  EXPECT_EQ(client.ReadChunk(), "ord: ");
  client.Send("6381\r");
  EXPECT_EQ(client.ReadChunk(), "\r\nra");
  EXPECT_EQ(client.ReadChunk(), "s> ");
}

// Lines that came in one read are answered one by one, each after the answer delay.
TEST(DevsimConsole, AnswerDelayHoldsBackEveryAnswerLoginIncluded) {
  // answer-delay = 300 applies to each line on its own. Two lines in one write get answers about
  // 300 ms and 600 ms later, so a 150 ms read before each answer stays empty.
  Connected connected(ProfileText("[device]\nlogin-style = password-only\nanswer-delay = 300\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "Password: ");
  client.Send("6381\r24\r");
  EXPECT_FALSE(client.ReadChunk(150ms)) << "the login was answered before its delay";
  EXPECT_EQ(client.ReadUntil("ras> "), "\r\nras> ");
  EXPECT_FALSE(client.ReadChunk(150ms)) << "the second line was answered with the first";
  EXPECT_EQ(client.ReadUntil("ras> "), "Invalid command\r\nras> ");
}

// first-reply is used only for the first run of the command in a session; later runs get the reply
// lines joined by CR LF.
TEST(DevsimConsole, FirstReplyAnswersOnlyTheFirstRunOfASession) {
  Connected connected(
      ProfileText("[device]\nlogin-style = none\n"
                  "[command sys atsh]\nfirst-reply = Product Model : X\n"
                  "reply = Product Model : X\nreply = F/W version : Y\n"));
  auto& [device, client] = connected;
  client.ReadUntil("ras> ");
  client.Send("sys atsh\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "Product Model : X\r\nras> ");
  client.Send("sys atsh\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "Product Model : X\r\nF/W version : Y\r\nras> ");
}

// A pager: the listing stops after its first page, and only a line with nothing on it brings the
// rest with the prompt. Without a rule that holds, an empty line gets the bare prompt (never the
// catch-all prefix's reply) and counts as no line.
TEST(DevsimConsole, EmptyLineRulesAnswerAPagersNextPage) {
  Connected connected(
      ProfileText("[device]\nlogin-style = none\ndrop-on-line = 3\n"
                  "[command list]\nreply = page one\nprompt-mode = none\nset = page 2\n"
                  "[empty-line]\nwhen = page=2\nreply = page two\nset = page 1\n"
                  "[command *]\nreply = any\n"));
  auto& [device, client] = connected;
  client.ReadUntil("ras> ");
  // Each line sent, and what the device says to it up to the prompt (the first page: its end).
  const std::pair<const char*, const char*> exchanges[] = {
      {"\r", "\r\nras> "},
      {"list\r", "page one\r\n"},
      {"\r", "page two\r\nras> "},
      {"\r", "\r\nras> "},
      // The empty lines did not count: line 2 is answered, line 3 dropped.
      {"other\r", "any\r\nras> "},
  };
  for (const auto& [line, said] : exchanges) {
    client.Send(line);
    // ReadUntil returns everything up to and including the marker, so equality also proves nothing
    // extra came before it.
    EXPECT_EQ(client.ReadUntil(said), said) << line;
  }
  client.Send("last\r");
  client.ReadUntil("ras> ");
  EXPECT_TRUE(client.ClosedSeen());
}

// action = drop closes the session without a reply, so ReadUntil returns empty on the close; the
// line is still journaled.
TEST(DevsimConsole, DropCommandClosesWithoutAReply) {
  Connected connected(
      ProfileText("[device]\nlogin-style = none\n[command pull plug]\naction = drop\n"));
  auto& [device, client] = connected;
  client.ReadUntil("ras> ");
  client.Send("pull plug\r");
  const auto rest = client.ReadUntil("ras> ");
  EXPECT_TRUE(client.ClosedSeen());
  EXPECT_EQ(rest, "");
  EXPECT_TRUE(device.Journal().WaitFor("pull plug\r", 1s));
}

// A test waits for the sessions to end, not for a line that a hung-up session never sends: once
// a session has ended, from either side, every byte it received is in the journal.
TEST(DevsimConsole, TheJournalKnowsWhichSessionsHaveEnded) {
  // Sessions are numbered 1, 2, … in order of connection. WaitForAllClosed is true at once with no
  // sessions, false while any is open, and stays true whichever side ended them.
  ConsoleServer device(
      ProfileText("[device]\nlogin-style = none\n[command pull plug]\naction = drop\n"));
  device.Start();
  EXPECT_TRUE(device.Journal().WaitForAllClosed(0ms)) << "no session yet";
  RawClient dropped(device.Port());
  RawClient leaving(device.Port());
  dropped.ReadUntil("ras> ");
  leaving.ReadUntil("ras> ");
  dropped.Send("pull plug\r");
  EXPECT_TRUE(dropped.WaitClosed());
  leaving.Send("last words\r");
  leaving.ReadUntil("ras> ");
  EXPECT_FALSE(device.Journal().WaitForAllClosed(50ms)) << "the second client is still there";
  leaving.Close();
  ASSERT_TRUE(device.Journal().WaitForAllClosed(5s));
  EXPECT_TRUE(device.Journal().Closed(1));
  EXPECT_TRUE(device.Journal().Closed(2));
  EXPECT_FALSE(device.Journal().Closed(3)) << "never opened";
  EXPECT_EQ(device.Journal().Received(1), "pull plug\r");
  EXPECT_EQ(device.Journal().Received(2), "last words\r");
  // Clear drops the recorded bytes but keeps each session's closed state.
  device.Journal().Clear();
  EXPECT_TRUE(device.Journal().Closed(1)) << "clearing the bytes keeps the sessions";
}

TEST(DevsimConsole, EveryLineEndCountsOnceEvenSplitAcrossWrites) {
  // Each case is one line end. CR LF and CR NUL must count as a single end: if the second byte
  // were taken as a line of its own, an extra bare prompt would come before the "Invalid command"
  // answer to "end".
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR", "show\r"},
      {"LF", "show\n"},
      {"CR LF", "show\r\n"},
      {"CR NUL", std::string("show\r\0", 6)},
  };
  for (const auto& c : cases) {
    Connected connected(
        ProfileText("[device]\nlogin-style = none\n[command show]\nreply = shown\n"));
    auto& [device, client] = connected;
    client.ReadUntil("ras> ");
    // Byte by byte, the way a client that sends one byte per call does; then a marker line.
    for (char byte : c.bytes) {
      client.Send(std::string_view(&byte, 1));
      std::this_thread::sleep_for(5ms);
    }
    client.Send("end\r");
    const auto replies = client.ReadUntil("Invalid command\r\nras> ");
    EXPECT_EQ(replies, "shown\r\nras> Invalid command\r\nras> ") << c.name;
    EXPECT_EQ(device.Journal().Received(), c.bytes + "end\r") << c.name;
  }
}

// A line of 200012 bytes before its CR runs past the line bound and must get the unknown-command
// answer even though it starts with a known command; the next short line is served normally.
TEST(DevsimConsole, LongLinesAreBoundedAndAnsweredAsUnknown) {
  Connected connected(SampleRouter());
  auto& [device, client] = connected;
  LogIn(client, "admin", "6381");
  client.ReadUntil("ras> ");
  // A line whose head is a known command still is not one when it runs past the bound.
  client.Send("show version" + std::string(200000, 'A') + "\r");
  EXPECT_TRUE(
      client.ReadUntil("ras> ", 10s).ends_with("Invalid command, type ? for help\r\nras> "));
  client.Send("show version\r");
  EXPECT_TRUE(client.ReadUntil("ras> ").starts_with("Product model : R-5300"));
  // The journal keeps every byte, even the ones past the bound: 11 for the login, 12 + 200000 + 1
  // for the long line, 13 for the last line.
  EXPECT_EQ(device.Journal().Received().size(),
            std::string("admin\r6381\r").size() + 12 + 200000 + 1 + 13);
}

// Three clients misbehave in turn: one leaves with most of an 8 MiB reply unread, one sends 4096
// arbitrary bytes with no line end and leaves, and one leaves before reading its prompts. A fourth
// must still get normal service.
TEST(DevsimConsole, SurvivesClientsThatLeaveMidReplyOrSendRubbish) {
  DeviceProfile profile = ProfileText("[device]\nlogin-style = none\n");
  // The rule is built in code because an 8 MiB reply is impractical to write as profile text.
  CommandRule huge;
  huge.command = "dump";
  huge.reply = std::string(8 * 1024 * 1024, 'x');
  profile.commands.push_back(huge);
  ConsoleServer device(std::move(profile));
  device.Start();
  {
    RawClient client(device.Port());
    client.ReadUntil("ras> ");
    client.Send("dump\r");
    client.ReadChunk();
  }  // leaves with most of the reply unread
  {
    RawClient client(device.Port());
    std::string rubbish;
    for (int i = 0; i < 4096; ++i) rubbish += static_cast<char>((i * 37) % 256);
    client.Send(rubbish);
  }  // leaves mid-line
  {
    RawClient client(device.Port());
    client.Send("\r\n\r");
  }  // leaves before reading its prompts
  RawClient client(device.Port());
  client.ReadUntil("ras> ");
  client.Send("\r");
  EXPECT_EQ(client.ReadChunk(), "\r\nras> ");
}

// The silent style sends nothing at all, yet it still journals what it receives.
TEST(DevsimConsole, SilentDeviceNeverPromptsButRecordsWhatItHears) {
  Connected connected(ProfileText("[device]\nlogin-style = silent\n"));
  auto& [device, client] = connected;
  client.Send("admin\r");
  EXPECT_TRUE(device.Journal().WaitFor("admin\r", 10s));
  EXPECT_FALSE(client.ReadChunk(300ms));
}

// A greeting is sent even by a silent device, followed by CR LF.
TEST(DevsimConsole, GreetingWithoutAnyLoginPrompt) {
  Connected connected(
      ProfileText("[device]\nlogin-style = silent\ngreeting = Welcome to the box\n"));
  auto& [device, client] = connected;
  EXPECT_EQ(client.ReadChunk(), "Welcome to the box\r\n");
}

TEST(DevsimConsole, EchoRepeatsCommandsAndLoginButNeverThePassword) {
  // No login-style is given, and the test expects login and password prompts. Echo repeats the
  // login name and each command with CR LF, but not the password.
  Connected connected(ProfileText("[device]\necho = yes\n[command show]\nreply = shown\n"));
  auto& [device, client] = connected;
  client.ReadUntil("Login: ");
  client.Send("admin\r");
  EXPECT_EQ(client.ReadUntil("Password: "), "admin\r\nPassword: ");
  client.Send("6381\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "\r\nras> ");
  client.Send("show\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "show\r\nshown\r\nras> ");
}

// The journal file holds each session's bytes quoted with C-style escapes, an open entry with the
// peer address, and a close entry with its reason. Stop runs while both clients are still
// connected, so session 2's close reason is the stop.
TEST(DevsimConsole, JournalKeepsSessionsApartAndWritesItsFile) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("devsim-journal-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  {
    ConsoleServer device(ProfileText("[device]\nlogin-style = none\n"));
    device.Journal().OpenFile(file);
    device.Start();
    RawClient first(device.Port());
    RawClient second(device.Port());
    first.ReadUntil("ras> ");
    second.ReadUntil("ras> ");
    first.Send(std::string("one\r\0\x01\n", 7));
    first.ReadUntil("ras> ");
    second.Send("two\r");
    second.ReadUntil("ras> ");
    // Received(n) returns session n's raw bytes, NUL and control bytes unescaped.
    EXPECT_EQ(device.Journal().Received(1), std::string("one\r\0\x01\n", 7));
    EXPECT_EQ(device.Journal().Received(2), "two\r");
    EXPECT_EQ(device.SessionCount(), 2u);
    device.Stop();
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(" #1 \"one\\r\\0\\x01\\n\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(" #2 \"two\\r\""), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(" #1 open 127.0.0.1:"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(" #2 close server stopped"), std::string::npos) << text.str();
  // Only the owner may read and write the journal file; every other permission bit must be clear.
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::remove(file);
}

TEST(DevsimConsole, ConnectionsPastTheLimitAreClosedAtOnce) {
  // The second constructor argument, 1, limits open sessions: a second connection is accepted and
  // closed, and the first keeps working.
  ConsoleServer device(ProfileText("[device]\nlogin-style = none\n"), 1);
  device.Start();
  RawClient first(device.Port());
  first.ReadUntil("ras> ");
  RawClient second(device.Port());
  EXPECT_TRUE(second.WaitClosed());
  first.Send("\r");
  EXPECT_EQ(first.ReadChunk(), "\r\nras> ");
}

namespace {

// Reads the CPU time used by every thread of the process and converts seconds plus nanoseconds to
// whole milliseconds; for example 2 s and 345678901 ns give 2345 ms.
std::chrono::milliseconds ProcessCpuTime() {
  timespec used{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return std::chrono::milliseconds(std::int64_t{used.tv_sec} * 1000 + used.tv_nsec / 1000000);
}

}  // namespace

// With no descriptor left for accept, a waiting connection keeps the listener readable: the
// server must wait a little and try again, not spin on the failing accept.
TEST(DevsimConsole, RunningOutOfDescriptorsNeitherSpinsNorLosesTheWaitingClient) {
  // The soft descriptor limit is lowered and the rest of the table filled with dups, so the
  // server's accept finds no descriptor free. Connecting an already-open socket needs no new
  // descriptor, so the connection still reaches the listener's queue.
  ConsoleServer device(ProfileText("[device]\nlogin-style = none\n"));
  device.Start();
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(client, 0);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // std::min keeps a soft limit already below 256 from being raised; the hard limit is left as it
  // was.
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> filler;
  // dup repeats until it fails, and errno is saved at once because later calls may change it.
  for (int fd; (fd = ::dup(client)) >= 0;) filler.push_back(fd);
  const int dupError = errno;

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(device.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);

  // The test thread sleeps; only the server's listener could use the processor meanwhile.
  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(1s);
  const auto used = ProcessCpuTime() - before;

  // The descriptors are freed and the limit restored before any ASSERT, so an early return cannot
  // leave the process starved of descriptors.
  for (int fd : filler) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(dupError, EMFILE);
  ASSERT_EQ(connected, 0);
  // Under 250 ms of CPU in a 1 s sleep means the listener waited between failing accepts instead
  // of looping on them.
  EXPECT_LT(used, 250ms) << "the listener spins";

  // With descriptors free again the waiting client is taken and served.
  pollfd readable{client, POLLIN, 0};
  ASSERT_EQ(::poll(&readable, 1, 5000), 1);
  // The buffer is zeroed and recv takes at most 15 bytes, so the data stays NUL-terminated for
  // std::string.
  char prompt[16] = {};
  EXPECT_GT(::recv(client, prompt, sizeof prompt - 1, 0), 0);
  EXPECT_NE(std::string(prompt).find("ras> "), std::string::npos) << prompt;
  ::close(client);
}

// Stop closes open sessions and the listener, and the port then refuses connections. A second Stop
// is expected to pass quietly, and Start afterwards serves again.
TEST(DevsimConsole, StopEndsOpenSessionsAndTheListener) {
  ConsoleServer device(SampleRouter());
  device.Start();
  const auto port = device.Port();
  EXPECT_NE(port, 0);
  RawClient client(port);
  client.ReadUntil("Login: ");
  device.Stop();
  EXPECT_TRUE(client.WaitClosed());
  EXPECT_FALSE(RawClient(port).Connected());
  device.Stop();
  // A stopped device starts again on a new port.
  device.Start();
  RawClient again(device.Port());
  EXPECT_NE(again.ReadUntil("Login: ").find("Login: "), std::string::npos);
}

// Start throws std::runtime_error for an address with an octet above 255, for a host name instead
// of a numeric address, for a second Start while running, and for a port another server already
// holds.
TEST(DevsimConsole, StartRefusesBadAddresses) {
  ConsoleServer device(DeviceProfile{});
  EXPECT_THROW(device.Start("192.168.1.300"), std::runtime_error);
  EXPECT_THROW(device.Start("localhost"), std::runtime_error);
  device.Start();
  EXPECT_THROW(device.Start(), std::runtime_error);
  ConsoleServer other(DeviceProfile{});
  EXPECT_THROW(other.Start("127.0.0.1", device.Port()), std::runtime_error);
}
