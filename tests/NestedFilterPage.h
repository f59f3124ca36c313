#pragma once
// A downloaded document's content of about `bytes` bytes: one style declaration whose filter
// string holds a picture loader and a string of the next level, which holds the loader and a
// string of the next level, and so on; each level's quotes are escaped once more for every
// string they stand in ("\22 ", then "\5c 22 ", "\5c 5c 22 ", ...). A reader that read each
// level as a style sheet of its own would decode the rest of the page again at every level.
#include <string>
#include <string_view>

namespace tavo::test {

inline std::string NestedFilterPage(size_t bytes, std::string_view loader) {
  const auto quote = [](size_t level) {
    if (level == 0) return std::string("\"");
    std::string escaped = "\\";
    for (size_t i = 1; i < level; ++i) escaped += "5c ";
    return escaped + "22 ";
  };
  std::string opened;
  size_t levels = 0, closing = 0;
  for (; opened.size() + closing < bytes; ++levels) {
    opened += quote(levels) + std::string(loader);
    closing += quote(levels).size();
  }
  while (levels-- > 0) opened += quote(levels);
  return "<style>p{-ms-filter:" + opened + "}</style><p>one</p>";
}

}  // namespace tavo::test
