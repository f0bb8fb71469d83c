/*
 * Checks the profile reader from outside. Each test builds a DeviceProfile with Parse on inline
 * text, or with Load on a file from the build's profile folders, then reads its public fields and
 * the FindCommand and FindHold lookups. Malformed text must raise ProfileError, whose Line() and
 * what() both name the faulty line. ScaleDelays is checked on copies, so every case starts from
 * the unscaled values. The last tests cover the byte escaping helpers and the defaults of the DHCP
 * sections.
 */
#include "tools/devsim/DeviceProfile.h"
#include "tools/devsim/ConsoleText.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

using namespace devsim;

// Loads the sample file from the build's profile folder, so a change there to the login style, the
// prompt or the identity replies fails here.
TEST(DevsimProfile, SampleRouterLoadsWithItsIdentityReplies) {
  const auto profile =
      DeviceProfile::Load(std::string(build_paths::kDevsimProfileDir) + "/r5300.profile");
  EXPECT_EQ(profile.loginStyle, LoginStyle::LoginPassword);
  EXPECT_EQ(profile.prompt, "ras> ");
  const auto* atsh = profile.FindCommand("sys atsh");
  ASSERT_NE(atsh, nullptr);
  // Searched with find rather than compared, so the reply may carry more lines around these two;
  // its line ends are CR LF.
  EXPECT_NE(atsh->reply.find("RAS version            : V2.0(AB.1) | 01/06/2009\r\nProduct Model    "
                             "      : R-5300\r\n"),
            std::string::npos);
  const auto* version = profile.FindCommand("show version");
  ASSERT_NE(version, nullptr);
  // Compared whole, so this reply holds no trailing line end of its own.
  EXPECT_EQ(version->reply, "Product model : R-5300\r\nFirmware version : V2.0(AB.1)");
  // Menus and replies never show '>' or '#', which clients take for the command prompt.
  for (const auto& rule : profile.commands)
    EXPECT_EQ(rule.reply.find_first_of(">#"), std::string::npos) << rule.command;
  // Joining the four texts lets one find_first_of cover the greeting, the welcome and both menus.
  EXPECT_EQ(
      (profile.greeting + profile.welcome + profile.MenuText() + profile.MaintenanceMenuText())
          .find_first_of(">#"),
      std::string::npos);
}

TEST(DevsimProfile, QuotedValuesKeepBlanksAndEscapes) {
  // Parse with no file name; the greeting key appears twice and both of its values are kept.
  const auto profile = DeviceProfile::Parse(
      "[device]\n"
      "prompt = \"R-5300> \"\n"
      "greeting = line one\n"
      "greeting = \"  line two\\ttab\"\n"
      "echo = yes\n"
      "[command blank \\x41]\n"
      "reply = \"a\\x00b\"\n");
  EXPECT_EQ(profile.prompt, "R-5300> ");
  // Repeated greeting values are joined with CR LF; the quoted second one keeps its two leading
  // blanks, and its \t becomes a tab.
  EXPECT_EQ(profile.greeting, "line one\r\n  line two\ttab");
  EXPECT_TRUE(profile.echo);
  // Unquoted text is taken as written; only quoted text has escapes.
  ASSERT_NE(profile.FindCommand("blank \\x41"), nullptr);
  // The three-argument string keeps the NUL that \x00 produced; a plain literal would stop at it.
  EXPECT_EQ(profile.FindCommand("blank \\x41")->reply, std::string("a\0b", 3));
}

// Three rules: the exact 'sys stdio', and the prefixes 'sys *' and 'sys stdio *'.
TEST(DevsimProfile, ExactCommandWinsThenLongestPrefix) {
  const auto profile = DeviceProfile::Parse(
      "[command sys stdio]\nreply = query\n"
      "[command sys *]\nreply = any sys\n"
      "[command sys stdio *]\nreply = set\n");
  EXPECT_EQ(profile.FindCommand("sys stdio")->reply, "query");
  // 'sys stdio 360' fits both prefixes; the longer 'sys stdio' one wins, so the reply is set.
  EXPECT_EQ(profile.FindCommand("sys stdio 360")->reply, "set");
  // Only the 'sys *' prefix fits this line.
  EXPECT_EQ(profile.FindCommand("sys atsh")->reply, "any sys");
  // When no rule fits, FindCommand returns null rather than a default rule.
  EXPECT_EQ(profile.FindCommand("show version"), nullptr);
}

TEST(DevsimProfile, FaultsNameTheirLine) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"prompt = x\n", 1, "before any section"},
      {"[device]\nlogin-style = telnet\n", 2, "login-style"},
      {"[device]\n# note\nprompt = \"ras> \n", 3, "closing quote"},
      {"[device]\nprompt = \"a\\q\"\n", 2, "bad escape"},
      {"[device]\ncolour = red\n", 2, "unknown key"},
      {"[device]\nprompt = a\nprompt = b\n", 3, "given twice"},
      {"[command x]\n[command x]\n", 2, "given twice"},
      {"[command x]\ndelay = soon\n", 2, "whole number"},
      {"[command x]\ndelay = -5\n", 2, "whole number"},
      {"[command x]\naction = explode\n", 2, "action"},
      {"[hold x]\nname = a b\n", 2, "hold's name"},
      {"[hold x]\nname = a\npadding = -1\n", 3, "whole number"},
      {"[hold x]\nname = a\nlimit = 5\n", 3, "unknown key"},
      {"[hold x]\npadding = 5\n", 1, "needs its name"},
      {"[hold x]\nname = a\n[hold  x ]\nname = b\n", 3, "given twice"},
      {"[hold ]\n", 1, "[hold LINE]"},
      {"[device]\nhold-limit = 0\n", 2, "whole number"},
      {"[command x]\naction = set-password\n", 2, "prefix"},
      {"[modem]\n", 1, "unknown section"},
      {"[device\n", 1, "ends with ]"},
      {"[device]\njust words\n", 2, "key = value"},
      {"[command x]\nwhen = ready\n", 2, "when is"},
      {"[command x]\ncapture = v\n", 2, "prefix"},
      {"[command x]\nreply-0 = a\n", 2, "whole number"},
      {"[command x]\nset = =1\n", 2, "NAME VALUE"},
      {"[command x]\nwhen = a=1\n[command x]\n[command x]\n", 4, "given twice"},
      {"[empty-line]\nreply = a\n[empty-line]\n", 3, "given twice"},
      {"[vars]\nbad name = 1\n", 2, "variable name"},
      {"[http]\n[http]\n", 2, "given twice"},
      {"[route GET nopath]\n", 1, "route"},
      {"[route GET /a]\nstatus = 99\n", 2, "whole number"},
      {"[route GET /a]\n[route GET /a]\n", 2, "given twice"},
      {"[route GET /a]\nwhen = v=1\n[route GET /a]\n[route GET /a]\n", 4, "given twice"},
      {"[route GET /a]\nwhen = ready\n", 2, "when is"},
      {"[route GET /a]\nwhen = v%1%=1\n", 2, "variable of letters"},
      {"[ftp]\nopen = later\n", 2, "open is"},
      {"[ftp]\nfile ../x = y\n", 2, "without a folder"},
      {"[dhcp]\npool = 33\n", 2, "FIRST-LAST"},
      {"[dhcp]\npool = 62-33\n", 2, "below its first"},
      {"[dhcp]\nlease = 0\n", 2, "whole number"},
      {"[dhcp]\n[dhcp]\n", 2, "given twice"},
      {"[dhcp-client]\ntries = 0\n", 2, "whole number"},
      {"[dhcp-client]\ninterval = 31\n", 2, "whole number"},
      {"[dhcp-client]\nserver = 1\n", 2, "unknown key"},
      {"[dhcp-client]\n[dhcp-client]\n", 2, "given twice"},
      {"[command x *]\nmatch = ^x (\\d+\n", 2, "no regular expression"},
      {"[command x *]\nmatch = ^x\nmatch = ^y\n", 3, "given twice"},
      {"[command x *]\nset = slot%1% 1\n", 1, "needs a match"},
      {"[command x *]\nwhen = slot%1%=1\n", 1, "needs a match"},
      {"[command x *]\nmatch = ^x (\\d)$\nreply = %1% %2%\n", 1, "has 1"},
      {"[command x *]\nset = slot%1%.on 1\nmatch = ^x (\\d)$\n", 2, "NAME VALUE"},
  };
  // Every row must throw; getting past Parse means the text was accepted.
  for (const auto& c : cases) {
    try {
      DeviceProfile::Parse(c.text, "test.profile");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ProfileError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.text;
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // rfind from position 0 tests for a prefix: the message must start with the file name given
      // to Parse and the line, as test.profile:3 for the unclosed quote.
      EXPECT_EQ(std::string(error.what()).rfind("test.profile:" + std::to_string(c.line), 0), 0u)
          << error.what();
    }
  }
}

// A test whose wizard runs on a faster clock runs the device's waits at the same fraction.
TEST(DevsimProfile, ScaledDelaysKeepTheirOrderAndTheWritesTheyShape) {
  // Only reboot-time, answer-delay and the slow command's delay are expected to scale. The DHCP
  // ARP check is left at its default, which the scale 1 row shows to be 2000.
  const auto profile = DeviceProfile::Parse(
      "[device]\nreboot-time = 3000\nanswer-delay = 40\nsplit-delay = 50\nhold-limit = 9000\n"
      "[command slow]\ndelay = 2000\nreply = OK\n[command quick]\nreply = OK\n"
      "[hold held]\nname = h\npadding = 100\n");
  // Expected values per scale. At 0.01, 3000 gives 30 and 2000 gives 20, while 40 gives 0.4 and is
  // raised to 1, since a nonzero wait never drops to zero. At 0.0001 every scaled wait is 1.
  const struct {
    double scale;
    int reboot, answer, slow, arpCheck;
  } cases[] = {{1, 3000, 40, 2000, 2000},
               {0.5, 1500, 20, 1000, 1000},
               {0.01, 30, 1, 20, 20},
               {0.0001, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    // ScaleDelays changes the profile in place, so each case works on its own copy.
    DeviceProfile scaled = profile;
    scaled.ScaleDelays(c.scale);
    EXPECT_EQ(scaled.rebootTimeMs, c.reboot) << c.scale;
    EXPECT_EQ(scaled.answerDelayMs, c.answer) << "a wait that was there stays " << c.scale;
    EXPECT_EQ(scaled.FindCommand("slow")->delayMs, c.slow) << c.scale;
    EXPECT_EQ(scaled.dhcp.arpCheckMs, c.arpCheck) << "the first DHCP offer " << c.scale;
    EXPECT_EQ(scaled.FindCommand("quick")->delayMs, 0) << "no wait stays none";
    EXPECT_EQ(scaled.splitDelayMs, 50) << "the split prompt keeps its two writes";
    EXPECT_EQ(scaled.holdLimitMs, 9000) << "a hold's bound is the test's, on the system clock";
    ASSERT_NE(scaled.FindHold("held"), nullptr);
    EXPECT_EQ(scaled.FindHold("held")->paddingMs, 100) << "the padding keeps a line alive";
  }
  // Accepted scales are above 0 and at most 1; 0, a negative value and 1.5 each throw
  // std::invalid_argument.
  for (double bad : {0.0, -1.0, 1.5}) {
    DeviceProfile scaled = profile;
    EXPECT_THROW(scaled.ScaleDelays(bad), std::invalid_argument) << bad;
  }
}

TEST(DevsimProfile, MissingFileIsAnError) {
  // A file Load cannot open is reported as ProfileError, the same type as a parse fault.
  EXPECT_THROW(DeviceProfile::Load("/nonexistent/devsim.profile"), ProfileError);
}

TEST(DevsimTextEscape, RoundTripsEveryByte) {
  std::string all;
  // All 256 byte values, NUL included.
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const auto escaped = EscapeBytes(all);
  // The escaped text holds no CR, LF or NUL, so it fits on one line; the three-argument string is
  // needed to put NUL in the searched set.
  EXPECT_EQ(escaped.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
  EXPECT_EQ(UnescapeBytes(escaped), all);
  // A \x with a single hex digit and a lone trailing backslash are both rejected with nullopt
  // rather than passed through.
  EXPECT_EQ(UnescapeBytes("\\x4"), std::nullopt);
  EXPECT_EQ(UnescapeBytes("end\\"), std::nullopt);
}

// The generated model profiles carry the firmware as a variable and an FTP side on the model's
// port.
TEST(DevsimProfile, ModelProfilesHaveTheirFirmwareVariableAndFtpPort) {
  // Each generated model file, with the FTP port its profile must give.
  const struct {
    const char* model;
    int ftpPort;
  } cases[] = {{"R-5300", 21}, {"SALVANTO", 1221}, {"R-720W", 21}};
  for (const auto& c : cases) {
    const auto profile = DeviceProfile::Load(std::string(build_paths::kDevsimModelProfileDir) +
                                             "/" + c.model + ".profile");
    EXPECT_TRUE(profile.ftp.enabled) << c.model;
    EXPECT_EQ(profile.ftp.port, c.ftpPort) << c.model;
    ASSERT_FALSE(profile.variables.empty()) << c.model;
    // The firmware variable must come first, with a nonempty value.
    EXPECT_EQ(profile.variables.front().name, "firmware");
    EXPECT_FALSE(profile.variables.front().value.empty());
    const auto* atsh = profile.FindCommand("sys atsh");
    ASSERT_NE(atsh, nullptr) << c.model;
    // The identity reply keeps %firmware% unexpanded in the profile; it is filled from the
    // variable when the reply is served.
    EXPECT_NE(atsh->reply.find("%firmware%"), std::string::npos) << c.model;
    std::vector<std::string> files;
    for (const auto& [name, content] : profile.ftp.files) files.push_back(name);
    // The file names are compared as a list, so their order in the profile is checked too.
    EXPECT_EQ(files, (std::vector<std::string>{"rom-t", "rom-0", "config.gz"})) << c.model;
  }
}

// The DHCP side: the pool's host numbers and the lease; defaults when the section says nothing.
TEST(DevsimProfile, TheDhcpSideTakesItsPoolAndLease) {
  // Blanks around the dash are accepted.
  const auto given = DeviceProfile::Parse("[dhcp]\npool = 100 - 150\nlease = 120\n");
  EXPECT_TRUE(given.dhcp.enabled);
  EXPECT_EQ(given.dhcp.poolFirst, 100);
  EXPECT_EQ(given.dhcp.poolLast, 150);
  EXPECT_EQ(given.dhcp.leaseSeconds, 120);
  const auto plain = DeviceProfile::Parse("[dhcp]\n");
  EXPECT_TRUE(plain.dhcp.enabled);
  // A bare [dhcp] section still turns the side on, with the pool 33 to 62.
  EXPECT_EQ(plain.dhcp.poolFirst, 33);
  EXPECT_EQ(plain.dhcp.poolLast, 62);
  // Only a [dhcp] section turns this side on.
  EXPECT_FALSE(DeviceProfile::Parse("[device]\n").dhcp.enabled);
}

TEST(DevsimProfile, TheDhcpClientTakesItsTriesAndInterval) {
  const auto given = DeviceProfile::Parse("[dhcp-client]\ntries = 5\ninterval = 2\n");
  EXPECT_TRUE(given.dhcpClient.enabled);
  EXPECT_EQ(given.dhcpClient.tries, 5);
  EXPECT_EQ(given.dhcpClient.intervalSeconds, 2);
  const auto plain = DeviceProfile::Parse("[dhcp-client]\n");
  EXPECT_TRUE(plain.dhcpClient.enabled);
  // A bare section gives 3 tries at 1-second intervals.
  EXPECT_EQ(plain.dhcpClient.tries, 3);
  EXPECT_EQ(plain.dhcpClient.intervalSeconds, 1);
  // The server section does not turn on the client side.
  EXPECT_FALSE(DeviceProfile::Parse("[dhcp]\n").dhcpClient.enabled);
}
