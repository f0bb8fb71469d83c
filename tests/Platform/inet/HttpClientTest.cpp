/*
 * Tests SendHttp against a LoopbackHttpServer with routes for an echo page, an echo POST target, a
 * redirect and a slow reply. Each test builds an HttpRequest, sends it, and checks both the
 * HttpResult and what the server recorded through Requests(). Time-outs, header values with line
 * breaks, a non-HTTP scheme, a stop and malformed forms are expected to come back as results with
 * `completed` false and an error text, not as exceptions. Several tests also check that a refused
 * request never reached the server at all.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <thread>

#include "tests/Platform/inet/LoopbackHttpServer.h"
#include "Platform/inet/HttpClient.h"

using platform::inet::BasicAuth;
using platform::inet::HttpFormPart;
using platform::inet::HttpRequest;
using platform::inet::HttpResult;
using platform::inet::SendHttp;

namespace {

class HttpClientTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reply names the path that answered, so after the redirect from /moved the body reads
    // "got /page".
    const auto echo = [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("got " + request.path, "text/plain");
    };
    server.Get("/page", echo);
    server.Post("/in", echo);
    server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/page");
    });
    // 1500 ms is well past the 300 ms limit in FailuresComeBackAsResults and leaves the stop test
    // time to act.
    server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("late", "text/plain");
    });
    // Routes have to be in place before Start.
    server.Start();
  }

  // Only valid once the server has recorded at least one request; back() on an empty vector is
  // undefined.
  httplib::Request Last() { return server.Requests().back(); }

  LoopbackHttpServer server;
};

TEST_F(HttpClientTest, GetsAPage) {
  HttpRequest request;
  request.url = server.Url("/page");
  const HttpResult result = SendHttp(request);
  EXPECT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "got /page");
  // With no method set, the request goes out as GET.
  EXPECT_EQ(Last().method, "GET");
}

TEST_F(HttpClientTest, PostsTheBodyWholeWithBasicAuthenticationAndTheGivenHeaders) {
  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/in");
  // 5000 plus 6 bytes, 5006 in all, large enough that a client could send Expect: 100-continue;
  // the test checks that no Expect header went out.
  request.body =
      std::string(5000, 'x') + "&end=1";  // past the size where a client may ask to continue
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                     {"Accept", "image/gif, */*"},
                     {"Referer", "http://127.0.0.1/systimeout.asp"}};
  request.auth = BasicAuth{"admin", "6381"};
  const HttpResult result = SendHttp(request);
  ASSERT_TRUE(result.Ok()) << result.error;
  const httplib::Request got = Last();
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.body, request.body);
  EXPECT_EQ(got.get_header_value("Authorization"), "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(got.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.get_header_value("Accept"), "image/gif, */*");
  EXPECT_EQ(got.get_header_value("Referer"), "http://127.0.0.1/systimeout.asp");
  EXPECT_FALSE(got.has_header("Expect"));
}

// An empty value removes the header, and with no `auth` set there is no Authorization header
// either.
TEST_F(HttpClientTest, AnEmptyHeaderValueLeavesTheHeaderOut) {
  HttpRequest request;
  request.url = server.Url("/page");
  request.headers = {{"Accept", ""}};
  ASSERT_TRUE(SendHttp(request).Ok());
  EXPECT_FALSE(Last().has_header("Accept"));
  EXPECT_FALSE(Last().has_header("Authorization"));
}

TEST_F(HttpClientTest, FollowsRedirectsOnlyWhenAsked) {
  HttpRequest request;
  request.url = server.Url("/moved");
  HttpResult result = SendHttp(request);
  // The 302 completes the transfer, but Ok stays false, and only the one request reached the
  // server.
  EXPECT_TRUE(result.completed);
  EXPECT_EQ(result.status, 302);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(server.Requests().size(), 1u);

  // When asked to follow the redirect, the client fetches /page and the result holds that body.
  request.followRedirects = true;
  result = SendHttp(request);
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(result.body, "got /page");
}

TEST_F(HttpClientTest, FailuresComeBackAsResults) {
  HttpRequest slow;
  slow.url = server.Url("/slow");
  // 300 ms against the handler's 1500 ms delay ends the request at its limit.
  slow.timeoutMs = 300;
  HttpResult result = SendHttp(slow);
  EXPECT_FALSE(result.completed);
  EXPECT_FALSE(result.error.empty());

  HttpRequest bad;
  bad.url = server.Url("/page");
  // A CR LF in a header value is refused; the final loop shows that only /slow reached the server,
  // so nothing from this request or the file URL was sent.
  bad.headers = {{"X-Note", "a\r\nInjected: yes"}};
  result = SendHttp(bad);
  EXPECT_FALSE(result.completed);

  HttpRequest other;
  other.url = "file:///etc/passwd";
  result = SendHttp(other);
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(result.body.empty());
  for (const httplib::Request& got : server.Requests()) EXPECT_EQ(got.path, "/slow");
}

// A request the caller no longer wants ends early instead of waiting for the server's answer.
TEST_F(HttpClientTest, AStoppedRequestEndsWithoutTheAnswer) {
  HttpRequest request;
  request.url = server.Url("/slow");
  request.timeoutMs = 20000;
  int asked = 0;
  // The first call returns false and later calls return true, so `asked > 1` shows the client
  // checked again while it waited.
  request.stopped = [&asked] { return ++asked > 1; };
  const HttpResult result = SendHttp(request);
  EXPECT_FALSE(result.completed);
  EXPECT_TRUE(result.body.empty());
  EXPECT_GT(asked, 1);
}

// A firmware image as a device's upload form gets it: the file part under its field name, next
// to a plain field, with the credentials and the form's own headers.
TEST_F(HttpClientTest, PostsAFileAsAMultipartFormPartUnderItsFieldName) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("ras.bin").toStdString();
  std::string image = "V2.0(AB.1) | 01/06/2009\n";
  // A 70000-byte run through every byte value after a text line puts NULs and CR LF pairs into the
  // part, which would be damaged by any text handling.
  for (int i = 0; i < 70000; ++i) image += static_cast<char>(i % 256);  // NULs, CR LF, boundaries
  std::ofstream(path, std::ios::binary) << image;

  HttpRequest request;
  request.method = "POST";
  request.url = server.Url("/in");
  // A part with `data` goes out as a plain field; a part with `file` sends the file's bytes under
  // the file's base name.
  request.form = {HttpFormPart{.name = "note", .data = "keep"},
                  HttpFormPart{.name = "binary", .file = path}};
  request.headers = {{"Accept", "image/gif, */*"}, {"Referer", "http://127.0.0.1/upload.asp"}};
  request.auth = BasicAuth{"admin", "6381"};
  const HttpResult result = SendHttp(request);
  ASSERT_TRUE(result.Ok()) << result.error;

  const httplib::Request got = Last();
  EXPECT_EQ(got.method, "POST");
  // rfind with position 0 checks only the prefix.
  EXPECT_EQ(got.get_header_value("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  EXPECT_EQ(got.get_header_value("Authorization"), "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(got.get_header_value("Referer"), "http://127.0.0.1/upload.asp");
  EXPECT_EQ(got.get_header_value("Accept"), "image/gif, */*");
  EXPECT_FALSE(got.has_header("Expect"));
  ASSERT_TRUE(got.has_file("binary"));
  const httplib::MultipartFormData file = got.get_file_value("binary");
  EXPECT_EQ(file.filename, "ras.bin");
  // EXPECT_TRUE keeps a 70000-byte mismatch from being printed; the message gives the size
  // instead.
  EXPECT_TRUE(file.content == image) << "the part holds " << file.content.size() << " bytes";
  ASSERT_TRUE(got.has_file("note"));
  EXPECT_EQ(got.get_file_value("note").content, "keep");
  EXPECT_EQ(got.files.size(), 2u);
}

// A form that cannot be sent whole is refused before anything goes out.
TEST_F(HttpClientTest, AFormThatCannotBeSentWholeSendsNothing) {
  QTemporaryDir dir;
  struct Case {
    const char* why;
    std::string method;
    HttpFormPart part;
  };
  // One bad form per case: a missing file, a folder as the file, a quote in the field name, CR LF
  // in the file name, no name, and a form on GET.
  const std::vector<Case> cases = {
      {"missing file", "POST", {.name = "binary", .file = dir.filePath("none.bin").toStdString()}},
      {"a folder", "POST", {.name = "binary", .file = dir.path().toStdString()}},
      {"a quote in the name", "POST", {.name = "bin\"ary", .data = "x"}},
      {"a line end in the file name", "POST", {.name = "b", .data = "x", .fileName = "a\r\nb"}},
      {"no name", "POST", {.data = "x"}},
      {"a form with GET", "GET", {.name = "b", .data = "x"}},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.method = c.method;
    request.url = server.Url("/in");
    request.form = {c.part};
    const HttpResult result = SendHttp(request);
    EXPECT_FALSE(result.completed) << c.why;
    EXPECT_FALSE(result.error.empty()) << c.why;
  }
  // No case got as far as the server.
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
