#pragma once
// Checks and splits dotted IPv4 address texts.

#include <set>
#include <stdexcept>
#include <string>

// A text that breaks the basic form (length, number of dots, 12 digits).
class IpAddressAssertion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A text of the right form with a bad piece (empty, too long, leading zero, not digits, above 255).
class IpAddressError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The index-th piece (from 1) of text split at separator; part is unchanged when text runs out
// first.
void ExtractPart(const std::string& text, int index, char separator, std::string& part);
int CountChar(const std::string& text, char ch);
std::string RemoveChars(const std::string& text, const std::set<char>& chars);
// Appends the four numbers of text, each padded to three digits.
void IpToTriplets(const std::string& text, std::string& result);
void CheckTriplets(const std::string& triplets, const std::string& source);
// Returns normally only for a valid address.
void ValidateIp(const std::string& text);
// The index-th number (1 to 4) of a valid address; 0 for any other index.
int GetOctet(const std::string& text, int index);
