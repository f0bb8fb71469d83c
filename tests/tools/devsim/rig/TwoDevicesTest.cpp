// Two simulated devices at once on the PC's link (the network rig), each with its own MAC and
// web side on port 80, one of them moved to another address during the run; the PC reaches
// them with libcurl from its own namespace.
#include "tests/netrig/NetRig.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using netrig::NetRig;

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The body of a GET, or "error N".
std::string Fetch(const std::string& url) {
  std::string body;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 2L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return code == CURLE_OK ? body : "error " + std::to_string(code);
}

std::string WriteProfile(const NetRig& rig, const std::string& name) {
  const std::string path = rig.WorkDirectory() + "/" + name + ".profile";
  std::ofstream(path) << "[device]\nlogin-style = password-only\n[route GET /id]\nreply = " << name
                      << "\n";
  return path;
}

// Starts devsim in the device namespace and waits until it listens.
pid_t StartDevice(NetRig& rig, const std::string& name, const std::string& address) {
  const std::string log = rig.WorkDirectory() + "/" + name + "-" + address + ".log";
  const pid_t pid = rig.StartInDevice(
      {build_paths::kDevsim, "--listen", address + ":23", "--profile", WriteProfile(rig, name)}, {},
      log);
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    if (text.find("devsim: web on") != std::string::npos) return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ADD_FAILURE() << "devsim " << name << " did not start on " << address;
  return pid;
}

}  // namespace

TEST(DevsimRig, TwoDevicesWithTheirOwnMacsAndOneMovesToAnotherAddress) {
  NETRIG_REQUIRE_RIG();
  NetRig rig;
  rig.AddDevice("dev1", "02:52:4c:00:00:11", "192.168.1.5/24");
  StartDevice(rig, "first", "192.168.1.1");
  const pid_t second = StartDevice(rig, "second", "192.168.1.5");

  NETRIG_EXPECT_OK(rig.InPc([] {
    EXPECT_EQ(Fetch("http://192.168.1.1/id"), "first");
    EXPECT_EQ(Fetch("http://192.168.1.5/id"), "second");
  }));
  const auto neighbours = rig.IpInPc({"neigh", "show", "dev", "pc0"});
  EXPECT_NE(neighbours.find("192.168.1.1 lladdr 02:52:4c:00:00:01"), std::string::npos)
      << neighbours;
  EXPECT_NE(neighbours.find("192.168.1.5 lladdr 02:52:4c:00:00:11"), std::string::npos)
      << neighbours;

  rig.Stop(second);
  rig.MoveDeviceAddress("dev1", "192.168.1.7/24");
  StartDevice(rig, "second", "192.168.1.7");
  NETRIG_EXPECT_OK(rig.InPc([] {
    EXPECT_EQ(Fetch("http://192.168.1.7/id"), "second");
    EXPECT_EQ(Fetch("http://192.168.1.1/id"), "first");
    EXPECT_EQ(Fetch("http://192.168.1.5/id").rfind("error", 0), 0u);
  }));
}
