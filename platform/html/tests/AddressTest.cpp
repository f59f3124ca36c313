/*
 * Table-driven check of ReadAddress: each written address is read, and both its kind and its
 * normalised text are compared with the expected ones.
 */
#include "platform/html/Address.h"

#include <gtest/gtest.h>

namespace platform::html {
namespace {

// Blanks, tabs and control bytes before or inside the scheme read as a browser reads them, so
// that what passes as a web address is never taken for a path beside the page.
TEST(Address, WhatAnAddressNamesAndHowItReads) {
  // Each case pairs the raw text with the expected kind and the expected read text, so the test
  // checks the trimming and the classification together.
  const struct {
    const char* written;
    AddressKind kind;
    const char* read;
  } cases[] = {
      {"http://x/y.png", AddressKind::Web, "http://x/y.png"},
      {"HTTPS://x", AddressKind::Web, "HTTPS://x"},
      {"ftp://x/y.png", AddressKind::Web, "ftp://x/y.png"},
      {" http://pics.example/../../holiday.png", AddressKind::Web, "http://pics.example/../../holiday.png"},
      {"ht\ttp://pics.example/../../holiday.png", AddressKind::Web, "http://pics.example/../../holiday.png"},
      {"\x01http://pics.example/../../holiday.png", AddressKind::Web, "http://pics.example/../../holiday.png"},
      {"h\nt\rtp://x/a.png \x7f", AddressKind::Web, "http://x/a.png \x7f"},
      {"data:image/png;base64,AAAA", AddressKind::Data, "data:image/png;base64,AAAA"},
      {"./doc_files/image001.png", AddressKind::File, "./doc_files/image001.png"},
      {" holiday.png\x1f", AddressKind::File, "holiday.png"},
      {"ht\x01tp://x/holiday.png", AddressKind::File, "ht\x01tp://x/holiday.png"},
      {"C:\\pics\\a.png", AddressKind::File, "C:\\pics\\a.png"},
      {"\\\\server\\share\\a.png", AddressKind::File, "\\\\server\\share\\a.png"},
      {"file:///C:/a.png", AddressKind::File, "file:///C:/a.png"},
      {"\tfi\tle:///C:/a.png", AddressKind::File, "file:///C:/a.png"},
      {"mhtml:file://C:/a.mht!a.png", AddressKind::Other, "mhtml:file://C:/a.mht!a.png"},
      {"javascript:alert(1)", AddressKind::Other, "javascript:alert(1)"},
      {"", AddressKind::Page, ""},
      {" \x01 ", AddressKind::Page, ""},
      {"#default#VML", AddressKind::Page, "#default#VML"},
  };
  for (const auto& c : cases) {
    const Address address = ReadAddress(c.written);
    // Streaming the written text makes a failure name its case.
    EXPECT_EQ(address.kind, c.kind) << c.written;
    EXPECT_EQ(address.read, c.read) << c.written;
  }
}

}  // namespace
}  // namespace platform::html
