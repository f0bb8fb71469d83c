// libcurl comes into the process with the first transfer, not with the program; a library that
// cannot be used is named with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Platform/inet/CurlLibrary.h"
#include "Platform/inet/FtpClient.h"
#include "Platform/inet/HttpClient.h"

namespace platform::inet {
namespace {

TEST(CurlLibraryTest, LoadedByTheFirstTransferAndNotBefore) {
  // A fresh process: the transfers of other tests in this one would have loaded it already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (LibraryLoaded(kCurlLibraryFile)) std::_Exit(1);
        {
          FtpClient ftp;
          ftp.SetHost("127.0.0.1");
          ftp.Disconnect();
        }
        if (LibraryLoaded(kCurlLibraryFile)) std::_Exit(2);
        HttpRequest request;
        request.url = "http://[no-such-address";  // refused by libcurl itself, nothing is sent
        const HttpResult result = SendHttp(request);
        if (result.completed || result.error.empty()) std::_Exit(3);
        std::_Exit(LibraryLoaded(kCurlLibraryFile) ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

TEST(CurlLibraryTest, ALibraryThatCannotBeUsedIsNamedWithTheReason) {
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{"libcurl-absent.so.4", "libcurl-absent.so.4"},
                        Case{"libz.so.1", "no curl_global_init"}}) {
    try {
      LoadCurl(c.file);
      ADD_FAILURE() << c.file << " was taken for libcurl";
    } catch (const std::runtime_error& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(c.file), std::string::npos) << text;
      EXPECT_NE(text.find(c.reason), std::string::npos) << text;
      EXPECT_NE(text.find("HTTP and FTP"), std::string::npos) << text;
    }
  }
}

TEST(CurlLibraryTest, TheDistributionsLibraryHasEveryEntryPoint) {
  const CurlFunctions curl = LoadCurl(kCurlLibraryFile);
  EXPECT_NE(curl.easySetopt, nullptr);
  EXPECT_GE(curl.versionInfo(CURLVERSION_NOW)->version_num, kOldestCurlVersion);
}

}  // namespace
}  // namespace platform::inet
