#pragma once
// Carries an XML file between its readable form and the program's codec form:
// element names, attribute names, attribute values and namespace values go
// through the text codec; comments are dropped. Text content of elements
// without child elements passes unchanged.

#include <stdexcept>
#include <string>

namespace xmlcodec {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A readable name that is no valid XML name in plain form is written as this
// marker followed by its encoded form, and passes through unchanged. The marker
// before anything else (when encoding) or as a plain name (when decoding) is
// refused, since it could not be carried back.
inline constexpr const char* kEncodedNameMarker = "_x_";

enum class Direction { Encode, Decode };

// Reads `input`, converts it and writes `output` as UTF-8 with an XML
// declaration. Throws ToolError naming the file and the fault (and the line,
// for a name). Names and values that do not decode are kept as written; the
// result counts the values.
int ConvertFile(Direction direction, const std::string& input, const std::string& output);

}  // namespace xmlcodec
