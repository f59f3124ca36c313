/*
 * Classifies an address written in a page: AsRead first normalises the text, SchemeOf reads a
 * scheme from the result, and ReadAddress picks the kind from that scheme, with File as the
 * default. Both the kind and the normalised text are returned.
 */
#include "platform/html/Address.h"

#include "platform/core/Text.h"

namespace platform::html {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string AsRead(std::string_view address) {
  std::string kept;
  for (char c : address)
    if (c != '\t' && c != '\n' && c != '\r') kept += c;
  size_t begin = 0, end = kept.size();
  while (begin < end && static_cast<unsigned char>(kept[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(kept[end - 1]) <= 0x20) --end;
  return kept.substr(begin, end - begin);
}

// The scheme of an absolute address, lower case; "" for a path ("C:" is a drive, not a scheme).
std::string SchemeOf(std::string_view address) {
  const size_t colon = address.find(':');
  // colon < 2 rejects a one-letter scheme, so "C:\a.png" gets no scheme and stays a File; the
  // first byte must also be a letter, and a control byte inside ("ht\x01tp:") voids the scheme.
  if (colon == std::string_view::npos || colon < 2 || !IsAsciiLetter(address[0])) return {};
  for (size_t i = 1; i < colon; ++i) {
    const char c = address[i];
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return text::LCase(address.substr(0, colon));
}

}  // namespace

Address ReadAddress(std::string_view written) {
  Address address{AddressKind::File, AsRead(written)};
  const std::string scheme = SchemeOf(address.read);
  // Empty and fragment-only addresses are checked first. File, the starting kind, stays for both a
  // schemeless path and a "file" scheme.
  if (address.read.empty() || address.read[0] == '#') address.kind = AddressKind::Page;
  else if (scheme == "http" || scheme == "https" || scheme == "ftp") address.kind = AddressKind::Web;
  else if (scheme == "data") address.kind = AddressKind::Data;
  else if (!scheme.empty() && scheme != "file") address.kind = AddressKind::Other;
  return address;
}

}  // namespace platform::html
