/*
 * Validates dotted IPv4 texts in two stages: IpToTriplets checks length, dot count, piece size and
 * leading zeros while packing the pieces into twelve digits, then CheckTriplets checks each
 * three-digit group for digits and the 0..255 range. GetOctet validates before it reads a byte.
 */
#include "Ordana/engine/UIPAddrUtils.h"

#include "Platform/net/Ipv4Address.h"

#include <algorithm>
#include <cctype>

void ExtractPart(const std::string& text, int index, char separator, std::string& part) {
  std::size_t start = 0;
  for (int i = 1; i < index; ++i) {
    const auto next = text.find(separator, start);
    if (next == std::string::npos) return;
    start = next + 1;
  }
  const auto end = text.find(separator, start);
  part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int CountChar(const std::string& text, char ch) {
  return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

std::string RemoveChars(const std::string& text, const std::set<char>& chars) {
  std::string out;
  for (char c : text)
    if (!chars.count(c)) out += c;
  return out;
}

void IpToTriplets(const std::string& text, std::string& result) {
  if (text.size() > 15)
    throw IpAddressAssertion("Illegal length for IPString![" + text + "(" +
                             std::to_string(text.size()) + ")]");
  if (CountChar(text, '.') != 3)
    throw IpAddressAssertion("Must include exactly 3 dots! [" + text + "]");
  std::string out;
  for (int i = 1; i <= 4; ++i) {
    std::string piece;
    ExtractPart(text, i, '.', piece);
    if (piece.empty() || piece.size() > 3)
      throw IpAddressError("IPAddress must include 4 pieces of length 1..3. IPAddressString[" +
                           text + "]");
    if (piece.size() > 1 && piece[0] == '0')
      throw IpAddressError("Leading zero not allowed. IPAddressString[" + text + "]");
    out += std::string(3 - piece.size(), '0') + piece;
  }
  // Appends to result; ValidateIp passes an empty string, so it gets exactly twelve characters.
  result += out;
}

void CheckTriplets(const std::string& triplets, const std::string& source) {
  if (triplets.size() != 12)
    throw IpAddressAssertion("Illegal length for IPString![" + source +
                             " (Length:" + std::to_string(triplets.size()) + ") ]");
  for (int i = 0; i < 4; ++i) {
    const std::string group = triplets.substr(static_cast<std::size_t>(i) * 3, 3);
    if (!std::all_of(group.begin(), group.end(), [](unsigned char c) { return std::isdigit(c); }))
      throw IpAddressError("IP Address contains illegal symbols. IPAddressString[" + source + "]");
    // Every group is all digits by now, so "256" or "999" in any group fails here.
    if (std::stoi(group) > 255)
      throw IpAddressError("Triplets must be of range 0..255  IPAddressString[" + source + "]");
  }
}

void ValidateIp(const std::string& text) {
  std::string triplets;
  IpToTriplets(text, triplets);
  CheckTriplets(triplets, text);
}

int GetOctet(const std::string& text, int index) {
  ValidateIp(text);
  if (index < 1 || index > 4) return 0;
  // A text ValidateIp accepts is a dotted quad inet_pton reads too.
  return platform::net::Ipv4Address::Parse(text)->Bytes()[static_cast<std::size_t>(index - 1)];
}
