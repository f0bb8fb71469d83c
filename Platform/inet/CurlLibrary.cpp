/*
 * Opens the libcurl file with dlopen, fills CurlFunctions from its symbols and checks its release.
 * Curl() does this once per process in a function-local static, together with libcurl's global
 * start, and keeps either the table or the error text, which every later call throws again.
 * LibraryLoaded only asks the dynamic loader and loads nothing.
 */
#include "Platform/inet/CurlLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace platform::inet {

namespace {

std::string LoadError(const std::string& file, const std::string& why) {
  return "libcurl (" + file + ") cannot be used, so HTTP and FTP do not work: " + why;
}

template <class F>
void Find(void* library, const std::string& file, const char* name, F& entry) {
  dlerror();
  void* symbol = dlsym(library, name);
  if (symbol == nullptr) throw std::runtime_error(LoadError(file, std::string("no ") + name));
  entry = reinterpret_cast<F>(symbol);
}

}  // namespace

CurlFunctions LoadCurl(const std::string& file) {
  // RTLD_NOW resolves every symbol of the library at once, so a broken install fails here and not
  // on a later call; RTLD_LOCAL keeps its symbols from libraries loaded afterwards.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error(LoadError(file, why != nullptr ? why : "it is not installed"));
  }
  CurlFunctions f;
  try {
    Find(library, file, "curl_global_init", f.globalInit);
    Find(library, file, "curl_easy_init", f.easyInit);
    Find(library, file, "curl_easy_cleanup", f.easyCleanup);
    Find(library, file, "curl_easy_reset", f.easyReset);
    Find(library, file, "curl_easy_setopt", f.easySetopt);
    Find(library, file, "curl_easy_perform", f.easyPerform);
    Find(library, file, "curl_easy_getinfo", f.easyGetinfo);
    Find(library, file, "curl_easy_strerror", f.easyStrerror);
    Find(library, file, "curl_slist_append", f.slistAppend);
    Find(library, file, "curl_slist_free_all", f.slistFreeAll);
    Find(library, file, "curl_version_info", f.versionInfo);
    Find(library, file, "curl_mime_init", f.mimeInit);
    Find(library, file, "curl_mime_free", f.mimeFree);
    Find(library, file, "curl_mime_addpart", f.mimeAddpart);
    Find(library, file, "curl_mime_name", f.mimeName);
    Find(library, file, "curl_mime_data", f.mimeData);
    Find(library, file, "curl_mime_filedata", f.mimeFiledata);
    Find(library, file, "curl_mime_filename", f.mimeFilename);
    const curl_version_info_data* version = f.versionInfo(CURLVERSION_NOW);
    // version_num packs major, minor and patch as 0xMMmmpp: 7.81.0 is 0x075100, below 0x075500,
    // and is refused.
    if (version == nullptr || version->version_num < kOldestCurlVersion)
      throw std::runtime_error(LoadError(file, std::string("release ") +
                                                   (version ? version->version : "unknown") +
                                                   " is older than 7.85.0"));
  } catch (...) {
    // Any failure after the open closes the library before passing the same exception on.
    dlclose(library);
    throw;
  }
  return f;
}

const CurlFunctions& Curl() {
  struct Loaded {
    CurlFunctions functions;
    std::string error;
  };
  // A static's initialiser runs once even when threads race to it, so the load and the global init
  // happen once; a failed load is never tried again.
  static const Loaded loaded = [] {
    Loaded l;
    try {
      l.functions = LoadCurl(kCurlLibraryFile);
      if (const CURLcode code = l.functions.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        l.error =
            LoadError(kCurlLibraryFile, std::string("no start: ") + l.functions.easyStrerror(code));
    } catch (const std::exception& e) {
      l.error = e.what();
    }
    return l;
  }();
  // A failed global init also lands here, although the entry points were found.
  if (!loaded.error.empty()) throw std::runtime_error(loaded.error);
  return loaded.functions;
}

bool LibraryLoaded(const std::string& file) {
  // RTLD_NOLOAD returns a handle only for a file already loaded, and that handle counts as a
  // reference, which dlclose gives back.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

}  // namespace platform::inet
