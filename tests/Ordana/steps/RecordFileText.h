#pragma once
// Settings files of the step families' stores written by hand for the tests: a document element
// and records of one name, every element and attribute name in the codec form.
#include "Ordana/engine/TXML.h"

#include <string>
#include <utility>
#include <vector>

// The codec form of a plain text, for attribute values.
inline std::string Coded(const std::string& text) {
  return EncodeText(QString::fromStdString(text)).toStdString();
}

// attributes: plain name and the value exactly as the file holds it.
using RecordText = std::vector<std::pair<std::string, std::string>>;

inline std::string RecordFileText(const std::string& recordName,
                                  const std::vector<RecordText>& records) {
  const std::string name = Coded(recordName);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + name + ">\n";
  for (const auto& record : records) {
    text += "  <" + name;
    for (const auto& [attribute, value] : record)
      text += " " + Coded(attribute) + "=\"" + value + "\"";
    text += "/>\n";
  }
  return text + "</" + name + ">\n";
}
