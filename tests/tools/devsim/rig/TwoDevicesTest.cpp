// Two simulated devices at once on the PC's link (the network lab), each with its own MAC and
// web side on port 80, one of them moved to another address during the run; the PC reaches
// them with libcurl from its own namespace.
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using netlab::NetLab;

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

std::string WriteProfile(const NetLab& lab, const std::string& name) {
  const std::string path = lab.WorkDirectory() + "/" + name + ".profile";
  std::ofstream(path) << "[device]\nlogin-style = password-only\n[route GET /id]\nreply = " << name
                      << "\n";
  return path;
}

// Starts devsim in the device namespace and waits until it listens.
pid_t StartDevice(NetLab& lab, const std::string& name, const std::string& address) {
  const std::string log = lab.WorkDirectory() + "/" + name + "-" + address + ".log";
  const pid_t pid = lab.StartInDevice(
      {build_paths::kDevsim, "--listen", address + ":23", "--profile", WriteProfile(lab, name)}, {},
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
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddDevice("dev1", "02:52:4c:00:00:11", "192.168.1.5/24");
  StartDevice(lab, "first", "192.168.1.1");
  const pid_t second = StartDevice(lab, "second", "192.168.1.5");

  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_EQ(Fetch("http://192.168.1.1/id"), "first");
    EXPECT_EQ(Fetch("http://192.168.1.5/id"), "second");
  }));
  const auto neighbours = lab.IpInPc({"neigh", "show", "dev", "pc0"});
  EXPECT_NE(neighbours.find("192.168.1.1 lladdr 02:52:4c:00:00:01"), std::string::npos)
      << neighbours;
  EXPECT_NE(neighbours.find("192.168.1.5 lladdr 02:52:4c:00:00:11"), std::string::npos)
      << neighbours;

  lab.Stop(second);
  lab.MoveDeviceAddress("dev1", "192.168.1.7/24");
  StartDevice(lab, "second", "192.168.1.7");
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_EQ(Fetch("http://192.168.1.7/id"), "second");
    EXPECT_EQ(Fetch("http://192.168.1.1/id"), "first");
    EXPECT_EQ(Fetch("http://192.168.1.5/id").rfind("error", 0), 0u);
  }));
}
