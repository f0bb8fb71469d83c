// xmlcodec encode READABLE.xml OUT.xml   readable source -> program file
// xmlcodec decode PROGRAM.xml OUT.xml    program file -> readable form

#include "tools/xmlcodec/XmlCodecTree.h"

#include <cstring>
#include <iostream>

// Picks a direction from the first argument, runs ConvertFile on the input and output paths, and
// exits with 2 for bad usage, 1 for a ToolError, else 0.
int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "encode") != 0 && std::strcmp(argv[1], "decode") != 0)) {
    std::cerr << "usage: xmlcodec encode|decode INPUT.xml OUTPUT.xml\n";
    return 2;
  }
  const auto direction = std::strcmp(argv[1], "encode") == 0 ? xmlcodec::Direction::Encode
                                                             : xmlcodec::Direction::Decode;
  try {
    const int kept = xmlcodec::ConvertFile(direction, argv[2], argv[3]);
    // A positive count of values kept as written only triggers a warning, so the exit code stays
    // 0.
    if (kept > 0)
      std::cerr << "xmlcodec: " << argv[2] << ": " << kept
                << " values were not in the codec and are kept as written\n";
    return 0;
  } catch (const xmlcodec::ToolError& error) {
    std::cerr << "xmlcodec: " << error.what() << "\n";
    return 1;
  }
}
