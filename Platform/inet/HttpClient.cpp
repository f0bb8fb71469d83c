/*
 * Sends one GET or POST through libcurl and returns every outcome as an HttpResult. SendHttp
 * checks the method, URL, headers and form parts before any libcurl handle exists. It then sets
 * the handle's options, the header list and either the form or the raw body, and performs the
 * transfer on the calling thread. AppendToString collects the response into result.body,
 * AskStopped lets the caller's stopped function end the transfer, and exceptions thrown inside
 * become a failure's error.
 */
#include "Platform/inet/HttpClient.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Platform/inet/CurlEasy.h"

namespace platform::inet {

namespace {

// libcurl write callback: appends each chunk to the std::string given as WRITEDATA. Returning the
// full byte count tells libcurl the chunk was taken; any other count would end the transfer.
size_t AppendToString(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

HttpResult Failed(std::string why) {
  HttpResult result;
  result.error = std::move(why);
  return result;
}

// libcurl progress callback: a nonzero return makes libcurl abort the transfer, so a stopped() of
// true ends Perform with an error.
int AskStopped(void* stopped, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return (*static_cast<const std::function<bool()>*>(stopped))() ? 1 : 0;
}

// A form part's name or file name goes into its header line in quotes.
bool BadPartText(const std::string& text) {
  return HasControlCharacter(text) || text.find('"') != std::string::npos;
}

// Returns an empty string when every part is usable, otherwise the reason for the first bad one. A
// part without a file skips the file checks.
std::string CheckForm(const std::vector<HttpFormPart>& form) {
  for (const HttpFormPart& part : form) {
    if (part.name.empty() || BadPartText(part.name) || BadPartText(part.fileName))
      return "bad form part \"" + part.name + "\"";
    if (part.file.empty()) continue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(part.file, error) || !std::ifstream(part.file))
      return "the file of form part \"" + part.name + "\" cannot be read: " + part.file;
  }
  return {};
}

// The parts of a POST's form, in order.
std::unique_ptr<CurlForm> MakeForm(const CurlEasy& curl, const std::vector<HttpFormPart>& form) {
  auto mime = std::make_unique<CurlForm>(curl);
  for (const HttpFormPart& part : form) {
    // A file part's name in its header defaults to the file's last path component, e.g.
    // /opt/x/ras.bin gives ras.bin.
    const std::string fileName = !part.fileName.empty()
                                     ? part.fileName
                                     : std::filesystem::path(part.file).filename().string();
    const bool added = part.file.empty() ? mime->AddData(part.name, part.data)
                                         : mime->AddFile(part.name, part.file, fileName);
    if (!added) return nullptr;
  }
  return mime;
}

}  // namespace

HttpResult SendHttp(const HttpRequest& request) {
  if (request.method != "GET" && request.method != "POST")
    return Failed("HTTP method " + request.method + " is not supported");
  if (HasControlCharacter(request.url)) return Failed("the URL holds a control character");
  for (const auto& [name, value] : request.headers)
    if (name.empty() || HasControlCharacter(name) || HasControlCharacter(value) ||
        name.find(':') != std::string::npos)
      return Failed("bad HTTP header \"" + name + "\"");
  if (!request.form.empty() && request.method != "POST")
    return Failed("a form is sent only with POST");
  if (const std::string bad = CheckForm(request.form); !bad.empty()) return Failed(bad);
  try {
    CurlEasy curl;
    curl.Prepare("http,https", request.connectTimeoutMs, request.timeoutMs);
    curl.Set(CURLOPT_URL, request.url.c_str());
    CurlHeaders headers;
    for (const auto& [name, value] : request.headers)
      if (!headers.Add(value.empty() ? name + ":" : name + ": " + value))
        return Failed("out of memory");
    std::unique_ptr<CurlForm> form;
    if (!request.form.empty()) {
      form = MakeForm(curl, request.form);
      if (!form) return Failed("libcurl refused the form");
      curl.Set(CURLOPT_MIMEPOST, form->Mime());
    } else if (request.method == "POST") {
      curl.Set(CURLOPT_POST, 1L);
      // libcurl reads the body straight from request.body during Perform; the explicit size lets
      // it hold zero bytes or embedded zeros.
      curl.Set(CURLOPT_POSTFIELDS, request.body.data());
      curl.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    // The body goes at once; old device servers do not answer "100 Continue".
    if (request.method == "POST" && !headers.Add("Expect:")) return Failed("out of memory");
    curl.Set(CURLOPT_HTTPHEADER, headers.List());
    if (request.auth) {
      curl.Set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
      curl.Set(CURLOPT_USERNAME, request.auth->user.c_str());
      curl.Set(CURLOPT_PASSWORD, request.auth->password.c_str());
    }
    if (request.followRedirects) {
      curl.Set(CURLOPT_FOLLOWLOCATION, 1L);
      curl.Set(CURLOPT_MAXREDIRS, 5L);
    }
    if (request.stopped) {
      // libcurl calls the progress callback only while NOPROGRESS is off.
      curl.Set(CURLOPT_NOPROGRESS, 0L);
      curl.Set(CURLOPT_XFERINFOFUNCTION, AskStopped);
      curl.Set(CURLOPT_XFERINFODATA, const_cast<void*>(static_cast<const void*>(&request.stopped)));
    }
    HttpResult result;
    curl.Set(CURLOPT_WRITEFUNCTION, AppendToString);
    curl.Set(CURLOPT_WRITEDATA, static_cast<void*>(&result.body));
    const CURLcode code = curl.Perform();
    if (code != CURLE_OK)
      return Failed(request.method + " " + request.url + ": " + curl.Describe(code));
    // Any status counts as completed; HttpResult::Ok decides whether it is a success.
    result.status = curl.ResponseCode();
    result.completed = true;
    return result;
  } catch (const std::exception& e) {
    return Failed(e.what());
  }
}

}  // namespace platform::inet
