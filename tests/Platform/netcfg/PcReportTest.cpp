// The PC report files: names, modes, the proxy report without credentials, the DNS servers.
#include "Platform/netcfg/PcReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::netcfg::PcReportNames;
using platform::netcfg::PcReportSources;
using platform::netcfg::WithoutCredentials;
using platform::netcfg::WritePcReport;

namespace {

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ProxyCase {
  std::string given, reported;
};
void PrintTo(const ProxyCase& c, std::ostream* out) { *out << c.given; }
class ProxyCredentials : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ProxyCredentials, AreCutFromTheAddress) {
  EXPECT_EQ(WithoutCredentials(GetParam().given), GetParam().reported);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProxyCredentials,
    ::testing::Values(ProxyCase{"http://proxy:3128", "http://proxy:3128"},
                      ProxyCase{"http://alice:s3cret@proxy:3128/", "http://proxy:3128/"},
                      ProxyCase{"alice:s3cret@proxy:3128", "proxy:3128"},
                      ProxyCase{"socks5://a:b@c@proxy", "socks5://proxy"},
                      ProxyCase{"http://proxy/path@x", "http://proxy/path@x"},
                      ProxyCase{"localhost,.example.org", "localhost,.example.org"}));

TEST(PcReport, WritesTheFourFilesPrivatelyWithProxiesAndDnsServers) {
  char pattern[] = "/tmp/pcreport-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  std::ofstream(folder / "resolv.conf")
      << "# comment\nnameserver 192.0.2.53\nsearch x\nnameserver 192.0.2.54\n";
  PcReportSources sources;
  sources.resolverFile = folder / "resolv.conf";
  sources.environment = {"HOME=/root", "https_proxy=http://alice:s3cret@proxy:3128",
                         "no_proxy=localhost"};
  ASSERT_TRUE(WritePcReport(folder, sources).IsOk());
  for (const std::string& name : PcReportNames()) {
    ASSERT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(fs::status(folder / name).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
  }
  const std::string internet = Read(folder / "internet.txt");
  EXPECT_NE(internet.find("https_proxy=http://proxy:3128\r\n"), std::string::npos) << internet;
  EXPECT_NE(internet.find("no_proxy=localhost\r\n"), std::string::npos) << internet;
  EXPECT_EQ(internet.find("s3cret"), std::string::npos) << internet;
  EXPECT_EQ(internet.find("HOME"), std::string::npos) << internet;
  const std::string settings = Read(folder / "adapsett.txt");
  EXPECT_NE(settings.find("[DNS]\r\nNameServer=192.0.2.53\r\nNameServer=192.0.2.54\r\n"),
            std::string::npos)
      << settings;
  EXPECT_NE(settings.find("[Routes]"), std::string::npos) << settings;
  fs::remove_all(folder);
}

TEST(PcReport, AFolderThatCannotBeWrittenIsAFailure) {
  EXPECT_FALSE(WritePcReport("/nonexistent-folder/x").IsOk());
}

}  // namespace
