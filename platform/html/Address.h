#pragma once
// What an address written in a page names, read the way a reader of pages reads it. The add-in
// that cleans a downloaded page and the word processor that opens it both ask this one
// function, so that an address the one lets through as a web address is never a file for the
// other.
#include <string>
#include <string_view>

namespace platform::html {

enum class AddressKind {
  Page,   // "" or "#...": the page itself
  Web,    // http, https or ftp, on any host
  Data,   // inline data
  File,   // a path (absolute, relative, "\\server\...", "//server/...") or a file: URL
  Other,  // any other scheme, which the system may resolve to a file or run
};

struct Address {
  AddressKind kind;
  // The address as it is read: blanks and control characters around it do not count, and tabs
  // and line breaks inside it are dropped (" ht\ttp://x" is "http://x").
  std::string read;
};

Address ReadAddress(std::string_view written);

}  // namespace platform::html
