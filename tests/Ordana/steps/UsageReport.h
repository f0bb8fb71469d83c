#pragma once
// The usage report a step left in the program folder, read back with the XML reader: the texts
// a test looks at, each empty when the report lacks it.
#include <filesystem>
#include <string>

#include "Platform/xml/XmlDocument.h"

struct UsageReport {
  bool written = false;
  std::string masterType, masterSuccess, masterDb;
  std::string providerName;  // ISP/Name

  static UsageReport Read(const std::filesystem::path& programDir) {
    UsageReport report;
    const std::filesystem::path file = programDir / "stat.xml";
    if (!std::filesystem::exists(file)) return report;
    const platform::xml::XmlDocument doc = platform::xml::XmlDocument::LoadFile(file);
    const platform::xml::XmlElement root = doc.Root();
    const auto text = [](const platform::xml::XmlElement& element) {
      return element ? element.Text() : std::string();
    };
    report.written = true;
    report.masterType = text(root.FindChild("MasterType"));
    report.masterSuccess = text(root.FindChild("MasterSuccess"));
    report.masterDb = text(root.FindChild("MasterDB"));
    if (const platform::xml::XmlElement isp = root.FindChild("ISP"))
      report.providerName = text(isp.FindChild("Name"));
    return report;
  }
};
