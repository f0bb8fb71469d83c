#pragma once
// The scenario file (steps.xml) as its two readers keep it: the step table of TXMLStep and the
// language texts of TXMLLang, both taken from one parse of the file. The parsed document is dropped
// once both are taken, and one copy per version of the file (its size and modification time) is
// shared by every reader and thread, so the program holds the file's contents once, in their
// compact form.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::xml {
class XmlDocument;
}

namespace scenario {

struct Steps;      // TXMLStep.cpp
struct Languages;  // TXMLLang.cpp

// The version of the file a read took, looked at before the read.
struct Stamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  bool operator==(const Stamp&) const = default;
};

struct Contents {
  Stamp stamp;
  std::shared_ptr<const Steps> steps;
  // Null when the file has no usable language section; languagesError then says why.
  std::shared_ptr<const Languages> languages;
  std::exception_ptr languagesError;
};

// The contents of the file as it is now: the copy held when its size and time did not change since
// it was read, else read anew; a caller that comes while another thread reads the same version
// waits for that read instead of parsing again. Throws XmlFileError for a missing, unreadable or
// malformed file; a failed read is tried again by the next call.
std::shared_ptr<const Contents> ReadContents(const std::string& fileName);

// The readers' parts of a parsed file, made by the readers' own code. TakeSteps never throws for
// the content (a step's faults are reported when the step loads); TakeLanguages throws XmlFileError
// naming fileName for a missing or malformed language section.
std::shared_ptr<const Steps> TakeSteps(const platform::xml::XmlDocument& document);
std::shared_ptr<const Languages> TakeLanguages(const platform::xml::XmlDocument& document,
                                               const std::string& fileName);

}  // namespace scenario
