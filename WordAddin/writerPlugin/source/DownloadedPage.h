#pragma once
// The page a downloaded document's content becomes for Word to open.
#include <string>

namespace tavo::writer {

// The content as one HTML page, as the bytes written for Word: pictures carry their pixel sizes
// as attributes, and the page, read again as Word reads it, names no file of this computer or
// of a share (LocalReferences.h). RuntimeError when no such page can be written.
std::string PageForWord(const std::string& content);

}  // namespace tavo::writer
