/*
 * Runs the built devsim program as a child process and checks it from outside. Program spawns it
 * with standard output and error joined on one pipe, and ReadLine takes the lines it prints. The
 * first of these announces the port it picked, and must be read before a RawClient can connect.
 * Each test then ends the program with a signal, or lets it exit, and checks the exit status, the
 * journal or release files and what it left behind.
 */
#include "tests/tools/devsim/RawClient.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The devsim program run with the given arguments and extra environment entries ("NAME=value"),
// its standard output and error on pipes.
class Program {
 public:
  // When pipe fails, the object is left with no child and no output, with pid_ and output_ both at
  // -1.
  explicit Program(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go to the one write end, so error messages and announcements reach the same
    // ReadLine in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // The child gets no copy of the read end.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The program path becomes argv[0].
    arguments.insert(arguments.begin(), build_paths::kDevsim);
    std::vector<char*> argv;
    // The pointers point into arguments, which lives until posix_spawn has copied them.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The extra entries come first: the first of two equal names counts.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    // The test's own environment follows, so the child inherits everything else.
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, build_paths::kDevsim, &actions, nullptr, argv.data(), envp.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = out[0];
  }

  // SIGKILL then waitpid, so an unfinished test leaves neither a running program nor a zombie;
  // Wait sets pid_ to -1, so this step is skipped after a normal end.
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }

  // Output until a line end arrives or the program ends (bounded by a time-out).
  std::string ReadLine() {
    std::string line;
    char c;
    pollfd fd{output_, POLLIN, 0};
    while (::poll(&fd, 1, 5000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

  int SignalAndWait(int signal) {
    ::kill(pid_, signal);
    return Wait();
  }

  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // The exit code for a normal exit, or -1 when a signal ended the child.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

// Reads a whole file as text; a file that cannot be opened yields empty text, which the polling
// loops treat as not yet written.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(DevsimProgram, ServesTheProfileAndJournalsUntilTerminated) {
  // The process id in the name keeps concurrent runs apart, and the old file is removed so stale
  // content cannot satisfy the check.
  const auto journal = std::filesystem::temp_directory_path() /
                       ("devsim-program-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(journal);
  // Port 0 lets the system pick a free port, which the program announces on its first line.
  Program program({"--listen", "127.0.0.1:0", "--profile",
                   std::string(build_paths::kDevsimProfileDir) + "/r5300.profile", "--journal",
                   journal.string()});
  const auto line = program.ReadLine();
  const std::string announce = "devsim: listening on 127.0.0.1:";
  ASSERT_TRUE(line.starts_with(announce)) << line;
  // The port is the rest of the announcement, parsed as a number.
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(announce.size())));

  RawClient client(port);
  LogIn(client, "admin", "6381");
  client.ReadUntil("ras> ");
  client.Send("show version\r");
  // ReadUntil returns everything up to the prompt, so the reply starts the text.
  EXPECT_TRUE(client.ReadUntil("ras> ").starts_with("Product model : R-5300\r\n"));

  // SIGTERM is a normal end: exit code 0, with the console connection closed.
  EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
  EXPECT_TRUE(client.WaitClosed());
  const auto text = ReadFile(journal);
  // The journal logs the line with its CR written as an escape.
  EXPECT_NE(text.find(" #1 \"show version\\r\""), std::string::npos) << text;
  std::filesystem::remove(journal);
}

// Every bad option or profile must print a line naming the fault and exit with 2.
TEST(DevsimProgram, BadCommandLinesAndProfilesExitWithTwo) {
  const auto profile = std::filesystem::temp_directory_path() /
                       ("devsim-bad-" + std::to_string(::getpid()) + ".profile");
  std::ofstream(profile) << "[device]\nprompt = \"ras> \n";
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--listen", "127.0.0.1"}, "ADDRESS:PORT"},
      {{"--listen", "127.0.0.1:70000"}, "ADDRESS:PORT"},
      {{"--colour"}, "needs a value"},
      {{"--colour", "red"}, "unknown option"},
      {{"--web-port", "80x"}, "port from 0 to 65535"},
      {{"--time-scale", "0"}, "above 0 and at most 1"},
      {{"--time-scale", "2"}, "above 0 and at most 1"},
      {{"--time-scale", "0.01x"}, "above 0 and at most 1"},
      {{"--profile", profile.string()}, ":2: a quoted value needs its closing quote"},
  };
  for (const auto& c : cases) {
    Program program(c.arguments);
    const auto line = program.ReadLine();
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // 2 is the code for a bad command line or profile; the runtime failures below use 1.
    EXPECT_EQ(program.Wait(), 2) << c.arguments.front();
  }
  std::filesystem::remove(profile);
}

// A test that runs the device as a program releases a held reply with a file in the release
// folder: made while the reply waits, or before devsim started.
TEST(DevsimProgram, AFileInTheReleaseFolderLetsAHeldReplyGo) {
  // mkdtemp fills in the XXXXXX in place, so the string needs writable storage.
  std::string folder = (std::filesystem::temp_directory_path() / "devsim-holds-XXXXXX").string();
  ASSERT_NE(::mkdtemp(folder.data()), nullptr);
  const std::filesystem::path journal = folder + "/journal.txt", releases = folder + "/releases",
                              profile = folder + "/held.profile";
  std::filesystem::create_directory(releases);
  // This release file is made before start, so the early hold is let go as soon as its reply is
  // held.
  std::ofstream(releases / "early").close();
  std::ofstream(profile) << "[device]\nlogin-style = none\n"
                            "[command cable]\nreply = up\n[hold cable]\nname = cable\n"
                            "[command early]\nreply = at once\n[hold early]\nname = early\n";
  Program program({"--listen", "127.0.0.1:0", "--profile", profile.string(), "--journal",
                   journal.string(), "--release-folder", releases.string()});
  const auto line = program.ReadLine();
  ASSERT_TRUE(line.starts_with("devsim: listening on 127.0.0.1:")) << line;
  RawClient client(static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1))));
  client.ReadUntil("ras> ");
  client.Send("early\r");
  EXPECT_EQ(client.ReadUntil("ras> "), "at once\r\nras> ");

  client.Send("cable\r");
  bool held = false;
  // The program writes the journal on its own, so this polls it up to 250 times at 20 ms, about 5
  // s, until the held entry appears.
  for (int i = 0; i < 250 && !held; ++i) {
    held = ReadFile(journal).find(" #1 held cable: cable\n") != std::string::npos;
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(held) << ReadFile(journal);
  // While the reply is held nothing arrives within 200 ms; here ReadChunk's nullopt means a
  // time-out, not a close.
  EXPECT_FALSE(client.ReadChunk(std::chrono::milliseconds(200)));
  // Creating a file with the hold's name lets the reply go.
  std::ofstream(releases / "cable").close();
  EXPECT_EQ(client.ReadUntil("ras> "), "up\r\nras> ");
  EXPECT_NE(ReadFile(journal).find(" #1 released cable\n"), std::string::npos);
  EXPECT_EQ(program.SignalAndWait(SIGTERM), 0);
  std::filesystem::remove_all(folder);
}

TEST(DevsimProgram, AReleaseFolderItCannotWatchExitsWithOne) {
  // A release folder it cannot watch makes the program print the path and exit with 1.
  Program program({"--release-folder", "/nonexistent/devsim-releases"});
  EXPECT_NE(program.ReadLine().find("/nonexistent/devsim-releases"), std::string::npos);
  EXPECT_EQ(program.Wait(), 1);
}

TEST(DevsimProgram, AnAddressItCannotListenOnExitsWithOne) {
  Program program({"--listen", "192.0.2.1:0"});
  EXPECT_NE(program.ReadLine().find("192.0.2.1"), std::string::npos);
  EXPECT_EQ(program.Wait(), 1);
}

// The web and FTP sides of the program take free ports next to a console on a free port, and the
// FTP server it started ends with it, even when it is killed; the folder of the device's files
// (in the program's TMPDIR) goes with them either way.
TEST(DevsimProgram, AnnouncesItsWebAndFtpSidesAndTakesTheFtpServerDownWithIt) {
  const auto profile = std::filesystem::temp_directory_path() /
                       ("devsim-sides-" + std::to_string(::getpid()) + ".profile");
  // A web route and an FTP file make the program start both sides.
  std::ofstream(profile)
      << "[device]\nlogin-style = none\n[route GET /]\nreply = up\n[ftp]\nfile rom-0 = x\n";
  std::string temp = (std::filesystem::temp_directory_path() / "devsim-temp-XXXXXX").string();
  ASSERT_NE(::mkdtemp(temp.data()), nullptr);
  // Runs once with SIGTERM and once with SIGKILL; the FTP server and the temporary files must go
  // either way.
  for (const int signal : {SIGTERM, SIGKILL}) {
    // TMPDIR points the program's temporary files into the test's own folder, which is checked for
    // emptiness afterward.
    Program program({"--listen", "127.0.0.1:0", "--profile", profile.string()}, {"TMPDIR=" + temp});
    EXPECT_TRUE(program.ReadLine().starts_with("devsim: listening on 127.0.0.1:"));
    // The announcements come in order: console, then web, then FTP.
    const std::string web = program.ReadLine();
    const std::string ftp = program.ReadLine();
    ASSERT_TRUE(web.starts_with("devsim: web on 127.0.0.1:")) << web;
    ASSERT_TRUE(ftp.starts_with("devsim: ftp on 127.0.0.1:")) << ftp;
    const auto ftpPort = static_cast<std::uint16_t>(std::stoi(ftp.substr(ftp.rfind(':') + 1)));
    RawClient ftpClient(ftpPort);
    // 220 is the FTP greeting code, so the server is up before the signal.
    EXPECT_TRUE(ftpClient.ReadUntil("220").starts_with("220")) << signal;
    // The status goes unchecked, since SIGKILL gives -1.
    program.SignalAndWait(signal);
    EXPECT_TRUE(ftpClient.WaitClosed()) << signal;
    bool gone = false;
    // The port counts as gone once a connect to it fails; it is probed up to 100 times at 20 ms.
    for (int i = 0; i < 100 && !gone; ++i) {
      RawClient probe(ftpPort);
      gone = !probe.Connected();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << signal;
    bool empty = false;
    for (int i = 0; i < 100 && !empty; ++i) {
      empty = std::filesystem::is_empty(temp);
      if (!empty) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // gtest evaluates a streamed message only on failure, so the iterator is dereferenced only
    // when the folder still holds an entry.
    EXPECT_TRUE(empty) << signal << ": " << std::filesystem::directory_iterator(temp)->path();
  }
  std::filesystem::remove_all(temp);
  std::filesystem::remove(profile);
}
